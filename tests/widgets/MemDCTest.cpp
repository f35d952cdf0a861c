/*
 * Checks CMemDC and CMyMemDC, off-screen buffers that collect the drawing made through them and
 * copy it to the painter's device when they leave scope or when Flush is called. Each test paints
 * into a 100x80 image filled with kOld and reads pixels once the buffer's scope has ended. The
 * copy flag decides whether the buffer starts from the target's current pixels or from the
 * painter's background colour. The given area, or the clip box when none is given, limits what is
 * written back, and a paged device gets no buffer at all.
 */
#include "MemDC.h"
#include "MyMemDC.h"
#include "WidgetTest.h"

#include <QBuffer>
#include <QPdfWriter>

namespace
{

const QColor kOld(200, 10, 10);
const QColor kBackground(10, 10, 200);
const QColor kInk(10, 200, 10);

// A fresh target for every test, so no drawing carries over from one test to the next.
QImage OldPicture()
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(kOld);
    return image;
}

TEST(MemDC, WithoutCopyUndrawnPixelsTakeTheBackgroundColour)
{
    QImage target = OldPicture();
    {
        QPainter painter(&target);
        painter.setBackground(kBackground);
        const QRect area(10, 10, 40, 30);
        // With false the buffer starts filled with the painter's background, so the undrawn pixel
        // (30, 30) becomes kBackground.
        CMemDC buffer(painter, &area, false);
        ASSERT_TRUE(buffer.IsBuffering());
        buffer->fillRect(QRect(10, 10, 5, 5), kInk);
        EXPECT_EQ(QColor(target.pixel(12, 12)), kOld) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(QColor(target.pixel(12, 12)), kInk);
    EXPECT_EQ(QColor(target.pixel(30, 30)), kBackground);
    EXPECT_EQ(QColor(target.pixel(60, 60)), kOld) << "outside the area";
}

TEST(MemDC, WithCopyUndrawnPixelsKeepWhatTheTargetShowed)
{
    QImage target = OldPicture();
    {
        QPainter painter(&target);
        painter.setBackground(kBackground);
        const QRect area(10, 10, 40, 30);
        CMemDC buffer(painter, &area, true);
        buffer->fillRect(QRect(10, 10, 5, 5), kInk);
    }
    EXPECT_EQ(QColor(target.pixel(12, 12)), kInk);
    EXPECT_EQ(QColor(target.pixel(30, 30)), kOld);
}

// Under a 2x scale the logical area (5, 5, 20, 10) covers device pixels 10 to 49 by 10 to 29, and
// the 2x2 logical fill at (6, 6) must land on device pixels 12 to 15 exactly.
TEST(MemDC, KeepsTheTargetsScaleSoLogicalDrawingLandsInPlace)
{
    QImage target = OldPicture();
    {
        QPainter painter(&target);
        painter.scale(2.0, 2.0);
        const QRect area(5, 5, 20, 10);
        CMemDC buffer(painter, &area, true);
        EXPECT_EQ(buffer.DeviceRect(), QRect(10, 10, 40, 20));
        buffer->fillRect(QRect(6, 6, 2, 2), kInk);
    }
    EXPECT_EQ(QColor(target.pixel(12, 12)), kInk);
    EXPECT_EQ(QColor(target.pixel(15, 15)), kInk);
    EXPECT_EQ(QColor(target.pixel(16, 16)), kOld);
    EXPECT_EQ(QColor(target.pixel(11, 11)), kOld);
}

// Flush copies the buffer once; drawing after it must not reach the target, not even when the
// buffer is destroyed.
TEST(MemDC, AfterFlushNothingMoreReachesTheTarget)
{
    QImage target = OldPicture();
    {
        QPainter painter(&target);
        CMemDC buffer(painter, nullptr, true);
        EXPECT_EQ(buffer.Rect(), target.rect()) << "no rectangle: the whole clip box";
        buffer->fillRect(QRect(0, 0, 10, 10), kInk);
        buffer.Flush();
        EXPECT_EQ(QColor(target.pixel(5, 5)), kInk);
        buffer->fillRect(QRect(20, 20, 10, 10), kInk);
    }
    EXPECT_EQ(QColor(target.pixel(25, 25)), kOld);
}

// A PDF writer is a paged device, so both buffer types hand back the caller's own painter and draw
// straight through it.
TEST(MemDC, APagedTargetGetsNoBuffer)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    QPainter painter(&pdf);
    const QRect area(0, 0, 100, 100);
    CMemDC buffer(painter, &area, true);
    EXPECT_FALSE(buffer.IsBuffering());
    EXPECT_EQ(&buffer.Painter(), &painter);
    CMyMemDC plain(painter);
    EXPECT_FALSE(plain.IsBuffering());
    EXPECT_EQ(&plain.Painter(), &painter);
}

// With no area CMyMemDC takes the painter's clip rectangle, so a fill of the whole image reaches
// only (20, 20, 30, 10).
TEST(MyMemDC, BuffersOnlyTheClipBox)
{
    QImage target = OldPicture();
    {
        QPainter painter(&target);
        painter.setClipRect(QRect(20, 20, 30, 10));
        CMyMemDC buffer(painter);
        EXPECT_EQ(buffer.Rect(), QRect(20, 20, 30, 10));
        buffer->fillRect(QRect(0, 0, 100, 80), kInk);
    }
    EXPECT_EQ(QColor(target.pixel(25, 25)), kInk);
    EXPECT_EQ(QColor(target.pixel(25, 35)), kOld);
    EXPECT_EQ(QColor(target.pixel(10, 10)), kOld);
}

class ClipBoxProbe : public QWidget
{
public:
    using QWidget::QWidget;
    QRect seen;

protected:
    // Records the clip box that CMemDC derives from a real paint event.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        seen = CMemDC::ClipBox(painter);
    }
};

TEST_F(WidgetTest, MemDCClipBoxOfAPaintEventIsTheRepaintedArea)
{
    auto* probe = new ClipBoxProbe(&host);
    probe->setGeometry(50, 40, 200, 100);
    probe->show();
    // A full repaint comes first, so seen can equal the small rectangle only if the later partial
    // repaint set it.
    probe->repaint();
    probe->repaint(QRect(30, 20, 40, 10));
    // The box is in the probe's own coordinates, the same rectangle that was passed to repaint.
    EXPECT_EQ(probe->seen, QRect(30, 20, 40, 10));
}

} // namespace
