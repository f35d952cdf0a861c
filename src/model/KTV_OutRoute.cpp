/*
 * Builds the six output channels once, at construction, and hands them out by index. Each channel
 * takes its colour, name and filter drag kind from the same position in its table. Loading a
 * record and stamping reach the channels through this class. An index outside 0 to kOutputChannels
 * - 1 yields nullptr, so a record given for such an index is dropped.
 */
#include "KTV_OutRoute.h"

#include "ParameterRanges.h"

namespace
{
struct ChannelSetup
{
    const char* name;
    int dragKind;
};
// The crossover drag rule of each channel's filters (see CFilter's drag kinds).
constexpr ChannelSetup kChannels[kOutputChannels] = {{"FL", 9}, {"FR", 8},     {"SL", 7},
                                                     {"SR", 9}, {"Center", 8}, {"ULF", 7}};
} // namespace

CKTV_OutRoute::CKTV_OutRoute()
{
    CreateChannels();
}

void CKTV_OutRoute::CreateChannels()
{
    for (int i = 0; i < kOutputChannels; ++i)
    {
        auto channel = std::make_unique<CKTV_OutData>();
        channel->SetArgbColor(g_OutputCurveColors[static_cast<std::size_t>(i)]);
        channel->SetName(kChannels[i].name);
        channel->GetEq().Build31Band(kOutputBands - 1, kSlotCrossover, kChannels[i].dragKind,
                                     kLowestFrequencyHz, kHighestFrequencyHz);
        channel->SetChannelIndex(i);
        m_Channels[static_cast<std::size_t>(i)] = std::move(channel);
    }
}

CKTV_OutData* CKTV_OutRoute::GetChannel(int i) const
{
    return i >= 0 && i < kOutputChannels ? m_Channels[static_cast<std::size_t>(i)].get() : nullptr;
}

void CKTV_OutRoute::LoadChannelRecord(const OutputRecord& record, int i)
{
    if (CKTV_OutData* channel = GetChannel(i))
        channel->LoadRecord(record);
}

void CKTV_OutRoute::StampAll(int v)
{
    // Every slot is filled at construction, so no channel pointer is null here.
    for (auto& channel : m_Channels)
        channel->StampAll(v);
}
