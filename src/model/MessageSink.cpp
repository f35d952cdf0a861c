/*
 * Routes model messages to one program-wide sink held in a function-local static, falling back to
 * standard error.
 */
#include "MessageSink.h"

#include <cstdio>
#include <utility>

namespace
{
MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}
} // namespace

void SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}

void ShowModelMessage(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
