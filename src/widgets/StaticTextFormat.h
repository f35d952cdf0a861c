#pragma once

// How a static control's styles lay out its text, shared by the transparent label and the
// hyperlink: alignment, one vertically centred line or word-wrapped lines, '&' prefixes and
// ellipses.

#include "TextFit.h"

#include <QRect>
#include <QString>
#include <Qt>

enum StaticStyle : unsigned
{
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_LEFTNOWORDWRAP = 0xC,
    SS_NOPREFIX = 0x80,
    SS_CENTERIMAGE = 0x200,
    SS_ENDELLIPSIS = 0x4000,
    SS_PATHELLIPSIS = 0x8000,
    SS_WORDELLIPSIS = 0xC000,
};

struct StaticTextFormat
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    bool singleLineCentred = false;
    bool wordBreak = true;
    bool prefix = true;
    Qt::TextElideMode elide = Qt::ElideNone;

    static StaticTextFormat FromStyle(unsigned style);
    // The Qt text flags for QPainter::drawText.
    int Flags() const;
    // The text laid out in area, fitted as every control's text is; a style's ellipsis is where a
    // text too long even at the smallest size is cut.
    FittedText Fit(const QFont& font, const QRect& area, const QString& text) const;

    bool operator==(const StaticTextFormat&) const = default;
};
