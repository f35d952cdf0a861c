/*
 * Builds and maintains one channel's band set. Each build method appends equaliser bands from a
 * frequency table and then the high-pass and low-pass filters, so after a build the last two
 * entries are the crossover pair that GetHPFilter and GetLPFilter address. GetBandRecord and
 * SetBandRecord translate one band to and from its 8-byte record, shifting the gain word by
 * kBandGainWordOffset in opposite directions. LoadCrossoverRecord fills the two filters.
 * SetCurveRect must run before SumCurve or SingleBandCurve, since it stores the graph size they
 * use to turn gains into y positions and fixes each point's x.
 */
#include "KTVEQ.h"

#include "ParameterRanges.h"
#include "Tables.h"

namespace
{
// What an off band sends: 0 dB.
constexpr std::uint16_t kGainWordOff = kBandGainWordOffset + kBandGainCodeZeroDb;
} // namespace

// Bands are held by unique_ptr, so the returned reference stays valid when later appends grow the
// vector.
CFilter& CKTVEQ::Append()
{
    m_Bands.push_back(std::make_unique<CFilter>());
    return *m_Bands.back();
}

// Out-of-range indices give nullptr, including the -2 and -1 that GetHPFilter and GetLPFilter ask
// for on an empty set.
CFilter* CKTVEQ::GetBand(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_Bands[static_cast<std::size_t>(i)].get();
}

// The loop runs to lastBand inclusive and is capped by the table size, so lastBand 30 yields at
// most 31 bands before the two filters.
void CKTVEQ::Build31Band(int lastBand, int filterIndex, int dragKind, int highPassHz, int lowPassHz)
{
    for (int i = 0; i <= lastBand && i < static_cast<int>(g_IsoBands.size()); ++i)
    {
        CFilter& band = Append();
        band.SetFrequency(g_IsoBands[static_cast<std::size_t>(i)], 1);
        band.SetIndex(i);
    }
    // Unlike the other builders, these filters take the caller's drag kind and their frequencies
    // with flag 0, and get no family or slope set.
    const int types[2] = {kHighPass, kLowPass};
    const int hz[2] = {highPassHz, lowPassHz};
    for (int k = 0; k < 2; ++k)
    {
        CFilter& filter = Append();
        filter.SetType(types[k]);
        filter.SetBandHandles(0);
        filter.SetFrequency(hz[k], 0);
        filter.SetIndex(filterIndex);
        filter.SetDragKind(dragKind);
    }
}

// With lastBand 0 the single band is both ends and becomes a low shelf, because i == 0 is tested
// first. Bands between the ends keep the filter's default type.
void CKTVEQ::BuildShelved(int lastBand, int filterIndex, int lowPassHz, const std::array<int, 9>& bands)
{
    for (int i = 0; i <= lastBand && i < static_cast<int>(bands.size()); ++i)
    {
        CFilter& band = Append();
        band.SetFrequency(bands[static_cast<std::size_t>(i)], 1);
        band.SetIndex(i);
        if (i == 0 || i == lastBand)
        {
            band.SetSlope(0, 1);
            band.SetType(i == 0 ? kLowShelf : kHighShelf);
        }
    }
    // The input high-pass is fixed at 20 Hz; only the low-pass frequency comes from the caller.
    AddInputFilter(kHighPass, 20, filterIndex);
    AddInputFilter(kLowPass, lowPassHz, filterIndex);
}

// Both crossover filters of an input share filterIndex and are set up alike: Butterworth, slope 0,
// no band handles, slope set 1.
void CKTVEQ::AddInputFilter(int type, int hz, int filterIndex)
{
    CFilter& filter = Append();
    filter.SetType(type);
    filter.SetSlope(0, 1);
    filter.SetFamily(kButterworth, 1);
    filter.SetBandHandles(0);
    filter.SetFrequency(hz, 1);
    filter.SetIndex(filterIndex);
    filter.SetSlopeSet(1);
}

void CKTVEQ::BuildShelvedBands(int lastBand, int filterIndex, int lowPassHz)
{
    BuildShelved(lastBand, filterIndex, lowPassHz, g_NineBands);
}

void CKTVEQ::BuildShelvedBands2(int lastBand, int filterIndex, int lowPassHz)
{
    // The music input reads its own copy of the nine-band table; the values are the same.
    BuildShelved(lastBand, filterIndex, lowPassHz, g_NineBands);
}

// Frequencies come from g_ThreeBands and no band becomes a shelf. The Butterworth pair at 20 Hz
// and lowPassHz gets drag kind 6.
void CKTVEQ::BuildEffectBands(int lastBand, int filterIndex, int lowPassHz)
{
    for (int i = 0; i <= lastBand && i < static_cast<int>(g_ThreeBands.size()); ++i)
    {
        CFilter& band = Append();
        band.SetFrequency(g_ThreeBands[static_cast<std::size_t>(i)], 1);
        band.SetIndex(i);
    }
    const int types[2] = {kHighPass, kLowPass};
    const int hz[2] = {20, lowPassHz};
    for (int k = 0; k < 2; ++k)
    {
        CFilter& filter = Append();
        filter.SetType(types[k]);
        filter.SetBandHandles(0);
        filter.SetFamily(kButterworth, 1);
        filter.SetFrequency(hz[k], 1);
        filter.SetIndex(filterIndex);
        filter.SetSlopeSet(1);
        filter.SetDragKind(6);
    }
}

// A missing band yields an all-zero record. An off band sends the 0 dB word kGainWordOff instead
// of its own code; otherwise the code is raised by kBandGainWordOffset, the inverse of
// SetBandRecord.
BandRecord CKTVEQ::GetBandRecord(int i) const
{
    BandRecord record{};
    const CFilter* band = GetBand(i);
    if (!band)
        return record;
    WriteWord(record.frequency, static_cast<std::uint16_t>(band->GetSentFrequency()));
    WriteWord(record.gainCode, band->IsOff()
                                   ? kGainWordOff
                                   : static_cast<std::uint16_t>(band->GetGainCode() + kBandGainWordOffset));
    WriteWord(record.bandwidthStep, static_cast<std::uint16_t>(band->GetBandwidthStep()));
    record.slope = static_cast<std::uint8_t>(band->GetSlope());
    record.type = static_cast<std::uint8_t>(band->GetType());
    return record;
}

// Missing indices are ignored. Subtracting kBandGainWordOffset turns the word back into a step, so
// kGainWordOff reads as kBandGainCodeZeroDb.
void CKTVEQ::SetBandRecord(const BandRecord& record, int i)
{
    CFilter* band = GetBand(i);
    if (!band)
        return;
    // Five values in turn, one response at the end.
    const ResponseHold hold(*band);
    band->SetGainStep(ReadWord(record.gainCode) - kBandGainWordOffset);
    band->SetBandwidthStep(ReadWord(record.bandwidthStep));
    band->SetSlope(record.slope, 1);
    band->SetType(record.type);
    band->SetFrequency(ReadWord(record.frequency), 1);
    band->StepSentFrequency(0);
}

// A local table pairs each filter with its fields so both run the same steps. A filter missing
// because the set has fewer than two bands is skipped.
void CKTVEQ::LoadCrossoverRecord(const CrossoverRecord& record)
{
    const struct
    {
        CFilter* filter;
        const Word& hz;
        std::uint8_t family;
        std::uint8_t slope;
    } filters[2] = {{GetHPFilter(), record.hpFrequency, record.hpFamily, record.hpSlope},
                    {GetLPFilter(), record.lpFrequency, record.lpFamily, record.lpSlope}};
    for (const auto& f : filters)
    {
        if (!f.filter)
            continue;
        const ResponseHold hold(*f.filter);
        f.filter->SetFrequency(ReadWord(f.hz), 0);
        f.filter->SetFamily(f.family, 0);
        f.filter->SetSlope(f.slope, 0);
        f.filter->StepSentFrequency(0);
    }
}

// Copies up to the shorter count. The trailing crossover pairs line up only when both sets have
// the same size.
void CKTVEQ::CopyFrom(const CKTVEQ& other)
{
    for (int i = 0; i < GetCount() && i < other.GetCount(); ++i)
        GetBand(i)->CopyFrom(*other.GetBand(i));
}

// x comes from each g_FreqTable frequency shifted by kPlotLeft. y starts at half the height, a
// flat line. The rectangle then goes to every band.
void CKTVEQ::SetCurveRect(const GraphRect& rect)
{
    m_GraphHeight = rect.Height();
    m_GraphWidth = rect.Width();
    for (std::size_t i = 0; i < kFreqPoints; ++i)
    {
        m_Curve[i].y = m_GraphHeight / 2;
        m_Curve[i].x = FreqToStep(g_FreqTable[i], m_GraphWidth) + kPlotLeft;
    }
    for (auto& band : m_Bands)
        band->SetGraphRect(rect);
}

// Sums every band's response, filters included, then converts each total twice: rounded steps for
// m_Curve and an exact value for m_SmoothCurve. Only y changes; an empty set sums to 0 everywhere.
void CKTVEQ::SumCurve()
{
    std::array<double, kFreqPoints> sum{};
    for (const auto& band : m_Bands)
    {
        const auto& response = band->GetResponse();
        for (std::size_t i = 0; i < kFreqPoints; ++i)
            sum[i] += response[i];
    }
    for (std::size_t i = 0; i < kFreqPoints; ++i)
    {
        m_Curve[i].y = GainToStep(sum[i], m_GraphHeight) + kPlotTop;
        m_SmoothCurve[i].y = static_cast<float>(GainToStepExact(sum[i], m_GraphHeight) + kPlotTop);
    }
}

// Only m_Curve is overwritten, so m_SmoothCurve keeps the last summed curve. An invalid index
// changes nothing.
void CKTVEQ::SingleBandCurve(int i)
{
    const CFilter* band = GetBand(i);
    if (!band)
        return;
    const auto& response = band->GetResponse();
    for (std::size_t p = 0; p < kFreqPoints; ++p)
        m_Curve[p].y = GainToStep(response[p], m_GraphHeight) + kPlotTop;
}
