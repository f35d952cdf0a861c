/*
 * Checks the lookup tables against the formulas that generate them, and checks the conversions
 * between gains in dB, frequencies in Hz, Q values and integer steps on an axis of n steps. Each
 * conversion test walks a table of input and expected output pairs. Many pairs sit on a half, a
 * tie or a rounding boundary, so truncation, flooring and rounding give different answers there.
 * Others test NaN, infinities, zero and out-of-range widths, to pin down the saturating and
 * clamping results. The tests share no state, so they can run in any order.
 */
#include "Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace
{
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Rounds to the nearest multiple of unit, with halves going up. For example, RoundTo(78.745, 0.1)
// takes floor(787.45 + 0.5) = 787 and returns 78.7.
double RoundTo(double x, double unit)
{
    return std::floor(x / unit + 0.5) * unit;
}
} // namespace

// ---- Tables, regenerated from their rules ----------------------------------------------------

TEST(Tables, FrequencyGridFollowsItsRuleExceptTheListedPoints)
{
    // These indices keep values that differ from the rule below. They are checked as they stand.
    const std::map<int, double> listed = {{0, 19.7},   {16, 31.3},   {72, 158},    {76, 179},
                                          {99, 344},   {105, 409},   {137, 1030},  {138, 1060},
                                          {139, 1090}, {140, 1123},  {142, 1190},  {182, 3776},
                                          {192, 5000}, {217, 10374}, {222, 11987}, {240, 20000}};
    for (int i = 0; i < kFreqPoints; ++i)
    {
        // There are 24 points per octave, anchored at index 136 = 1000 Hz. So index 160 is exactly
        // 2000 and index 112 is exactly 500.
        const double exact = 1000.0 * std::pow(2.0, (i - 136) / 24.0);
        // Points below 100 Hz keep one decimal, and the rest are whole hertz.
        const double rule = exact < 100.0 ? RoundTo(exact, 0.1) : RoundTo(exact, 1.0);
        const auto it = listed.find(i);
        const double expected = it != listed.end() ? it->second : rule;
        EXPECT_NEAR(g_FreqTable[static_cast<std::size_t>(i)], expected, 1e-9) << "index " << i;
    }
    // These are spot rows, checked directly so that a mistake shared by the rule and the table
    // still shows.
    const std::map<int, double> rows = {{0, 19.7},   {1, 20.3},    {24, 39.4},   {48, 78.7},
                                        {112, 500},  {136, 1000},  {160, 2000},  {184, 4000},
                                        {208, 8000}, {232, 16000}, {239, 19585}, {240, 20000}};
    for (const auto& [i, v] : rows)
        EXPECT_NEAR(g_FreqTable[static_cast<std::size_t>(i)], v, 1e-9) << "index " << i;
    // The table must rise strictly, so no two indices hold the same frequency.
    for (int i = 1; i < kFreqPoints; ++i)
        EXPECT_LT(g_FreqTable[static_cast<std::size_t>(i - 1)], g_FreqTable[static_cast<std::size_t>(i)]);
}

TEST(Tables, QTableFollowsItsRule)
{
    for (int i = 0; i < kQSteps; ++i)
    {
        // n is the bandwidth in octaves, from 0.05 at index 0 up to 3.0 at index 295. The Q of an
        // n-octave band is sqrt(2^n)/(2^n - 1). For example, n = 3 gives sqrt(8)/7 = 0.404.
        const double n = 0.05 + 0.01 * i;
        const double q = std::sqrt(std::pow(2.0, n)) / (std::pow(2.0, n) - 1.0);
        EXPECT_NEAR(g_QTable[static_cast<std::size_t>(i)], RoundTo(q, 0.001), 1e-9) << "index " << i;
    }
    EXPECT_DOUBLE_EQ(g_QTable[0], 28.852);
    EXPECT_DOUBLE_EQ(g_QTable[14], 7.588);
    EXPECT_DOUBLE_EQ(g_QTable[100], 1.344);
    EXPECT_DOUBLE_EQ(g_QTable[295], 0.404);
}

TEST(Tables, BandCentresAreExactlyTheDevicesValues)
{
    // The device sets its bands to these frequencies; a value off by a few hertz is a different band.
    const std::array<int, 31> iso{20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                                  250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                  3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    EXPECT_EQ(g_IsoBands, iso);
    EXPECT_EQ(g_NineBands, (std::array<int, 9>{40, 80, 160, 317, 632, 1261, 2515, 5018, 10000}));
    EXPECT_EQ(g_ThreeBands, (std::array<int, 3>{100, 1000, 10000}));
    // 960 delay steps must span exactly 20 ms.
    EXPECT_DOUBLE_EQ(960 * g_DelayStepMs, 20.0);
}

// ---- Conversions ---------------------------------------------------------------------------------

TEST(Conversions, TruncToIntTruncatesTowardZeroAndSaturates)
{
    // The cases include NaN, which gives 0, and values beyond the int range, which saturate to the
    // int limits. Both ints at the exact limits map to themselves.
    const struct
    {
        double in;
        int out;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {-0.5, 0},
                 {0.0, 0},
                 {kNaN, 0},
                 {kInf, kIntMax},
                 {-kInf, kIntMin},
                 {1e300, kIntMax},
                 {-1e300, kIntMin},
                 {2147483647.0, kIntMax},
                 {-2147483648.0, kIntMin}};
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST(Conversions, GainToStep)
{
    // The expected steps follow exact = (20 - dB) * n / 40, which runs from 0 at +20 dB to n at
    // -20 dB, and then truncate exact + 0.5. For example, 6 dB over 331 gives 14 * 331 / 40 =
    // 115.85, and 116.35 truncates to 116. A width of 0 gives step 0.
    const struct
    {
        double dB;
        int n;
        int step;
    } cases[] = {
        {20.0, 400, 0},       {-20.0, 400, 400},     {0.0, 400, 200}, {0.0, 300, 150},
        {19.96, 400, 0},      {20.1, 400, 0}, // -0.5 truncates to 0 where floor would give -1
        {21.0, 400, -9},                      // -9.5 truncates to -9
        {-20.06, 400, 401},   {6.0, 331, 116},       {0.0, 0, 0},     {kNaN, 400, 0},
        {kInf, 400, kIntMin}, {-kInf, 400, kIntMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GainToStep(c.dB, c.n), c.step) << c.dB << " dB over " << c.n;
    EXPECT_DOUBLE_EQ(GainToStepExact(0.0, 400), 200.0);
    EXPECT_DOUBLE_EQ(GainToStepExact(21.0, 400), -10.0);
    EXPECT_NEAR(GainToStepExact(6.0, 331), 115.85, 1e-9);
}

TEST(Conversions, StepToGainRoundsHalvesAwayFromZero)
{
    // The expected gains are 20 - step * 40 / n, rounded with halves away from zero. For example,
    // step 15 over 400 gives 20 - 1.5 = 18.5, which becomes 19. Step 205 gives -0.5, which becomes
    // -1. Steps beyond 0 and n are not clamped: step 500 gives -30.
    const struct
    {
        int step;
        int n;
        double dB;
    } cases[] = {
        {200, 400, 0.0},  {0, 400, 20.0},  {400, 400, -20.0}, {195, 400, 1.0},
        {205, 400, -1.0}, {204, 400, 0.0}, // -0.4 - 0.5 truncates to 0 where floor would give -1
        {196, 400, 0.0},  {15, 400, 19.0}, {500, 400, -30.0}, {-100, 400, 30.0},
        {150, 300, 0.0},  {7, 0, 20.0}, // no axis: only its top
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StepToGain(c.step, c.n), c.dB) << c.step << " over " << c.n;
    // s x 40 / n is a double, not an integer quotient: 1 x 40 / 300 moves the gain.
    EXPECT_DOUBLE_EQ(StepToGain(13, 300), 18.0);
}

// The columns of the whole frequency table follow the width asked for, also when it changes back.
TEST(Conversions, FreqTableStepsAreFreqToStepOfEveryPointAtTheWidthAskedFor)
{
    for (int n : {600, 716, 600, 0, 3, 716})
    {
        const std::array<int, kFreqPoints>& steps = FreqTableSteps(n);
        for (int i = 0; i < kFreqPoints; ++i)
            ASSERT_EQ(steps[static_cast<std::size_t>(i)],
                      FreqToStep(g_FreqTable[static_cast<std::size_t>(i)], n))
                << "point " << i << " over " << n;
    }
}

// Only whole multiples of 3 of the width are used, one third per decade from 20 Hz. For example,
// 1000 Hz over 600 gives 200 * log10(50) = 339.79, which truncates to 339. Widths 601 and 602
// behave as 600. A width of 2 has no whole decade, so every frequency maps to 0. Zero, negative
// and NaN frequencies give 0.
TEST(Conversions, FreqToStepUsesTheWholeDecadesOfTheAxis)
{
    const struct
    {
        double hz;
        int n;
        int step;
    } cases[] = {
        {20, 600, 0},      {200, 600, 200},   {2000, 600, 400}, {20000, 600, 600},
        {1000, 600, 339},  {20000, 601, 600},                 // 601 / 3 is 200
        {20000, 602, 600}, {20000, 603, 603}, {10, 600, -60}, // -60.2 truncates to -60, floor gives -61
        {0, 600, 0},       {-5, 600, 0},      {kNaN, 600, 0},   {1000, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreqToStep(c.hz, c.n), c.step) << c.hz << " Hz over " << c.n;
    EXPECT_NEAR(FreqToStepExact(1000, 600), 339.794, 1e-3);
    EXPECT_NEAR(FreqToStepExact(1000, 601), 339.794, 1e-3);
}

// The expected values are 20 * 10^(3 * step / n), truncated and then clamped to 20..20000. Step
// 339 over 600 gives about 990.9, which is 990, so a round trip from 1000 Hz does not come back to
// 1000. A negative width still works: -5 over -600 gives 21.
TEST(Conversions, StepToFreqStaysWithin20HzAnd20kHz)
{
    const struct
    {
        int step;
        int n;
        int hz;
    } cases[] = {
        {0, 600, 20},      {200, 600, 200}, {600, 600, 20000},     {100, 600, 63},     {339, 600, 990},
        {700, 600, 20000}, {-50, 600, 20},  {kIntMax, 600, 20000}, {kIntMin, 600, 20}, {100, 601, 63},
        {5, 2, 20},        {5, 0, 20},      {-5, -600, 21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepToFreq(c.step, c.n), c.hz) << c.step << " over " << c.n;
    for (int s = -20; s <= 620; ++s)
    {
        const int f = StepToFreq(s, 600);
        EXPECT_GE(f, 20);
        EXPECT_LE(f, 20000);
    }
}

// The tie case uses indices 136 at 1000 and 137 at 1030, whose midpoint is 1015. So 1014 maps to
// 136 and 1015 maps to 137. Frequencies below the table map to 0. NaN is expected at the last
// index.
TEST(Conversions, FreqToTableIndexTakesTheNearerPointAndTheUpperOnATie)
{
    const struct
    {
        double hz;
        int index;
    } cases[] = {
        {1000, 136},  {5020, 192},  {5187, 193},  {1014, 136}, {1015, 137},  {1016, 137},
        {19.7, 0},    {19.0, 0},    {0, 0},       {-3, 0},     {20000, 240}, {25000, 240},
        {19585, 239}, {19500, 239}, {19590, 240}, // above the last but one point the walk ends at 240 without
                                                  // comparing
        {kNaN, 240},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreqToTableIndex(c.hz), c.index) << c.hz << " Hz";
}

// Q falls as the index rises, so the answer is the lowest index whose value is not above q. For
// example, 7.589 stays at 14 (7.588), and 7.587 moves on to 15. A Q above the first value, and
// infinity, give 0. A Q below the last value, zero, negative values and NaN give 295.
TEST(Conversions, QToIndexGivesTheNarrowestStepNotAboveQ)
{
    const struct
    {
        double q;
        int index;
    } cases[] = {
        {28.852, 0},   {100, 0},     {7.588, 14}, {7.589, 14}, {7.587, 15}, {1.344, 100},
        {0.4055, 295}, {0.404, 295}, {0.0, 295},  {-1.0, 295}, {kNaN, 295}, {kInf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QToIndex(c.q), c.index) << c.q;
}

// Indices below 0 read the first entry, and indices past the end read the last.
TEST(Conversions, TableLookUpsClampOutsideIndices)
{
    EXPECT_DOUBLE_EQ(FreqTableAt(-1), 19.7);
    EXPECT_DOUBLE_EQ(FreqTableAt(241), 20000);
    EXPECT_DOUBLE_EQ(QTableAt(400), 0.404);
    EXPECT_DOUBLE_EQ(QTableAt(-7), 28.852);
    EXPECT_DOUBLE_EQ(QTableAt(14), 7.588);
}
