#pragma once

// The simulated amplifier's own picture of a preset: where each record sits in the 2,232 bytes of
// a preset and what a fresh device holds. Kept apart from the model's records on purpose, so that
// a layout mistake on the program's side shows up as a difference instead of being mirrored here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace simimage
{
constexpr std::size_t kPresetBytes = 2232;
constexpr std::size_t kSlotBytes = 8;

constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kNameChars = 15; // the 16th byte is the terminating NUL
constexpr std::size_t kSecondNameOffset = 16;

constexpr std::size_t kEffectOffset = 32;
constexpr std::size_t kEffectBytes = 152;
constexpr std::size_t kEffectBlockBytes = 96;

constexpr std::size_t kMicOffset = 184;
constexpr std::size_t kMusicOffset = 296;
constexpr std::size_t kInputBytes = 112;
constexpr std::size_t kInputBands = 9;
constexpr std::size_t kInputOnByte = 9 * kSlotBytes + 3; // slot 9, byte 3

constexpr std::size_t kOutputOffset = 408;
constexpr std::size_t kOutputBytes = 304;
constexpr std::size_t kOutputBlockBytes = 296; // slots 0..36: the name slot never travels in a block
constexpr int kOutputChannels = 6;
constexpr std::size_t kOutputBands = 31;
constexpr std::size_t kBasicSlot = 31;
constexpr std::size_t kCrossoverSlot = 32;
constexpr std::size_t kMixOffset = 264; // within an output record: one level byte per input
constexpr std::size_t kLimiterSlot = 36;

constexpr int kStoredPresets = 6;

constexpr std::size_t kSystemBytes = 32;
constexpr std::size_t kSpeakerOffset = 8;
constexpr std::size_t kSpeakerBytes = 12;
constexpr std::size_t kSmallBlockBytes = 8; // source volumes, lock block, mix globals

constexpr std::size_t OutputOffset(int channel)
{
    return kOutputOffset + static_cast<std::size_t>(channel) * kOutputBytes;
}
static_assert(OutputOffset(kOutputChannels) == kPresetBytes);
static_assert(kMusicOffset + kInputBytes == kOutputOffset);
static_assert(kMicOffset + kInputBytes == kMusicOffset);
static_assert(kEffectOffset + kEffectBytes == kMicOffset);
} // namespace simimage

using SimPresetImage = std::array<std::uint8_t, simimage::kPresetBytes>;
using SimSystemBlock = std::array<std::uint8_t, simimage::kSystemBytes>;
using SimSmallBlock = std::array<std::uint8_t, simimage::kSmallBlockBytes>;

// A preset as a fresh amplifier holds it: flat equalisers at the ISO centres, the three crossover
// pairs, the default mix. The name is written space padded to 15 characters plus a NUL.
// Stored preset n (1..6) also carries n in every output's delay word, so that a block read back
// shows which preset it came from; the live image (0) has no delay.
SimPresetImage MakeDefaultPreset(int bank, std::string_view name);
SimSystemBlock MakeDefaultSystemBlock();
SimSmallBlock MakeDefaultSourceVolumes();

// Writes the name space padded to 15 characters (longer names are cut) and a NUL.
void WritePresetName(SimPresetImage& image, std::string_view name);

std::uint16_t ReadWord(const std::uint8_t* bytes);
void WriteWord(std::uint8_t* bytes, std::uint16_t value);
