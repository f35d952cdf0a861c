/*
 * Counts every non-ASCII character as two bytes and keeps such characters on even byte offsets,
 * spacing them while typing or composing and realigning the whole line on focus loss.
 */
#include "ChEnEdit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace
{

bool IsDoubleByte(char32_t character)
{
    return character >= 0x80;
}

} // namespace

CChEnEdit::CChEnEdit(QWidget* parent) : QLineEdit(parent) {}

int CChEnEdit::ByteLength(const QString& text)
{
    int length = 0;
    for (char32_t character : text.toUcs4())
        length += IsDoubleByte(character) ? 2 : 1;
    return length;
}

QString CChEnEdit::AlignDoubleByte(const QString& text)
{
    QString aligned;
    int offset = 0;
    for (char32_t character : text.toUcs4())
    {
        // "a中" becomes "a 中": the 中 would start at offset 1, so a space moves it to 2.
        if (IsDoubleByte(character) && offset % 2 != 0)
        {
            aligned += QLatin1Char(' ');
            ++offset;
        }
        aligned += QString::fromUcs4(&character, 1);
        offset += IsDoubleByte(character) ? 2 : 1;
    }
    return aligned;
}

QString CChEnEdit::Filter(const QString& typed) const
{
    // The line's whole length decides, wherever the caret is.
    int length = ByteLength(text());
    QString accepted;
    for (char32_t character : typed.toUcs4())
    {
        if (!IsDoubleByte(character))
        {
            accepted += QString::fromUcs4(&character, 1);
            ++length;
            continue;
        }
        if (!m_DoubleByte)
            continue;
        // With text "a" (1 byte), typing "中" yields " 中"; with text "ab" it yields "中".
        if (length % 2 != 0)
        {
            accepted += QLatin1Char(' ');
            ++length;
        }
        accepted += QString::fromUcs4(&character, 1);
        length += 2;
    }
    return accepted;
}

void CChEnEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const QString accepted = Filter(typed);
    // Keys without text give an empty string, which matches, so editing keys keep their normal
    // handling.
    if (accepted == typed)
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!accepted.isEmpty())
        insert(accepted);
    event->accept();
}

void CChEnEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString accepted = Filter(event->commitString());
    if (accepted != event->commitString())
        event->setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(event);
}

void CChEnEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_DoubleByte)
        return;
    // Edits in mid-line or deletions can shift later characters onto odd offsets, so the whole
    // line is realigned.
    const QString aligned = AlignDoubleByte(text());
    if (aligned != text())
        setText(aligned);
}
