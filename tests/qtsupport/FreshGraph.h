#pragma once

// A response graph built afresh over a model: what a live graph over the same model must show after
// any sequence of partial repaints. The graph tests and the main window's graph test compare the
// live graph's pixels with it (ExpectSamePixels of WindowPixels.h).

#include "FStatic.h"
#include "Filter.h"
#include "KTV_Data.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

// The fresh graph, in the live one's font and size and brought to its state (channel, curves shown,
// item touched last, highlight), drawn on a picture prefilled with `ground`.
inline QImage FreshGraph(const CFStatic& live, CKTV_Data& model, int channel, const QColor& ground,
                         QImage::Format format)
{
    CFStatic fresh;
    fresh.setFont(live.font());
    fresh.resize(live.size());
    fresh.AttachData(&model);
    fresh.SetCurveVisible(live.GetCurveVisible());
    fresh.SelectOutputChannel(channel);
    if (CFilter* current = live.GetCurrentFilter())
    {
        // Touching the item sets its hover flag, which the live graph reads: keep it.
        const int hovered = current->m_PointHovered;
        const GraphRect& r = current->GetPointHandle();
        fresh.TrackMouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        current->m_PointHovered = hovered;
        EXPECT_EQ(fresh.GetCurrentFilter(), current);
    }
    fresh.Redraw(live.GetHighlight());
    QImage image(live.size(), format);
    image.fill(ground);
    fresh.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}
