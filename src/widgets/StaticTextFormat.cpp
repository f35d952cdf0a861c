/*
 * Turns static-control style bits into a StaticTextFormat, and turns that format into Qt text
 * flags and a fitted text. FromStyle reads each group of bits on its own; Flags and Fit use only
 * the stored fields.
 */
#include "StaticTextFormat.h"

namespace
{
// Bits that stop word-wrapping: the no-wrap layouts, a centred image line and the ellipses.
constexpr unsigned kNoWrapBits = 0xC20C;
constexpr unsigned kEllipsisBits = 0xC000;
} // namespace

StaticTextFormat StaticTextFormat::FromStyle(unsigned style)
{
    StaticTextFormat format;
    // SS_RIGHT wins when both alignment bits are set.
    if ((style & SS_RIGHT) != 0)
        format.horizontal = Qt::AlignRight;
    else if ((style & SS_CENTER) != 0)
        format.horizontal = Qt::AlignHCenter;
    format.singleLineCentred = (style & SS_CENTERIMAGE) != 0;
    format.prefix = (style & SS_NOPREFIX) == 0;
    // Any of the no-wrap bits turns wrapping off, and that includes an ellipsis style.
    format.wordBreak = (style & kNoWrapBits) == 0;
    // Both ellipsis bits (SS_WORDELLIPSIS) or SS_ENDELLIPSIS alone elide at the end;
    // SS_PATHELLIPSIS alone elides in the middle.
    if ((style & kEllipsisBits) == kEllipsisBits || (style & kEllipsisBits) == SS_ENDELLIPSIS)
        format.elide = Qt::ElideRight;
    else if ((style & kEllipsisBits) == SS_PATHELLIPSIS)
        format.elide = Qt::ElideMiddle;
    return format;
}

int StaticTextFormat::Flags() const
{
    int flags = static_cast<int>(horizontal);
    // Example: SS_CENTER | SS_CENTERIMAGE gives AlignHCenter | AlignVCenter | TextSingleLine |
    // TextShowMnemonic, with no word wrap.
    flags |= singleLineCentred ? (Qt::AlignVCenter | Qt::TextSingleLine) : Qt::AlignTop;
    if (wordBreak)
        flags |= Qt::TextWordWrap;
    if (prefix)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

FittedText StaticTextFormat::Fit(const QFont& font, const QRect& area, const QString& text) const
{
    // Without an ellipsis style, a text too long to fit is still cut at its end.
    return TextFit::Fit(text, font, area, Flags(), elide == Qt::ElideNone ? Qt::ElideRight : elide);
}
