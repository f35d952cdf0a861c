#pragma once

// The constant tables on which every curve, band and bandwidth rests, and the conversions between
// physical units (Hz, dB, Q) and the integer positions of the graph, the band records and the
// edit controls. Arithmetic follows the device's original program exactly (truncation toward
// zero, its own rounding of halves, integer division of the axis width); values that are not
// finite or do not fit an int saturate instead of being undefined.

#include <array>
#include <cstdint>

constexpr int kFreqPoints = 241;
constexpr int kQSteps = 296;
constexpr int kFreqIndex1000Hz = 136;

// 24 points per octave, 1000 Hz at index 136; 19.7 Hz at 0, 20 kHz at 240.
extern const std::array<double, kFreqPoints> g_FreqTable;
// Q of a bandwidth of 0.05 + 0.01 x i octaves.
extern const std::array<double, kQSteps> g_QTable;

inline constexpr std::array<int, 31> g_IsoBands{
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
inline constexpr std::array<int, 9> g_NineBands{40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
inline constexpr std::array<int, 3> g_ThreeBands{100, 1000, 10000};

// Milliseconds of one delay step: 960 steps are 20 ms.
inline constexpr double g_DelayStepMs = 1.0 / 48.0;
inline constexpr std::uint8_t g_DeviceId = 1;

// Truncation toward zero that saturates: NaN gives 0, values beyond int's range its ends.
int TruncToInt(double value);

int QToIndex(double q);
int GainToStep(double dB, int n);
double GainToStepExact(double dB, int n);
double StepToGain(int position, int n);
int FreqToStep(double hz, int n);
double FreqToStepExact(double hz, int n);
int StepToFreq(int position, int n);
// FreqToStep of every point of g_FreqTable on an axis n wide. Every filter's outline needs the
// same columns, so they are worked out once per width (per thread) instead of once per filter.
const std::array<int, kFreqPoints>& FreqTableSteps(int n);
int FreqToTableIndex(double hz);

// A table point looked up with its index clamped into the table: outside codes never read past it.
double FreqTableAt(int index);
double QTableAt(int step);
