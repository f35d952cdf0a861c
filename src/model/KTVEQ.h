#pragma once

// The ordered set of filter bands of one channel, input or effect: the equaliser bands first, the
// high-pass filter second to last and the low-pass filter last. It builds the bands, converts a
// band to and from its 8-byte record, copies another set and sums the responses into the curve.

#include "DataDefine.h"
#include "Filter.h"

#include <array>
#include <memory>
#include <vector>

struct CurvePointF
{
    float x = 0.0f;
    float y = 0.0f;
};

class CKTVEQ
{
public:
    CKTVEQ() = default;
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;

    void Build31Band(int lastBand, int filterIndex, int dragKind, int highPassHz, int lowPassHz);
    void BuildShelvedBands(int lastBand, int filterIndex, int lowPassHz);
    void BuildShelvedBands2(int lastBand, int filterIndex, int lowPassHz);
    void BuildEffectBands(int lastBand, int filterIndex, int lowPassHz);

    int GetCount() const { return static_cast<int>(m_Bands.size()); }
    CFilter* GetBand(int i) const;
    CFilter* GetHPFilter() const { return GetBand(GetCount() - 2); }
    CFilter* GetLPFilter() const { return GetBand(GetCount() - 1); }

    // The device form of band i.
    BandRecord GetBandRecord(int i) const;
    void SetBandRecord(const BandRecord& record, int i);
    // Both crossover filters from their 8-byte slot: target and device side take the words,
    // family and slope their bytes, and nothing is marked for sending.
    void LoadCrossoverRecord(const CrossoverRecord& record);
    void CopyFrom(const CKTVEQ& other);

    void SetCurveRect(const GraphRect& rect);
    void SumCurve();
    void SingleBandCurve(int i);
    const std::array<GraphPoint, kFreqPoints>& GetCurve() const { return m_Curve; }
    const std::array<CurvePointF, kFreqPoints>& GetSmoothCurve() const { return m_SmoothCurve; }

private:
    CFilter& Append();
    void BuildShelved(int lastBand, int filterIndex, int lowPassHz, const std::array<int, 9>& bands);
    void AddInputFilter(int type, int hz, int filterIndex);

    std::vector<std::unique_ptr<CFilter>> m_Bands;
    std::array<GraphPoint, kFreqPoints> m_Curve{};
    std::array<CurvePointF, kFreqPoints> m_SmoothCurve{};
    int m_GraphHeight = 0;
    int m_GraphWidth = 0;
};
