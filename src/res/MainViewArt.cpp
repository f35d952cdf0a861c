/*
 * Paints the main view's fixed background in a set order: the graphite surface, the dark top bar
 * and its captions, the panels behind the six channel strips, and the captioned frames of the
 * report, crossover, curves and speaker blocks, with the car drawn from above. Captions arrive as
 * one '|'-separated string, split once and indexed by the Caption enum, so the enum's order must
 * match the string's. The locked variant reuses the surface and bar and shows one centred caption.
 */
#include "MainViewArt.h"

#include "ProgramFont.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>

#include <array>

namespace
{

const QColor kGraphiteTop(0x1E, 0x21, 0x26);
const QColor kGraphiteBottom(0x2A, 0x2E, 0x35);
const QColor kBarTop(0x16, 0x19, 0x1D);
const QColor kFrameLine(0x3C, 0x42, 0x4B);
const QColor kCaption(0xC9, 0xCE, 0xD6);
const QColor kQuietCaption(0x8A, 0x92, 0x9E);
const QColor kPanel(0x24, 0x28, 0x2E);
const QColor kCarBody(0x30, 0x35, 0x3D);
const QColor kCarLine(0x4E, 0x56, 0x61);
const QColor kGlass(0x1A, 0x1D, 0x22);
const QColor kAccent(0x4F, 0xA3, 0xFF);

enum Caption
{
    kMaster,
    kInput,
    kTitle,
    kCrossover,
    kHighPass,
    kLowPass,
    kFrequency,
    kType,
    kSlope,
    kCurves,
    kSpeakers,
    kDelayUnit,
    kReport,
    kCaptionCount,
};

// The channel strips' left edges and right ends, in pixels.
constexpr std::array<int, 6> kStripLeft{11, 143, 273, 405, 536, 668};
constexpr std::array<int, 6> kStripRight{127, 259, 389, 521, 652, 784};

// Chinese text uses the pixel size as given. For Arial the negative height asks ProgramFont::Arial
// for a character height, which it takes as the pixel size, so both scripts get the same em.
QFont CaptionFont(bool chinese, int pixelSize, int weight = 400)
{
    return chinese ? ProgramFont::Chinese(pixelSize, weight) : ProgramFont::Arial(-pixelSize, weight);
}

// A list shorter than expected yields an empty caption. DrawFrame then draws an unbroken frame,
// and DrawText draws nothing.
QString CaptionAt(const QStringList& captions, Caption which)
{
    return which < captions.size() ? captions[which] : QString();
}

void DrawSurface(QPainter& painter, const QRectF& area)
{
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0.0, kGraphiteTop);
    ground.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(area, ground);
}

void DrawTopBar(QPainter& painter, const QRectF& area)
{
    // The bar is 35 px tall. The line at y 35.5 lies on the centre of pixel row 35, so a 1 px pen
    // draws one sharp row.
    const QRectF bar(area.left(), area.top(), area.width(), 35.0);
    QLinearGradient shade(bar.topLeft(), bar.bottomLeft());
    shade.setColorAt(0.0, kBarTop);
    shade.setColorAt(1.0, kGraphiteTop);
    painter.fillRect(bar, shade);
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.drawLine(QPointF(area.left(), 35.5), QPointF(area.right(), 35.5));
}

// A 1 px frame broken under its caption at the top left.
void DrawFrame(QPainter& painter, const QRectF& frame, const QString& caption, bool chinese)
{
    painter.setPen(QPen(kFrameLine, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1 px pen falls on whole pixel rows and columns.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
    if (caption.isEmpty())
        return;
    const QFont font = CaptionFont(chinese, 11, 600);
    painter.setFont(font);
    // The patch is the caption's width plus 4 px on each side and 14 px tall. It is centred on the
    // frame's top edge (top minus 7), so it hides the frame line behind the text.
    const double width = QFontMetricsF(font).horizontalAdvance(caption) + 8.0;
    const QRectF box(frame.left() + 8.0, frame.top() - 7.0, width, 14.0);
    // Filled with the surface's two colours over fixed y 0 to 669, so the patch's shade blends
    // with the ground around the frame.
    QLinearGradient ground(QPointF(0, 0), QPointF(0, 669));
    ground.setColorAt(0.0, kGraphiteTop);
    ground.setColorAt(1.0, kGraphiteBottom);
    painter.fillRect(box, ground);
    painter.setPen(kCaption);
    painter.drawText(box, Qt::AlignCenter, caption);
}

void DrawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment alignment)
{
    painter.setFont(font);
    painter.setPen(colour);
    // Vertical centring is always added, so callers choose only the horizontal alignment.
    painter.drawText(box, static_cast<int>(alignment | Qt::AlignVCenter), text);
}

void DrawStripPanels(QPainter& painter)
{
    for (std::size_t i = 0; i < kStripLeft.size(); ++i)
    {
        // Each panel reaches 5.5 px left of its strip and 4.5 px right of it. Strip 0 (11 to 127)
        // gives a panel from x 5.5 to 131.5 and y 37.5 to 174.5; the half-pixel edges keep the
        // outline sharp.
        const QRectF panel(kStripLeft[i] - 5.5, 37.5, kStripRight[i] - kStripLeft[i] + 10.0, 137.0);
        painter.setPen(QPen(kFrameLine, 1.0));
        painter.setBrush(kPanel);
        painter.drawRoundedRect(panel, 4.0, 4.0);
    }
}

void DrawCrossoverBlock(QPainter& painter, const QStringList& captions, bool chinese)
{
    DrawFrame(painter, QRectF(6, 182, 217, 183), CaptionAt(captions, kCrossover), chinese);
    const QFont head = CaptionFont(chinese, 11, 700);
    const QFont small = CaptionFont(chinese, 10);
    const int columns[] = {21, 143};
    const Caption heads[] = {kHighPass, kLowPass};
    // Two identical columns at x 21 and 143. Each has an accent heading with a rule under it, then
    // the frequency, type and slope captions at y 222, 272 and 321.
    for (int c = 0; c < 2; ++c)
    {
        const double x = columns[c];
        DrawText(painter, QRectF(x, 194, 77, 14), CaptionAt(captions, heads[c]), head, kAccent,
                 Qt::AlignLeft);
        painter.setPen(QPen(kFrameLine, 1.0));
        painter.drawLine(QPointF(x, 210.5), QPointF(x + 77, 210.5));
        DrawText(painter, QRectF(x, 222, 77, 14), CaptionAt(captions, kFrequency), small, kQuietCaption,
                 Qt::AlignLeft);
        DrawText(painter, QRectF(x, 272, 77, 14), CaptionAt(captions, kType), small, kQuietCaption,
                 Qt::AlignLeft);
        DrawText(painter, QRectF(x, 321, 77, 14), CaptionAt(captions, kSlope), small, kQuietCaption,
                 Qt::AlignLeft);
    }
}

// The car from above, nose at the top, centred under the position buttons.
void DrawCar(QPainter& painter)
{
    // The body spans x 54.5 to 171.5, so its centre at x 113 is the axis about which the window
    // curves below are mirrored.
    const QRectF body(54.5, 380.5, 117.0, 211.0);
    // Wheels first, so the body covers their inner halves.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGlass);
    for (double y : {408.0, 530.0})
    {
        // The wheels are 8 px wide at x 49 and 169. They straddle the body's edges at 54.5 and
        // 171.5, so only their outer parts stay visible.
        painter.drawRoundedRect(QRectF(49.0, y, 8.0, 36.0), 2.5, 2.5);
        painter.drawRoundedRect(QRectF(169.0, y, 8.0, 36.0), 2.5, 2.5);
    }

    QPainterPath outline;
    outline.addRoundedRect(body, 26.0, 30.0);
    QLinearGradient paint(body.topLeft(), body.topRight());
    paint.setColorAt(0.0, kCarBody.darker(112));
    paint.setColorAt(0.5, kCarBody.lighter(108));
    paint.setColorAt(1.0, kCarBody.darker(112));
    painter.setPen(QPen(kCarLine, 1.5));
    painter.setBrush(paint);
    painter.drawPath(outline);

    // Windscreen, roof and rear window.
    QPainterPath windscreen;
    windscreen.moveTo(68, 438);
    windscreen.quadTo(113, 428, 158, 438);
    windscreen.lineTo(150, 466);
    windscreen.quadTo(113, 460, 76, 466);
    windscreen.closeSubpath();
    QPainterPath rear;
    rear.moveTo(76, 530);
    rear.quadTo(113, 534, 150, 530);
    rear.lineTo(156, 552);
    rear.quadTo(113, 558, 70, 552);
    rear.closeSubpath();
    painter.setPen(QPen(kCarLine, 1.0));
    painter.setBrush(kGlass);
    painter.drawPath(windscreen);
    painter.drawPath(rear);
    painter.setBrush(kCarBody.lighter(106));
    painter.drawRoundedRect(QRectF(77.5, 469.5, 71.0, 58.0), 6.0, 6.0);
    // Bonnet and boot lines.
    painter.drawLine(QPointF(80, 398), QPointF(80, 428));
    painter.drawLine(QPointF(146, 398), QPointF(146, 428));
    painter.drawLine(QPointF(84, 574), QPointF(142, 574));
}

void DrawSpeakerBlock(QPainter& painter, const QStringList& captions, bool chinese)
{
    DrawFrame(painter, QRectF(6, 368, 217, 256), CaptionAt(captions, kSpeakers), chinese);
    DrawCar(painter);
    // The delay-unit caption is right-aligned to x 92 at the bottom left of the speaker frame.
    DrawText(painter, QRectF(12, 600, 80, 20), CaptionAt(captions, kDelayUnit), CaptionFont(chinese, 10),
             kQuietCaption, Qt::AlignRight);
}

} // namespace

void DrawMainViewBackground(QPainter& painter, const QRectF& area, const QString& captionText, bool chinese)
{
    // Split once here; every block indexes this same list through CaptionAt.
    const QStringList captions = captionText.split(QLatin1Char('|'));
    DrawSurface(painter, area);
    DrawTopBar(painter, area);
    DrawText(painter, QRectF(108, 10, 60, 20), CaptionAt(captions, kMaster), CaptionFont(chinese, 11, 600),
             kCaption, Qt::AlignRight);
    DrawText(painter, QRectF(850, 5, 64, 20), CaptionAt(captions, kInput), CaptionFont(chinese, 11, 600),
             kCaption, Qt::AlignRight);
    // The title always uses Arial, even when chinese is set.
    DrawText(painter, QRectF(1000, 4, 200, 24), CaptionAt(captions, kTitle), ProgramFont::Arial(-15, 700),
             kCaption, Qt::AlignHCenter);
    DrawStripPanels(painter);
    DrawFrame(painter, QRectF(800, 52, 100, 54), CaptionAt(captions, kReport), chinese);
    DrawCrossoverBlock(painter, captions, chinese);
    DrawFrame(painter, QRectF(232, 182, 54, 190), CaptionAt(captions, kCurves), chinese);
    DrawSpeakerBlock(painter, captions, chinese);
}

void DrawLockedBackground(QPainter& painter, const QRectF& area, const QString& caption, bool chinese)
{
    DrawSurface(painter, area);
    DrawTopBar(painter, area);
    // The caption's area starts under the 36 px bar, and DrawText centres the caption vertically
    // in what remains.
    DrawText(painter, area.adjusted(0, 36, 0, 0), caption, CaptionFont(chinese, 18, 600), kQuietCaption,
             Qt::AlignHCenter);
}
