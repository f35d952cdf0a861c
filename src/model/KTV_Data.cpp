/*
 * The constructor publishes this root's output channels in g_OutChannels for link propagation, and
 * the destructor withdraws them. LoadPresetImage spreads a parameter image over the channels,
 * clamping crossover words in the image first. SendNextChange is the change scan: it takes pending
 * stamps in a fixed priority order and returns the request for the first one found, or a status
 * poll when nothing is pending.
 */
#include "KTV_Data.h"

#include "ChannelLinks.h"
#include "ParameterRanges.h"

ChangeStamp g_SystemSettingsChanged;
ChangeStamp g_SourceVolumesChanged;

CKTV_Data::CKTV_Data()
{
    ResetLinkGroups();
}

// Link propagation must never reach the channels of a root that is gone.
CKTV_Data::~CKTV_Data()
{
    for (int i = 0; i < kOutputChannels; ++i)
    {
        // Only entries still pointing at this root's channels are cleared, so a newer root that
        // has published its own keeps them.
        if (g_OutChannels[i] == m_Outputs.GetChannel(i))
            g_OutChannels[i] = nullptr;
    }
}

void CKTV_Data::ResetLinkGroups()
{
    // Leaves every output unlinked, then points g_OutChannels at this root's channels.
    DropAllLinkGroups();
    for (int i = 0; i < kOutputChannels; ++i)
        g_OutChannels[i] = m_Outputs.GetChannel(i);
}

void CKTV_Data::ClearChangeStamps(int v)
{
    m_Effect.StampAll(v);
    m_Mic.StampAll(v);
    m_Music.StampAll(v);
    m_Outputs.StampAll(v);
}

void CKTV_Data::SetCurveRect(const GraphRect& rect)
{
    m_Effect.SetCurveRect(rect);
    GetMicData(0)->SetCurveRect(rect);
    GetMusicData(0)->SetCurveRect(rect);
    for (int i = 0; i < kOutputChannels; ++i)
        GetOutData(i)->SetCurveRect(rect);
}

void CKTV_Data::LoadPresetImage(PresetImage& image, int selector)
{
    // The effect record loads only for selector 0 or 6; the inputs and outputs load for any
    // selector.
    if (selector == 0 || selector == 6)
        m_Effect.LoadRecord(image.effect);
    m_Mic.LoadInput(image.mic, 0);
    m_Music.LoadInput(image.music, 0);
    for (int i = 0; i < kOutputChannels; ++i)
    {
        CrossoverRecord& x = image.outputs[i].crossover;
        // Words are read signed and fixed in the image itself. An hpFrequency above
        // kHighestFrequencyHz is lowered to it, and an lpFrequency below kLowestFrequencyHz, or
        // with its top bit set, is raised.
        if (ReadSignedWord(x.hpFrequency) > kHighestFrequencyHz)
            WriteWord(x.hpFrequency, kHighestFrequencyHz);
        if (ReadSignedWord(x.lpFrequency) < kLowestFrequencyHz)
            WriteWord(x.lpFrequency, kLowestFrequencyHz);
        m_Outputs.LoadChannelRecord(image.outputs[i], i);
    }
}

void CKTV_Data::PackOutputs()
{
    for (int i = 0; i < kOutputChannels; ++i)
        GetOutData(i)->PackRecord();
}

// Each call takes only the stamp it sends, so later changes wait for later calls. The order is the
// two global flags, then the music input's basic and level slots, then the outputs in channel
// order.
FrameRequest CKTV_Data::SendNextChange()
{
    if (g_SystemSettingsChanged.Take())
        return FrameRequest::System(SYS_SETTINGS);
    if (g_SourceVolumesChanged.Take())
        return FrameRequest::System(SYS_SOURCE_VOLUMES);

    CMusic_InData& music = *GetMusicData(0);
    if (music.BasicStamp().Take())
        return music.PackBasic();
    if (music.LevelStamp().Take())
        return music.PackLevel();

    for (int i = 0; i < kOutputChannels; ++i)
    {
        if (FrameRequest frame = NextOutputChange(*GetOutData(i)))
            return frame;
    }
    return FrameRequest::StatusPoll();
}

// Slots are taken in the order basic, crossover, mix, mix high, limiter, distance, then bands. An
// empty request sends the caller on to the next channel.
FrameRequest CKTV_Data::NextOutputChange(CKTV_OutData& channel)
{
    // The channel name stays on the PC: its stamp is taken and nothing is sent.
    channel.NameStamp().Take();
    if (channel.BasicStamp().Take())
        return channel.PackBasic(1);
    if (channel.TakeCrossoverChange())
        return channel.PackCrossover(1);
    if (channel.MixStamp().Take())
        return channel.PackMix(1);
    if (channel.MixHighStamp().Take())
        return channel.PackMixHigh(1);
    if (channel.LimiterStamp().Take())
        return channel.PackLimiter(1);
    if (channel.DistanceStamp().Take())
        return channel.PackDistance(1);
    // The loop stops before the last two bands, which TakeCrossoverChange covers. The frame code
    // is the band's own index, not k.
    for (int k = 0; k < kOutputBands && k < channel.GetBandCount() - 2; ++k)
    {
        CFilter* band = channel.GetBand(k);
        if (band->GetStamp() != 0)
        {
            band->StepSentFrequency(0);
            return channel.SendBand(k, band->GetIndex());
        }
    }
    return FrameRequest{};
}
