#pragma once

// The speaker positions of the main view's car picture: which position button and which delay
// field serve each speaker-position code, the crossover and mix defaults a code loads, which
// channel a position stands for, and which codes cannot coexist. Plain data over g_SystemBlock;
// no widgets.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace SpeakerPositions
{
constexpr int kCodes = 25;
constexpr int kMixInputs = 12;

enum class MixPattern
{
    Silent,
    Left,
    Right,
    RearLeft,
    RearRight,
    Centre,
};

struct CodeRow
{
    int button;   // position button 2700..2717, 0 for none
    int field;    // position delay field 2580..2597, 0 for none
    int highPass; // Hz
    int lowPass;  // Hz
    MixPattern mix;
};

// The row of a code 0..24; nothing for any other code.
std::optional<CodeRow> Row(int code);
// The mix levels (inputs 0..11) of a pattern.
std::array<std::uint8_t, kMixInputs> MixLevels(MixPattern pattern);
// The code a position button or a position delay field stands for; 0 for other ids.
int CodeOfButton(int button);
int CodeOfField(int field);
// The delay spin of a field is 30 ids above it.
constexpr int SpinOfField(int field)
{
    return field + 30;
}

// The speaker-position code of output channel 0..5 (g_SystemBlock byte 8 + channel).
int CodeOf(int channel);
// The channel a position stands for: for codes 1, 3, 7, 9, 14 and 17 the first channel carrying
// one of the codes that share its position, for any other code the last channel carrying it; -1
// when no channel does.
int FindChannelBySpeakerType(int code);
// Codes whose menu items are greyed because another channel holds code.
std::vector<int> ExcludedBy(int code);
} // namespace SpeakerPositions
