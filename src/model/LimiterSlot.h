#pragma once

// An output's limiter slot: how its codes read as levels and times, the values of a channel that
// has loaded no record yet, and the byte a fresh record fills the slot with. Where the codes begin
// and end is in ParameterRanges; every field, text and check of the limiter takes its scales here.

#include "ParameterRanges.h"

#include <cstdint>
#include <string>

// The threshold code in tenths of a dB above -30 dBu: dBu = code x 0.1 - 30.
inline constexpr double kLimiterThresholdStepDb = 0.1;
inline constexpr double kLimiterThresholdOffsetDb = 30.0;

// The attack code: 0..6 step a tenth of a ms from 0.3 ms, (code + 3) x 0.1 ms; 7 and up step whole
// ms from 1 ms, code - 6 ms.
inline constexpr int kLimiterAttackLastTenthCode = 6;
inline constexpr int kLimiterAttackTenthsAtCodeZero = 3;
inline constexpr double kLimiterAttackTenthMs = 0.1;
inline constexpr int kLimiterAttackCodesBelowWholeMs = 6;
// The same steps in ms, as a typed time is read against them.
inline constexpr double kLimiterAttackShortestMs = 0.3;
inline constexpr double kLimiterAttackLastTenthMs = 0.9;
inline constexpr double kLimiterAttackFirstWholeMs = 1.0;

// A channel that has loaded no record: 0 dBu, the longest attack (100 ms), the longest release.
inline constexpr int kLimiterThresholdDefault = 300;
inline constexpr int kLimiterAttackDefault = kLimiterAttackMax;
inline constexpr int kLimiterReleaseDefault = kLimiterReleaseCodes - 1;

// A fresh record holds no limiter: the first seven bytes of its slot are this filler (a space), so
// a channel that loads it has the threshold word 0x2020, the attack 0x20 and the release 0x20.
// They are kept as loaded, so that the slot goes back to the device and the files unchanged.
inline constexpr std::uint8_t kLimiterSlotFiller = 0x20;
inline constexpr std::uint16_t kLimiterSlotFillerWord =
    static_cast<std::uint16_t>(kLimiterSlotFiller | kLimiterSlotFiller << 8);
inline constexpr int kLimiterSlotFillerBytes = 7;

constexpr double LimiterThresholdDbu(int code)
{
    return code * kLimiterThresholdStepDb - kLimiterThresholdOffsetDb;
}

// "%0.1fms" of the tenths, "%dms" of the whole ms; any code, in its range or not.
std::string LimiterAttackText(int code);
// "Atk * 2" to "Atk * 32" for the release codes, "" for any other code.
std::string LimiterReleaseText(int code);
