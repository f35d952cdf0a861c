#pragma once

// Which values of a preset file lie outside their ranges, found before a load changes anything.
// A load with such values asks its user first; the loaders take the file only with the yes.
//
// Judged is only what a load sends to the amplifier's sound, in the records it sends: the music
// input and the six outputs of the current preset and of the banks an all-presets load downloads
// (the device's six), and the master volume. In those records: every band's frequency, gain word,
// bandwidth step, slope and type; each output's mute, polarity, gain, delay, equaliser mode,
// crossover families and slopes and mix levels; the music input's polarity and delay.
//
// Everything else is taken as the loaders have always taken it:
//   - the crossover words, which the load limits for the outputs;
//   - the distance pair and the limiter slot (a fresh record holds spaces there, kept as loaded);
//   - speaker and source codes and the current listening position, bounded where they are used;
//   - the listening-position delays, which are signed;
//   - the effect and microphone records, which a load never sends;
//   - a record never filled (all 0): the device sends only the music input and the outputs of its
//     presets, and the banks above its six stay as the start left them;
//   - names and every byte without a range.
// So every file the program writes, from whatever the amplifier sent or the windows made, loads
// again without a question unless it holds one of the judged values outside its range.

#include "DataDefine.h"

#include <cstdint>

enum class PresetValue : std::uint8_t
{
    BandFrequency,
    BandGain,
    BandQStep,
    BandSlope,
    BandType,
    Mute,
    Polarity,
    Gain,
    Delay,
    EqMode,
    HighPassFamily,
    HighPassSlope,
    LowPassFamily,
    LowPassSlope,
    MixLevel,
    MasterVolume,
};

// The channel of a value of the music input.
inline constexpr int kMusicInputChannel = -1;

struct OutOfRangeValue
{
    PresetValue what = PresetValue::BandFrequency;
    int preset = 0;  // 0 the current preset, 1..20 a bank; 0 for the master volume
    int channel = 0; // 0..5 an output, kMusicInputChannel the music input
    int index = 0;   // the band (0..30) or the mix input (0..11); 0 for the others
    int value = 0;   // as the file holds it
    bool operator==(const OutOfRangeValue&) const = default;
};

// How many judged values lie outside their ranges, and the first of them in the file's order.
struct RangeFindings
{
    int count = 0;
    OutOfRangeValue first;
    bool AllInRange() const { return count == 0; }
    bool operator==(const RangeFindings&) const = default;
};

// Adds what lies outside in a preset that a load sends: `preset` 0 for the current one, else the
// bank's number.
void JudgeSentPreset(const PresetImage& image, int preset, RangeFindings& findings);
// Adds the master volume of the 32 system bytes when it lies outside.
void JudgeSystemBlock(const std::uint8_t (&block)[kSystemBlockBytes], RangeFindings& findings);
