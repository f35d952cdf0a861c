#pragma once

// Where the values a channel holds begin and end, in the units the device takes. Every field,
// spin, fader, copy and check that bounds one of these values takes its ends from here, so no
// window can stop a range one step short of the model or let it run one step past it.

#include "Tables.h"

// Band and crossover frequencies, in hertz.
inline constexpr int kLowestFrequencyHz = 20;
inline constexpr int kHighestFrequencyHz = 20000;

// A band's bandwidth step indexes g_QTable: 0 is the widest band, the last step the narrowest.
inline constexpr int kLastQStep = kQSteps - 1;

// A band's gain code in tenths of a dB above -20 dB: 0..400 is -20.0..+20.0 dB. A band record
// carries the code plus 400.
inline constexpr int kBandGainCodeMax = 400;
inline constexpr int kBandGainCodeZeroDb = 200;
inline constexpr int kBandGainWordOffset = 400;

// A channel's gain and the master volume in dB + 60: 0..60 is -60..0 dB, the master goes to +6 dB.
inline constexpr int kChannelGainMax = 60;
inline constexpr int kMasterVolumeMax = 66;

// A delay or a speaker distance in steps of 1/48 ms: 960 steps are 20 ms.
inline constexpr int kLongestDelaySteps = 960;

// The limiter: the threshold in tenths of a dB above -30 dBu (360 is +6 dBu); the attack code
// (0..6 are 0.3..0.9 ms, then code - 6 ms, so 106 is 100 ms); the release codes 0..5. Their
// scales, and the filler of a fresh record's limiter slot, are in LimiterSlot.h.
inline constexpr int kLimiterThresholdMax = 360;
inline constexpr int kLimiterAttackMax = 106;
inline constexpr int kLimiterReleaseCodes = 6;

// The level of an input in a channel's mix and the volume of a source, in percent.
inline constexpr int kMixLevelMax = 100;
inline constexpr int kSourceVolumeMax = 100;

// The input source codes of the system block: the source list offers 0, 1, 2, 3, 5 and 6; the
// device reports any of 0..6.
inline constexpr int kLastInputSourceCode = 6;
