/*
 * Keeps range and position in its own fields and mirrors them into the QProgressBar base; painting
 * reads only its own fields. The gradient is a run of solid bands, one per colour step, laid along
 * the bar; FilledExtent rounds the fill up to a band edge, DrawGradient paints bands up to it and
 * then the background, all into a buffer with the fitted text on top.
 */
#include "GradientProgressCtrl.h"

#include "LanguageSource.h"
#include "MyMemDC.h"
#include "ProgramFont.h"
#include "TextFit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
const QColor kEmpty(255, 255, 255);
const QColor kTextColour(0, 0, 0);
constexpr int kTextHeight = 12;
} // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    QProgressBar::setRange(m_Lower, m_Upper);
    QProgressBar::setValue(m_Position);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_Lower = lower;
    m_Upper = upper;
    m_Position = lower;
    // The base gets an upper bound no lower than lower, so SetRange(10, 5) gives it 10..10 while
    // m_Upper stays 5 and the bar reads as empty.
    QProgressBar::setRange(lower, std::max(lower, upper));
    QProgressBar::setValue(lower);
}

int CGradientProgressCtrl::SetPos(int position)
{
    // value() is read before the base gets the new position, so it is the position the base held
    // until now.
    const int previous = value();
    m_Position = std::min(position, m_Upper);
    QProgressBar::setValue(m_Position);
    update();
    return previous;
}

void CGradientProgressCtrl::SetStep(int step)
{
    m_Step = step;
}

int CGradientProgressCtrl::StepIt()
{
    const int previous = m_Position;
    // Adds in long long so a sum past INT_MAX is clamped to m_Upper instead of wrapping.
    const long long next = static_cast<long long>(m_Position) + m_Step;
    m_Position = static_cast<int>(std::min<long long>(next, m_Upper));
    QProgressBar::setValue(m_Position);
    update();
    return previous;
}

void CGradientProgressCtrl::EnableText(bool on)
{
    m_Text = on;
    update();
}

bool CGradientProgressCtrl::IsEmpty() const
{
    // A position at the lower bound fills nothing, so a freshly ranged bar is empty.
    return m_Upper <= m_Lower || m_Position <= m_Lower || m_Position > m_Upper;
}

double CGradientProgressCtrl::Fraction() const
{
    if (m_Upper <= m_Lower)
        return 0.0;
    return (static_cast<double>(m_Position) - m_Lower) / (static_cast<double>(m_Upper) - m_Lower);
}

int CGradientProgressCtrl::Extent() const
{
    return orientation() == Qt::Vertical ? rect().height() : rect().width();
}

int CGradientProgressCtrl::BandCount() const
{
    // With the default colours the channels differ by 113, 210 and 206, so the gradient has 210
    // bands.
    return std::max({std::abs(m_End.red() - m_Start.red()), std::abs(m_End.green() - m_Start.green()),
                     std::abs(m_End.blue() - m_Start.blue())});
}

double CGradientProgressCtrl::BandSize() const
{
    const int bands = BandCount();
    // Sizes are computed in float; on a 420-pixel bar each of the 210 bands is 2 pixels.
    return bands > 0 ? static_cast<float>(Extent()) / static_cast<float>(bands) : Extent();
}

QColor CGradientProgressCtrl::BandColor(int band) const
{
    const int bands = BandCount();
    if (bands == 0)
        return m_Start;
    // Band 105 of 210 with the default colours gives red 113 + trunc(-56.5) = 57, green 105 and
    // blue 49 + 103 = 152.
    auto component = [&](int start, int end)
    { return start + static_cast<int>(std::trunc(band * (end - start) / static_cast<double>(bands))); };
    return QColor(component(m_Start.red(), m_End.red()), component(m_Start.green(), m_End.green()),
                  component(m_Start.blue(), m_End.blue()));
}

int CGradientProgressCtrl::FilledExtent() const
{
    if (IsEmpty())
        return 0;
    const int fill =
        static_cast<int>(std::trunc(static_cast<float>(Fraction()) * static_cast<float>(Extent())));
    const int bands = std::max(1, BandCount());
    const double size = BandSize();
    for (int band = 0; band < bands; ++band)
    {
        // The first band whose far edge lies beyond the exact fill decides: at half of a 420-pixel
        // bar the fill is 210, band 104 ends exactly at 210 and is passed over, and band 105 ends
        // at 212, which is returned.
        const int farEdge = static_cast<int>(std::trunc((band + 1) * size));
        if (farEdge > fill)
            return std::min(farEdge, Extent());
    }
    return Extent();
}

QString CGradientProgressCtrl::Text() const
{
    if (!m_Text)
        return {};
    char percentage[32];
    // At half way this gives " 50 %": %3.0f pads the rounded number to three characters.
    std::snprintf(percentage, sizeof percentage, "%3.0f %%", 100.0 * Fraction());
    const QString done = LanguageSource::IsChinese() ? QStringLiteral("已完成") : QStringLiteral("Complete");
    return done + QLatin1Char(' ') + QString::fromLatin1(percentage);
}

QRect CGradientProgressCtrl::Band(int from, int to) const
{
    // Across the whole bar plus one pixel.
    if (orientation() == Qt::Vertical)
        return QRect(0, from, rect().width() + 1, to - from);
    return QRect(from, 0, to - from, rect().height() + 1);
}

void CGradientProgressCtrl::DrawGradient(QPainter& painter) const
{
    const int filled = FilledExtent();
    const int bands = std::max(1, BandCount());
    const double size = BandSize();
    for (int band = 0; band < bands; ++band)
    {
        const int from = static_cast<int>(std::trunc(band * size));
        // The last band also covers what rounding left of a full bar.
        const int edge = band == bands - 1 ? filled : static_cast<int>(std::trunc((band + 1) * size));
        const int to = std::min(edge, filled);
        // Bands start in order, so once one starts at or beyond the filled extent every later one
        // would too.
        if (from >= filled)
            break;
        painter.fillRect(Band(from, to), BandColor(band));
    }
    if (filled < Extent())
        painter.fillRect(Band(filled, Extent()), m_Background);
}

FittedText CGradientProgressCtrl::FittedLabel() const
{
    return TextFit::Fit(Text(), ProgramFont::Arial(kTextHeight, 400), rect(),
                        Qt::AlignCenter | Qt::TextSingleLine);
}

void CGradientProgressCtrl::DrawText(QPainter& painter, const FittedText& text) const
{
    if (text.whole.isEmpty())
        return;
    painter.setPen(kTextColour);
    TextFit::Draw(painter, text);
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    CMyMemDC buffer(target);
    // An empty bar is filled white with no gradient; its text is still drawn over it.
    if (IsEmpty())
        buffer->fillRect(rect(), kEmpty);
    else
        DrawGradient(buffer.Painter());
    // A bar too short for its text shows it cut, and the whole text where the pointer rests.
    const FittedText label = FittedLabel();
    TextFit::OfferWholeTexts(*this, {label});
    DrawText(buffer.Painter(), label);
}
