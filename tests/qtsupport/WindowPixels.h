#pragma once

// What a window really shows of a widget, after its repaints: the widget's rectangle of the
// top-level window's backing store, the picture the window system is handed. QWidget::grab paints
// the widget anew and so cannot see what partial repaints left behind; this can. On the offscreen
// platform QScreen::grabWindow reads the backing store itself.
//
// ExpectSamePixels compares such a picture with one the test draws afresh. The fresh drawing is
// made twice, on a black and on a white ground; a pixel that differs between the two is one the
// widget does not paint (the corners outside a rounded ground, say), and is left out.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Delivers the posted events, the repaint requests among them, so the backing store holds every
// repaint asked for so far.
inline void FlushRepaints()
{
    for (int round = 0; round < 20; ++round)
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The widget's pixels as its window's backing store holds them.
inline QImage ShownPixels(QWidget& widget)
{
    FlushRepaints();
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// Draws the fresh picture on a ground of the given colour in the given format.
using FreshDrawing = std::function<QImage(const QColor& ground, QImage::Format format)>;

// `shown` against the fresh drawing wherever the drawing paints; at most `unpaintedAllowed` pixels
// may be ones it does not paint.
inline void ExpectSamePixels(const QImage& shown, const QSize& size, const FreshDrawing& fresh,
                             int unpaintedAllowed)
{
    ASSERT_FALSE(shown.isNull()) << "no picture of the window";
    ASSERT_EQ(shown.size(), size);
    const QImage onBlack = fresh(Qt::black, shown.format());
    const QImage onWhite = fresh(Qt::white, shown.format());
    ASSERT_EQ(onBlack.size(), size);
    ASSERT_EQ(onWhite.size(), size);
    const auto rgb = [](QRgb p) { return p & 0x00FFFFFFu; };
    int unpainted = 0;
    int wrong = 0;
    QRect wrongArea;
    for (int y = 0; y < size.height(); ++y)
    {
        for (int x = 0; x < size.width(); ++x)
        {
            const QRgb painted = rgb(onBlack.pixel(x, y));
            if (painted != rgb(onWhite.pixel(x, y)))
            {
                ++unpainted;
                continue;
            }
            if (rgb(shown.pixel(x, y)) != painted)
            {
                ++wrong;
                wrongArea |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_LE(unpainted, unpaintedAllowed) << "pixels the fresh drawing leaves unpainted";
    EXPECT_EQ(wrong, 0) << "pixels that differ from the fresh drawing, within " << wrongArea.width() << " x "
                        << wrongArea.height() << " at (" << wrongArea.x() << ", " << wrongArea.y() << ")";
}
