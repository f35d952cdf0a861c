#include "NameByteLimit.h"

#include "NameField.h"

namespace
{
// How many code units the character that ends at end takes (a pair for one outside the BMP).
qsizetype CharacterBefore(const QString& text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
}
} // namespace

NameByteLimit::NameByteLimit(int bytes, QObject* parent) : QValidator(parent), m_Bytes(bytes) {}

int NameByteLimit::Bytes(const QString& text)
{
    return static_cast<int>(Utf8ToGbk(text.toStdString()).size());
}

QValidator::State NameByteLimit::validate(QString& input, int& pos) const
{
    while (!input.isEmpty() && Bytes(input) > m_Bytes)
    {
        // The caret stands after what went in last; a text set whole has it at its end.
        const qsizetype end = pos > 0 ? pos : input.size();
        const qsizetype length = CharacterBefore(input, end);
        input.remove(end - length, length);
        if (pos > 0)
            pos -= static_cast<int>(length);
    }
    return Acceptable;
}
