/*
 * Paints a level meter on a dark background: one-pixel columns are lit from the left up to the
 * level's column, each coloured by its position, and one peak column is drawn. SetLevel stores the
 * level, raises the peak and repaints. Each draw lowers the peak by one, so the marker sinks until
 * a higher level lifts it. Init must run after layout, because every column is worked out from the
 * area it records.
 */
#include "SLamp.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
const QColor kDark(41, 41, 49);
// Green to yellow over the first 255 colour steps, yellow to red over the next 255.
constexpr double kColourSpan = 510.0;
} // namespace

CSLamp::CSLamp(QWidget* parent) : QWidget(parent)
{
    // Draw fills the whole area, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSLamp::Init()
{
    m_Area = rect();
    m_Level = 0;
    m_Peak = 0;
}

void CSLamp::SetLevel(int level)
{
    // The peak follows the unclamped level, so it can exceed the highest level; PeakColumn caps
    // where it is drawn.
    m_Level = level;
    if (m_Peak < level)
        m_Peak = level;
    if (level == 0)
        m_Peak = 0;
    m_Level = std::clamp(m_Level, kLowestLevel, kHighestLevel);
    repaint();
}

double CSLamp::StepWidth() const
{
    // Example: a lamp 360 pixels wide gives 10 pixels per step.
    return Width() / static_cast<double>(kSteps);
}

int CSLamp::BarEnd() const
{
    if (Width() <= 0)
        return -1;
    // Example: at 360 wide, level 22 gives (22 - 4) * 10 = 180, and the result is capped at the
    // last pixel.
    const int end = static_cast<int>(std::trunc((m_Level - kLowestLevel) * StepWidth()));
    return std::min(end, Width() - 1);
}

std::optional<int> CSLamp::PeakColumn() const
{
    if (m_Peak <= 0 || Width() <= 0)
        return std::nullopt;
    const double step = StepWidth();
    // A peak of 50 at 360 wide gives 460, which is capped at 36 * 10 = 360 and then at column 359;
    // a peak of 1 to 3 gives a negative column.
    const int column = std::min(static_cast<int>(std::trunc((m_Peak - kLowestLevel) * step)),
                                static_cast<int>(std::trunc(kSteps * step)));
    return std::min(column, Width() - 1);
}

QColor CSLamp::ColumnColor(int x) const
{
    // Spreads the 510 colour steps across the width, with at least one step per pixel. Example:
    // 360 wide gives about 1.42 steps per pixel, so column 180 is 255 (pure yellow) and column 90
    // is (127, 255, 0).
    const double scale = Width() > 0 ? std::max(1.0, kColourSpan / Width()) : 1.0;
    // Lamps wider than 510 pixels stay red at their right end instead of running past the scale.
    const double v = std::min(x * scale, kColourSpan);
    if (v <= 255.0)
        return QColor(static_cast<int>(std::trunc(v)), 255, 0);
    return QColor(255, static_cast<int>(std::trunc(kColourSpan - v)), 0);
}

void CSLamp::Draw(QPainter& painter)
{
    painter.fillRect(m_Area, kDark);
    const int end = BarEnd();
    for (int x = 0; x <= end; ++x)
        painter.fillRect(QRect(x, m_Area.top(), 1, m_Area.height()), ColumnColor(x));
    const std::optional<int> peak = PeakColumn();
    if (!peak)
        return;
    // A negative column is not drawn, yet the peak still falls.
    if (*peak >= 0)
        painter.fillRect(QRect(*peak, m_Area.top(), 1, m_Area.height()), ColumnColor(*peak));
    // A draw changes state: every paint lowers the peak by one level.
    --m_Peak;
}

void CSLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter);
}
