#pragma once

// Whether the records of a preset file hold values the windows and the amplifier work with: every
// value that has a range (ParameterRanges.h and the codes of Filter.h) lies inside it. A file that
// fails is refused whole before anything is copied, so a damaged file never reaches the image, the
// windows or the device. Bytes without a range (names, spare bytes, the values no window edits and
// the device keeps for itself) are not judged.
//
// What the program itself writes always passes: the defaults, what a device read brings, any edit
// at either end of every range, and the two kinds of value the records hold without a window
// making them:
//   - a limiter slot as a fresh record has it (seven spaces, kept as loaded): its threshold, attack
//     and release each either lie in their steps or are the space byte(s);
//   - a bank record nothing ever filled (all its bytes 0): the device's presets bring only the
//     music input and the outputs, and the banks above the device's six stay as the start left them.
//     The input and effect crossovers, which no window edits, hold 0 Hz until something fills them.

#include "DataDefine.h"

#include <cstdint>

// The live preset: every record filled.
bool IsPresetInRange(const PresetImage& preset);
// A bank: a record whose bytes are all 0 was never filled and passes as it is.
bool IsBankInRange(const PresetImage& bank);
// The 32 system bytes: input source, master volume, device state, the twelve speaker codes.
bool IsSystemBlockInRange(const std::uint8_t (&block)[kSystemBlockBytes]);
// The four listening positions' delays (the current position byte is used clamped to 0..3).
bool AreListenPositionsInRange(const std::uint8_t (&positions)[kListenPositionBytes]);
