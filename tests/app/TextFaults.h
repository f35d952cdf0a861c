#pragma once

// What is wrong with the texts a control draws, measured from what its paint draws
// (TextInkRecorder): every text whole, inside the control and the clip it is drawn under.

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
