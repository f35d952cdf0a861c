// Loads arbitrary band records and crossover slots into the filters of two identical models and
// computes their responses and handles on a graph of a size the input chooses. One model loads
// the way a preset load does (the response held until every value is in, so it is computed
// once); the other sets the same values one setter at a time, each computing the response. Besides
// the sanitizers' findings (the response maths and the geometry on any values a file or the
// device may carry), a run stops when the two differ in any response point, outline point or
// handle: one response computed at the end must be the one the setters compute in turn.
//
// Input layout: byte 0 picks the band set (six outputs, the two inputs, the effect), byte 1 the
// band (the last value picks the crossover slot), bytes 2 to 5 the graph's width and height,
// then the 8-byte record (14 bytes in all: run it with -max_len=14).

#include "DataDefine.h"
#include "KTV_Data.h"
#include "MessageSink.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void Fail(const char* what)
{
    std::fprintf(stderr, "band response fuzzer: %s\n", what);
    std::abort();
}

CKTVEQ& BandSet(CKTV_Data& data, int pick)
{
    switch (pick % 9)
    {
    case 6:
        return data.GetMicData(0)->GetEq();
    case 7:
        return data.GetMusicData(0)->GetEq();
    case 8:
        return data.GetEffect()->GetEq();
    default:
        return data.GetOutData(pick % 9)->GetEq();
    }
}

// What a band record load does, one setter after another, each computing the response.
void SetBandInTurn(CFilter& band, const BandRecord& record)
{
    band.SetGainStep(ReadWord(record.gainCode) - 400);
    band.SetBandwidthStep(ReadWord(record.bandwidthStep));
    band.SetSlope(record.slope, 1);
    band.SetType(record.type);
    band.SetFrequency(ReadWord(record.frequency), 1);
    band.StepSentFrequency(0);
}

void SetCrossoverInTurn(CFilter& filter, const Word& hz, std::uint8_t family, std::uint8_t slope)
{
    filter.SetFrequency(ReadWord(hz), 0);
    filter.SetFamily(family, 0);
    filter.SetSlope(slope, 0);
    filter.StepSentFrequency(0);
}

bool Same(const CFilter& a, const CFilter& b)
{
    // Bit for bit, so that a NaN on both sides counts as the same.
    return std::memcmp(a.GetResponse().data(), b.GetResponse().data(), sizeof(double) * kFreqPoints) == 0 &&
           a.GetOutline() == b.GetOutline() && a.GetPointHandle() == b.GetPointHandle() &&
           a.GetLeftHandle() == b.GetLeftHandle() && a.GetRightHandle() == b.GetRightHandle() &&
           a.GetLabelRect() == b.GetLabelRect() && a.GetSentFrequency() == b.GetSentFrequency() &&
           a.GetGainCode() == b.GetGainCode() && a.GetBandwidthStep() == b.GetBandwidthStep();
}

struct Models
{
    CKTV_Data held;
    CKTV_Data inTurn;
};

Models& TheModels()
{
    static Models* models = []
    {
        SetMessageSink([](const std::string&) {});
        InitData();
        g_ChangeStamp = 0;
        auto* m = new Models;
        for (CKTV_Data* data : {&m->held, &m->inTurn})
        {
            data->LoadPresetImage(g_CurrentPreset, 0);
            data->SetCurveRect({0, 0, 700, 330});
        }
        return m;
    }();
    return *models;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6 + sizeof(BandRecord))
        return 0;
    Models& m = TheModels();
    CKTVEQ& held = BandSet(m.held, data[0]);
    CKTVEQ& inTurn = BandSet(m.inTurn, data[0]);
    const GraphRect rect{0, 0, (data[2] | (data[3] << 8)) % 1200, (data[4] | (data[5] << 8)) % 800};

    const int bands = held.GetCount() - 2;
    const int pick = data[1] % (bands + 1);
    // The held side takes the graph and the record under one hold: one response in all. The
    // other takes the graph under a hold too (its response comes with the first setter), then
    // the setters one at a time.
    CFilter* heldFilters[2] = {held.GetBand(pick < bands ? pick : bands),
                               pick < bands ? nullptr : held.GetLPFilter()};
    CFilter* turnFilters[2] = {inTurn.GetBand(pick < bands ? pick : bands),
                               pick < bands ? nullptr : inTurn.GetLPFilter()};
    for (CFilter* f : turnFilters)
    {
        if (f)
        {
            const ResponseHold hold(*f);
            f->SetGraphRect(rect);
        }
    }
    for (CFilter* f : heldFilters)
    {
        if (f)
            f->HoldResponse();
    }
    for (CFilter* f : heldFilters)
    {
        if (f)
            f->SetGraphRect(rect);
    }
    if (pick < bands)
    {
        BandRecord record;
        std::memcpy(&record, data + 6, sizeof record);
        held.SetBandRecord(record, pick);
        SetBandInTurn(*inTurn.GetBand(pick), record);
    }
    else
    {
        CrossoverRecord record;
        std::memcpy(&record, data + 6, sizeof record);
        held.LoadCrossoverRecord(record);
        SetCrossoverInTurn(*inTurn.GetHPFilter(), record.hpFrequency, record.hpFamily, record.hpSlope);
        SetCrossoverInTurn(*inTurn.GetLPFilter(), record.lpFrequency, record.lpFamily, record.lpSlope);
    }
    for (CFilter* f : heldFilters)
    {
        if (f)
            f->ReleaseResponse();
    }
    for (int k = 0; k < 2; ++k)
    {
        if (heldFilters[k] && !Same(*heldFilters[k], *turnFilters[k]))
            Fail("a filter loaded from its record differs from the same values set in turn");
    }
    return 0;
}
