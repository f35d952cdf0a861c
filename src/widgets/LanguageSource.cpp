/*
 * Keeps one language callback in a function-local static; IsChinese reads an unset callback as
 * English.
 */
#include "LanguageSource.h"

#include <utility>

namespace
{
std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}
} // namespace

void LanguageSource::Set(std::function<int()> source)
{
    Source() = std::move(source);
}

bool LanguageSource::IsChinese()
{
    const std::function<int()>& source = Source();
    return source && source() != 0;
}
