/*
 * Checks the records a preset load would send against the ranges of ParameterRanges.h, before
 * anything changes. A RecordJudge bound to one preset and channel tests each value and adds to a
 * shared RangeFindings, which counts every miss but keeps only the first, so the order of the
 * calls decides which one is reported. Records never filled are skipped.
 */
#include "PresetCheck.h"

#include "ByteOrder.h"
#include "Filter.h"
#include "ParameterRanges.h"

#include <algorithm>

namespace
{
// Records each judged value of one record that lies outside its range.
class RecordJudge
{
public:
    RecordJudge(RangeFindings& findings, int preset, int channel)
        : m_Findings(findings), m_Preset(preset), m_Channel(channel)
    {
    }

    void Judge(PresetValue what, int value, int lowest, int highest, int index = 0)
    {
        if (value >= lowest && value <= highest)
            return;
        // Post-increment: the first miss sees count 0 and is stored, later ones only count; three
        // misses give count 3 with the earliest kept as first.
        if (m_Findings.count++ == 0)
            m_Findings.first = {what, m_Preset, m_Channel, index, value};
    }

    // A flag byte must be 0 or 1.
    void Flag(PresetValue what, std::uint8_t value) { Judge(what, value, 0, 1); }

    template <std::size_t N> void Bands(const BandRecord (&bands)[N])
    {
        for (int i = 0; i < static_cast<int>(N); ++i)
        {
            const BandRecord& band = bands[i];
            Judge(PresetValue::BandFrequency, ReadWord(band.frequency), kLowestFrequencyHz,
                  kHighestFrequencyHz, i);
            // The word holds the code plus kBandGainWordOffset, so its range is 400..800; a word
            // of 600 is code 200, 0 dB.
            Judge(PresetValue::BandGain, ReadWord(band.gainCode), kBandGainWordOffset,
                  kBandGainWordOffset + kBandGainCodeMax, i);
            Judge(PresetValue::BandQStep, ReadWord(band.bandwidthStep), 0, kLastQStep, i);
            Judge(PresetValue::BandSlope, band.slope, 0, kSlopeOff, i);
            Judge(PresetValue::BandType, band.type, 0, kLowPass, i);
        }
    }

private:
    RangeFindings& m_Findings;
    int m_Preset;
    int m_Channel;
};

template <typename Record> bool AllZero(const Record& record)
{
    const std::uint8_t* bytes = RecordBytes(record);
    return std::all_of(bytes, bytes + sizeof record, [](std::uint8_t b) { return b == 0; });
}

// Every file write turns the music input on, in the banks too, filled or not.
bool NeverFilled(const InputRecord& input)
{
    // The on byte is cleared in a copy, so a record whose only non-zero byte is inputOn counts as
    // never filled.
    InputRecord withoutOn = input;
    withoutOn.inputOn = 0;
    return AllZero(withoutOn);
}

void JudgeMusicInput(const InputRecord& in, int preset, RangeFindings& findings)
{
    if (NeverFilled(in))
        return;
    RecordJudge judge(findings, preset, kMusicInputChannel);
    judge.Bands(in.bands);
    judge.Flag(PresetValue::Polarity, in.polarity);
    judge.Judge(PresetValue::Delay, ReadWord(in.delay), 0, kLongestDelaySteps);
}

void JudgeOutput(const OutputRecord& out, int preset, int channel, RangeFindings& findings)
{
    if (AllZero(out))
        return;
    RecordJudge judge(findings, preset, channel);
    judge.Bands(out.bands);
    judge.Flag(PresetValue::Mute, out.mute);
    judge.Flag(PresetValue::Polarity, out.phase);
    judge.Judge(PresetValue::Gain, ReadWord(out.gain), 0, kChannelGainMax);
    judge.Judge(PresetValue::Delay, ReadWord(out.delay), 0, kLongestDelaySteps);
    judge.Flag(PresetValue::EqMode, out.eqMode);
    const CrossoverRecord& x = out.crossover;
    judge.Judge(PresetValue::HighPassFamily, x.hpFamily, 0, kButterworth);
    judge.Judge(PresetValue::HighPassSlope, x.hpSlope, 0, kSlopeOff);
    judge.Judge(PresetValue::LowPassFamily, x.lpFamily, 0, kButterworth);
    judge.Judge(PresetValue::LowPassSlope, x.lpSlope, 0, kSlopeOff);
    // Each mix entry must lie in 0..kMixLevelMax, its index naming the input.
    for (int k = 0; k < static_cast<int>(std::size(out.mix)); ++k)
        judge.Judge(PresetValue::MixLevel, out.mix[k], 0, kMixLevelMax, k);
}
} // namespace

void JudgeSentPreset(const PresetImage& image, int preset, RangeFindings& findings)
{
    // The music input goes first, then outputs 0..5, the order that picks the first finding.
    JudgeMusicInput(image.music, preset, findings);
    for (int c = 0; c < kOutputChannels; ++c)
        JudgeOutput(image.outputs[c], preset, c, findings);
}

void JudgeSystemBlock(const std::uint8_t (&block)[kSystemBlockBytes], RangeFindings& findings)
{
    // A temporary judge with preset and channel 0, as the master volume is reported.
    RecordJudge(findings, 0, 0)
        .Judge(PresetValue::MasterVolume, ReadWord(block + kSysMasterVolume), 0, kMasterVolumeMax);
}
