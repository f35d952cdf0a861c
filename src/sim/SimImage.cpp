/*
 * Builds the bytes a freshly reset simulated amplifier holds: the preset image, the system block
 * and the source volumes, plus the little-endian word helpers they share. A preset starts
 * zero-filled and is written slot by slot, each equaliser band taking one 8-byte slot of
 * frequency, gain and step words followed by slope and peaking bytes. Output records add a basic
 * slot, a crossover slot chosen by channel pair, a mix row and a blank limiter slot.
 */
#include "SimImage.h"

#include <algorithm>

namespace
{
using namespace simimage;

// Thirty-one third-octave centres in Hz, one per output band.
constexpr std::array<std::uint16_t, kOutputBands> kIsoCentres = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

constexpr std::uint16_t kFlatGain = 600; // 0 dB
constexpr std::uint16_t kOutputBandwidthStep = 14;
constexpr std::uint16_t kInputBandFrequency = 1000;
constexpr std::uint16_t kUnityOutputGain = 60;

struct Crossover
{
    std::uint16_t highPass;
    std::uint8_t highPassSlope;
    std::uint16_t lowPass;
    std::uint8_t lowPassSlope;
};
// One per channel pair: tweeters, mid-range, bass.
constexpr std::array<Crossover, 3> kCrossovers = {{
    {3000, 3, 20000, 8},
    {500, 3, 3000, 3},
    {20, 8, 500, 3},
}};

// Left outputs (even channels) take the even-numbered inputs of the mix, right outputs the odd ones.
constexpr std::array<int, 5> kLeftMixInputs = {0, 4, 6, 8, 10};
constexpr std::array<int, 5> kRightMixInputs = {1, 5, 7, 9, 11};
constexpr std::uint8_t kFullMix = 100;

constexpr std::array<std::uint8_t, 6> kSpeakerCodes = {6, 12, 15, 18, 22, 23};
constexpr std::uint16_t kDefaultMasterVolume = 60;
constexpr std::uint8_t kDefaultSourceVolume = 50;
constexpr int kSources = 5;
constexpr std::uint16_t kDefaultLevelWord = 200;

void WriteBand(std::uint8_t* band, std::uint16_t frequency, std::uint16_t gain, std::uint16_t step)
{
    WriteWord(band, frequency);
    WriteWord(band + 2, gain);
    WriteWord(band + 4, step);
    band[6] = 0; // slope
    band[7] = 0; // peaking
}

void WriteDefaultOutput(std::uint8_t* out, int channel, std::uint16_t delay)
{
    for (std::size_t b = 0; b < kOutputBands; ++b)
        WriteBand(out + b * kSlotBytes, kIsoCentres[b], kFlatGain, kOutputBandwidthStep);

    std::uint8_t* basic = out + kBasicSlot * kSlotBytes;
    basic[0] = 1; // sound on
    WriteWord(basic + 2, kUnityOutputGain);
    WriteWord(basic + 4, delay);

    // Channels 0 and 1 take the tweeter crossover, 2 and 3 mid-range, 4 and 5 bass; channel must
    // be 0..5 for the index to stay inside the three-entry table.
    const Crossover& x = kCrossovers[static_cast<std::size_t>(channel / 2)];
    std::uint8_t* crossover = out + kCrossoverSlot * kSlotBytes;
    WriteWord(crossover, x.highPass);
    crossover[3] = x.highPassSlope;
    WriteWord(crossover + 4, x.lowPass);
    crossover[7] = x.lowPassSlope;

    // Even channels get level 100 at mix inputs 0, 4, 6, 8 and 10, odd channels at 1, 5, 7, 9 and
    // 11; other mix bytes keep what they held, zero in a fresh image.
    for (int input : (channel % 2 == 0) ? kLeftMixInputs : kRightMixInputs)
        out[kMixOffset + static_cast<std::size_t>(input)] = kFullMix;

    std::uint8_t* limiter = out + kLimiterSlot * kSlotBytes;
    // Only the first seven limiter bytes become spaces; the eighth keeps its zero.
    std::fill(limiter, limiter + 7, std::uint8_t{' '});
}

void WriteDefaultInput(std::uint8_t* in)
{
    for (std::size_t b = 0; b < kInputBands; ++b)
        WriteBand(in + b * kSlotBytes, kInputBandFrequency, kFlatGain, 0);
}
} // namespace

std::uint16_t ReadWord(const std::uint8_t* bytes)
{
    // Little-endian: bytes 0x34 then 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void WriteWord(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void WritePresetName(SimPresetImage& image, std::string_view name)
{
    std::uint8_t* field = image.data() + kNameOffset;
    std::fill(field, field + kNameChars, std::uint8_t{' '});
    // For example "Preset 3" fills 8 characters and leaves 7 spaces before the NUL; an empty name
    // gives 15 spaces.
    std::copy_n(name.begin(), std::min(name.size(), kNameChars), field);
    field[kNameChars] = 0;
}

SimPresetImage MakeDefaultPreset(int bank, std::string_view name)
{
    SimPresetImage image{};
    WritePresetName(image, name);
    // The second name field is all 16 bytes of spaces, with no NUL.
    std::fill_n(image.begin() + kSecondNameOffset, kNameBytes, std::uint8_t{' '});

    // Only the first 8 slots, 64 of the 152 effect bytes, get flat bands; the rest stays zero.
    for (int band = 0; band < 8; ++band)
        WriteBand(image.data() + kEffectOffset + static_cast<std::size_t>(band) * kSlotBytes,
                  kInputBandFrequency, kFlatGain, 0);
    WriteDefaultInput(image.data() + kMicOffset);
    WriteDefaultInput(image.data() + kMusicOffset);
    // Only the music input is switched on; the mic input's on byte stays zero.
    image[kMusicOffset + kInputOnByte] = 1;

    for (int c = 0; c < kOutputChannels; ++c)
        WriteDefaultOutput(image.data() + OutputOffset(c), c, static_cast<std::uint16_t>(bank));
    return image;
}

SimSystemBlock MakeDefaultSystemBlock()
{
    SimSystemBlock system{};
    WriteWord(&system[2], kDefaultMasterVolume);
    system[5] = 1; // sound on
    // Six speaker codes fill half of the 12 speaker bytes; the other six stay zero.
    std::copy(kSpeakerCodes.begin(), kSpeakerCodes.end(), system.begin() + kSpeakerOffset);
    for (std::size_t w = 0; w < 3; ++w)
        WriteWord(&system[24 + 2 * w], kDefaultLevelWord);
    return system;
}

SimSmallBlock MakeDefaultSourceVolumes()
{
    SimSmallBlock volumes{};
    // The first five sources get volume 50; the last three bytes stay zero.
    std::fill_n(volumes.begin(), kSources, kDefaultSourceVolume);
    return volumes;
}
