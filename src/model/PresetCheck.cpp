#include "PresetCheck.h"

#include "ByteOrder.h"
#include "Filter.h"
#include "ParameterRanges.h"

#include <algorithm>

namespace
{
// The byte a fresh record's limiter slot is filled with.
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint16_t kSpaceWord = kSpace | (kSpace << 8);

bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

bool IsFlag(std::uint8_t value)
{
    return value <= 1;
}

bool IsFrequency(const Word& hz)
{
    return Within(ReadWord(hz), kLowestFrequencyHz, kHighestFrequencyHz);
}

bool IsDelay(const Word& steps)
{
    return ReadWord(steps) <= kLongestDelaySteps;
}

template <typename Record> bool AllZero(const Record& record)
{
    const std::uint8_t* bytes = RecordBytes(record);
    return std::all_of(bytes, bytes + sizeof record, [](std::uint8_t b) { return b == 0; });
}

template <typename Record> bool NeverFilled(const Record& record)
{
    return AllZero(record);
}

// Every file write turns the music input on, in the banks too, filled or not.
bool NeverFilled(const InputRecord& input)
{
    InputRecord withoutOn = input;
    withoutOn.inputOn = 0;
    return AllZero(withoutOn);
}

bool IsBandInRange(const BandRecord& band)
{
    return IsFrequency(band.frequency) &&
           Within(ReadWord(band.gainCode), kBandGainWordOffset, kBandGainWordOffset + kBandGainCodeMax) &&
           ReadWord(band.bandwidthStep) <= kLastQStep && band.slope <= kSlopeOff && band.type <= kLowPass;
}

template <std::size_t N> bool AreBandsInRange(const BandRecord (&bands)[N])
{
    return std::all_of(std::begin(bands), std::end(bands), IsBandInRange);
}

// frequencyMayBeUnset: the input and effect filters, which no window edits, hold 0 Hz in the
// fresh records and in what the device sends of them.
bool IsCrossoverInRange(const CrossoverRecord& x, bool frequencyMayBeUnset)
{
    const auto frequency = [frequencyMayBeUnset](const Word& hz)
    { return IsFrequency(hz) || (frequencyMayBeUnset && ReadWord(hz) == 0); };
    const auto filter = [](std::uint8_t family, std::uint8_t slope)
    { return family <= kButterworth && slope <= kSlopeOff; };
    return frequency(x.hpFrequency) && frequency(x.lpFrequency) && filter(x.hpFamily, x.hpSlope) &&
           filter(x.lpFamily, x.lpSlope);
}

bool IsLimiterInRange(const OutputRecord& out)
{
    const std::uint16_t threshold = ReadWord(out.limiterThreshold);
    return (threshold <= kLimiterThresholdMax || threshold == kSpaceWord) &&
           (out.limiterAttack <= kLimiterAttackMax || out.limiterAttack == kSpace) &&
           (out.limiterRelease < kLimiterReleaseCodes || out.limiterRelease == kSpace);
}

bool IsOutputInRange(const OutputRecord& out)
{
    return AreBandsInRange(out.bands) && IsFlag(out.mute) && IsFlag(out.phase) &&
           ReadWord(out.gain) <= kChannelGainMax && IsDelay(out.delay) && IsFlag(out.eqMode) &&
           IsCrossoverInRange(out.crossover, false) &&
           std::all_of(std::begin(out.mix), std::end(out.mix),
                       [](std::uint8_t level) { return level <= kMixLevelMax; }) &&
           ReadWord(out.distanceMode) <= 1 && IsDelay(out.distance) && IsLimiterInRange(out);
}

bool IsInputInRange(const InputRecord& in)
{
    return AreBandsInRange(in.bands) && IsFlag(in.polarity) && IsFlag(in.inputOn) && IsDelay(in.delay) &&
           IsCrossoverInRange(in.crossover, true);
}

bool IsEffectInRange(const EffectRecord& effect)
{
    return AreBandsInRange(effect.bands) && IsCrossoverInRange(effect.crossover, true);
}

template <typename Record, typename Check> bool Passes(const Record& record, Check check, bool mayBeUnfilled)
{
    return check(record) || (mayBeUnfilled && NeverFilled(record));
}

bool IsImageInRange(const PresetImage& image, bool isBank)
{
    if (!Passes(image.effect, IsEffectInRange, isBank) || !Passes(image.mic, IsInputInRange, isBank) ||
        !Passes(image.music, IsInputInRange, isBank))
        return false;
    return std::all_of(std::begin(image.outputs), std::end(image.outputs),
                       [isBank](const OutputRecord& out) { return Passes(out, IsOutputInRange, isBank); });
}
} // namespace

bool IsPresetInRange(const PresetImage& preset)
{
    return IsImageInRange(preset, false);
}

bool IsBankInRange(const PresetImage& bank)
{
    return IsImageInRange(bank, true);
}

bool IsSystemBlockInRange(const std::uint8_t (&block)[kSystemBlockBytes])
{
    const std::uint8_t* codes = block + kSysSpeakerCodes;
    return block[kSysInputSource] <= kLastInputSourceCode &&
           ReadWord(block + kSysMasterVolume) <= kMasterVolumeMax && IsFlag(block[kSysDeviceState]) &&
           std::all_of(codes, codes + kSpeakerPositions,
                       [](std::uint8_t code) { return code < kSpeakerCodeCount; });
}

bool AreListenPositionsInRange(const std::uint8_t (&positions)[kListenPositionBytes])
{
    // The current position is not judged: whatever a file holds there is used as one of the four.
    for (int i = 0; i < kListenPositions * kOutputChannels; ++i)
    {
        if (ReadWord(positions + 2 * i) > kLongestDelaySteps)
            return false;
    }
    return true;
}
