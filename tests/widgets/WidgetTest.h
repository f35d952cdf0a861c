#pragma once

// The fixture of the widget tests: a shown host window with a plain background that records the
// user messages its children post, English as the language, no preset dialog open, and a check
// that no test asked the art for an id it does not have.

#include "MessageRecorder.h"

#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPoint>
#include <QRegion>

#include <gtest/gtest.h>

#include <cstdlib>

// A widget that remembers which of its parts were repainted.
class PaintRecorder : public QWidget
{
public:
    using QWidget::QWidget;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

// Whether region covers the whole of area.
inline bool Covers(const QRegion& region, const QRect& area)
{
    return QRegion(area).subtracted(region).isEmpty();
}

// How many pixels of image have exactly colour.
inline int InkCount(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb() ? 1 : 0;
    return count;
}

// How many pixels of image are text ink of colour: within tolerance of it in every channel. A
// glyph's pixels are the text colour blended towards the background, by how much depends on the
// machine's rasteriser, so text is never looked for by its exact colour; the strongest pixels of
// any stem are near it on every machine.
inline int TextInk(const QImage& image, const QColor& colour, int tolerance = 48)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor p = image.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) <= tolerance &&
                             std::abs(p.green() - colour.green()) <= tolerance &&
                             std::abs(p.blue() - colour.blue()) <= tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

class WidgetTest : public testing::Test
{
protected:
    static const QColor kHostColour;

    void SetUp() override;
    void TearDown() override;

    // Moves the pointer onto (or off) a widget and lets the events through.
    static void HoverOver(QWidget* widget);
    void MoveAwayFrom(QWidget* widget);
    // The widget's pixels as the screen would show them.
    static QImage Grab(QWidget* widget);
    // A picture as it shows on the host's background.
    static QImage OverHost(const QImage& image);
    void ParkPointer();
    // Messages of one kind that reached the host.
    std::vector<RecordedMessage> HostMessages(const std::string& name) const;

    RecordingWidget host;
};
