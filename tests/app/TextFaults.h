#pragma once

// What is wrong with the texts a control draws, measured from what its paint draws
// (TextInkRecorder): every text whole, inside the control and the clip it is drawn under; and,
// where a text must show below its baseline too, where its glyphs put ink.

#include "TextFit.h"
#include "TextInkRecorder.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>

#include <sstream>
#include <string>

// Whether the control is the part of a scroll area that shows its content: what it cuts at its
// edges is scrolled out of sight, not cut, and comes into view with the scroll bar.
inline bool ShowsScrolledContent(const QWidget& control)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(control.parentWidget());
    return area != nullptr && area->viewport() == &control;
}

// What is wrong with the texts the control draws: each must show whole, inside the control and the
// clip it is drawn under, uncut by an elision mark, in a font no smaller than the smallest legible
// one; "" when nothing is.
inline std::string TextFault(QWidget& control)
{
    const bool scrolled = ShowsScrolledContent(control);
    std::ostringstream faults;
    for (const DrawnTextItem& item : TextInkRecorder::Record(control))
    {
        if (item.text.trimmed().isEmpty())
            continue;
        std::ostringstream quoted;
        quoted << '"' << item.text.toStdString() << '"';
        const std::string text = quoted.str();
        const QFontMetricsF metrics(item.font);
        const double baseline = item.ink.top() + metrics.ascent();
        if (item.text.contains(QChar(0x2026)))
            faults << text << " is cut short; ";
        if (QFontInfo(item.font).pixelSize() < TextFit::kMinimumPixelSize)
            faults << text << " is drawn below the smallest legible size; ";
        if (scrolled)
            continue;
        if (item.ink.left() < item.shows.left() - 0.5 || item.ink.right() > item.shows.right() + 0.5)
            faults << text << " runs from x " << item.ink.left() << " to " << item.ink.right() << " where x "
                   << item.shows.left() << " to " << item.shows.right() << " shows; ";
        if (baseline - metrics.capHeight() < item.shows.top() - 0.5 || baseline > item.shows.bottom() + 0.5)
            faults << text << " stands from y " << baseline - metrics.capHeight() << " to its baseline at "
                   << baseline << " where y " << item.shows.top() << " to " << item.shows.bottom()
                   << " shows; ";
    }
    return faults.str();
}

// What is wrong with where one text's glyphs put ink: all of it, the tails below the baseline too,
// must lie inside room and inside the clip the text is drawn under; "" when nothing is. Glyph
// pixels stand on whole pixels, so half a pixel either way is the rasteriser's rounding.
inline std::string GlyphFault(const DrawnTextItem& item, const QRectF& room)
{
    const QRectF shows = item.shows & room;
    const QRectF& ink = item.glyphs;
    if (ink.isEmpty())
        return "";
    std::ostringstream fault;
    fault << '"' << item.text.toStdString() << "\" ";
    if (ink.top() < shows.top() - 0.5)
        fault << "is cut at its top: ink from y " << ink.top() << " where y " << shows.top() << " to "
              << shows.bottom() << " shows; ";
    else if (ink.bottom() > shows.bottom() + 0.5)
        fault << "is cut at its bottom: ink down to y " << ink.bottom() << " where y " << shows.top()
              << " to " << shows.bottom() << " shows; ";
    else if (ink.left() < shows.left() - 0.5 || ink.right() > shows.right() + 0.5)
        fault << "is cut at its side: ink from x " << ink.left() << " to " << ink.right() << " where x "
              << shows.left() << " to " << shows.right() << " shows; ";
    else
        return "";
    return fault.str();
}
