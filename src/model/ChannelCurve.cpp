/*
 * Lays out one channel's plotted curve. SetRect fixes each point's x and gives the band set the
 * rectangle, then Rebuild sums and copies each point's y.
 */
#include "ChannelCurve.h"

#include "Tables.h"

void ChannelCurve::SetRect(const GraphRect& rect, CKTVEQ& eq)
{
    const int height = rect.Height();
    const int width = rect.Width();
    for (std::size_t i = 0; i < kFreqPoints; ++i)
    {
        // A mid-height placeholder until Rebuild overwrites y from the sum.
        m_Points[i].y = height / 2;
        m_Points[i].x = FreqToStep(g_FreqTable[i], width) + kPlotLeft;
        m_Smooth[i].x = static_cast<float>(FreqToStepExact(g_FreqTable[i], width) + kPlotLeft);
    }
    eq.SetCurveRect(rect);
    Rebuild(eq);
}

void ChannelCurve::Rebuild(CKTVEQ& eq)
{
    eq.SumCurve();
    for (std::size_t i = 0; i < kFreqPoints; ++i)
    {
        m_Points[i].y = eq.GetCurve()[i].y;
        m_Smooth[i].y = eq.GetSmoothCurve()[i].y;
    }
}
