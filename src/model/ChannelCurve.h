#pragma once

// The summed response of one channel, input or effect in graph pixels: x laid out on the graph's
// frequency axis, y the sum of the band set's responses (integer and floating point).

#include "KTVEQ.h"

#include <array>

class ChannelCurve
{
public:
    // Lays out the x positions for the graph rectangle, gives it to the band set and sums.
    void SetRect(const GraphRect& rect, CKTVEQ& eq);
    void Rebuild(CKTVEQ& eq);
    const std::array<GraphPoint, kFreqPoints>& Points() const { return m_Points; }
    const std::array<CurvePointF, kFreqPoints>& Smooth() const { return m_Smooth; }

private:
    std::array<GraphPoint, kFreqPoints> m_Points{};
    std::array<CurvePointF, kFreqPoints> m_Smooth{};
};
