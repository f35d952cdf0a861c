/*
 * Checks the conversions of NumEditFormat between a stored integer step and its field text, one
 * table of cases per operation. Show turns a value into text, or into no text for a mode with no
 * rule. ReadOnFocusLoss turns typed text into a value kept in range and says whether to write it
 * back. ReadSilently accepts or rejects text without moving it into range. A round-trip test ties
 * Show and ReadSilently together, and a last test repeats some cases under a German locale to show
 * that the decimal point stays a period.
 */
#include "NumEditFormat.h"

#include "GermanLocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

// The fields of the system as their owners set them up.
constexpr NumEditFormat kDelayMs{NUMMODE_DELAY_MS, 0, 960, 0.0, 0.0};
// Distances share the millisecond field's 0 to 960 range, so only the text unit differs.
constexpr NumEditFormat kDelayCm{NUMMODE_DELAY_CM, 0, 960, 0.0, 0.0};
constexpr NumEditFormat kDelayInch{NUMMODE_DELAY_INCH, 0, 960, 0.0, 0.0};
constexpr NumEditFormat kFrequency{NUMMODE_FREQUENCY, 20, 20000, 0.0, 0.0};
constexpr NumEditFormat kTime{NUMMODE_TIME_MS, 0, 106, 0.0, 0.0};
constexpr NumEditFormat kFrequencyHz{NUMMODE_FREQUENCY_HZ, 20, 20000, 0.0, 0.0};
// With step 0.1 and offset 20.0, value 203 shows as 203 × 0.1 − 20 = 0.3, and 0 shows as −20.0.
constexpr NumEditFormat kEqGain{NUMMODE_SCALED, 0, 400, 0.1, 20.0};
constexpr NumEditFormat kQ{NUMMODE_Q, 0, 295, 0.0, 0.0};
constexpr NumEditFormat kVolume{NUMMODE_SCALED_INTEGER, 0, 100, 1.0, 0.0};
constexpr NumEditFormat kThreshold{NUMMODE_LEVEL_DBU, 0, 360, 0.1, 30.0};
constexpr NumEditFormat kGain{NUMMODE_GAIN_DB, 0, 60, 1.0, 60.0};
constexpr NumEditFormat kMasterGain{NUMMODE_GAIN_DB, 0, 66, 1.0, 60.0};
constexpr NumEditFormat kInteger{NUMMODE_INTEGER, 0, 48, 0.0, 0.0};
// The offset is added to the shown number, so 0 shows as "5" and 18 as "23".
constexpr NumEditFormat kOffsetInteger{NUMMODE_OFFSET_INTEGER, 0, 18, 0.0, 5.0};
constexpr NumEditFormat kBlank{NUMMODE_BLANK, 0, 5, 0.0, 0.0};

// One expected text for one value of one format.
struct ShowRow
{
    NumEditFormat format;
    int value;
    // Blank mode expects an empty string, not the absence of text.
    const char* text;
};

// The delay rows show 960 steps as 20.000 ms, so each step is 1/48 ms: 24 steps make "0.500".
const std::vector<ShowRow> kShowRows{
    {kDelayMs, 0, "0.000"},     {kDelayMs, 1, "0.021"},      {kDelayMs, 24, "0.500"},
    {kDelayMs, 960, "20.000"},  {kDelayCm, 48, "35"},        {kDelayCm, 960, "692"},
    {kDelayCm, 139, "100"},     {kDelayInch, 48, "14"},      {kDelayInch, 960, "272"},
    {kFrequency, 1000, "1000"}, {kTime, 0, "0.3ms"},         {kTime, 6, "0.9ms"},
    {kTime, 7, "1ms"},          {kTime, 106, "100ms"},       {kFrequencyHz, 20, "20Hz"},
    {kEqGain, 0, "-20.0"},      {kEqGain, 400, "20.0"},      {kEqGain, 203, "0.3"},
    {kQ, 0, "28.877"},          {kQ, 4, "16.052"},           {kQ, 295, "0.429"},
    {kVolume, 57, "57"},        {kThreshold, 0, "-30.0dBu"}, {kThreshold, 360, "6.0dBu"},
    {kGain, 0, "-60.0dB"},      {kMasterGain, 66, "6.0dB"},  {kInteger, 48, "48"},
    {kOffsetInteger, 0, "5"},   {kOffsetInteger, 18, "23"},  {kBlank, 3, ""},
};

TEST(NumEditShow, EveryModeWritesItsText)
{
    // The streamed message names the mode and value of a failing row, because the table loop gives
    // no other way to tell rows apart.
    for (const ShowRow& row : kShowRows)
        EXPECT_EQ(row.format.Show(row.value), std::optional<std::string>(row.text))
            << "mode " << row.format.mode << " value " << row.value;
}

TEST(NumEditShow, AModeWithoutARuleLeavesTheTextAlone)
{
    // A mode number with no rule gives std::nullopt, so the caller keeps whatever text the field
    // already holds.
    EXPECT_EQ((NumEditFormat{3, 0, 10, 0.0, 0.0}.Show(5)), std::nullopt);
}

struct FocusLossRow
{
    NumEditFormat format;
    const char* text;
    // The value the field held before focus was lost; rows that expect no write-back compare
    // against it.
    int before;
    // Whether anything was typed; unedited rows all expect the write-back flag to be false.
    bool edited;
    // The expected value, plus whether the text is rewritten and the owner told.
    FocusLossReading after;
};

// Edited text outside the range is pulled to the nearest end: "25" ms gives 960, and "-1" gives 0.
const std::vector<FocusLossRow> kFocusLossRows{
    // Delays in ms: out-of-range text goes to the ends, the rest is truncated.
    {kDelayMs, "20", 5, true, {960, true}},
    {kDelayMs, "25", 5, true, {960, true}},
    {kDelayMs, "1e3", 5, true, {960, true}},
    {kDelayMs, "-1", 5, true, {0, true}},
    {kDelayMs, "0.5", 5, true, {24, true}},
    {kDelayMs, "0.5ms", 5, true, {24, true}},
    {kDelayMs, "abc", 5, true, {0, true}},
    {kDelayMs, "0.979", 5, true, {46, true}}, // truncation drifts the shown 47 down, as always
    {kDelayMs, "0.5", 5, false, {5, false}},
    // Distances use the focus-loss speed of sound and round.
    {kDelayCm, "100", 5, true, {139, true}},
    {kDelayCm, "800", 5, true, {960, true}},
    {kDelayCm, "-3", 5, true, {0, true}},
    {kDelayInch, "39.3696", 5, true, {139, true}},
    {kDelayInch, "1000", 5, true, {960, true}},
    // Frequencies are re-read without a notification when nothing was typed; "OFF" survives.
    {kFrequencyHz, "25000Hz", 1000, true, {20000, true}},
    {kFrequencyHz, "OFF", 1000, true, {1000, false}},
    {kFrequency, "off", 1000, true, {20, true}},
    {kFrequency, "500", 1000, false, {500, false}},
    {kFrequency, "10", 1000, true, {20, true}},
    {kFrequency, "1000.7", 5, true, {1000, true}},
    // Limiter times.
    {kTime, "0.2", 9, true, {0, true}},
    {kTime, "150", 9, true, {106, true}},
    {kTime, "0.95", 9, true, {9, true}},
    {kTime, "0.6ms", 9, true, {3, true}},
    {kTime, "12ms", 9, true, {18, true}},
    // Scaled values; the switched-off words.
    {kEqGain, "0.3", 0, true, {203, true}},
    {kEqGain, "-25", 100, true, {0, true}},
    {kEqGain, "OFF", 100, true, {0, true}},
    {kThreshold, "OFF", 0, true, {360, true}},
    {kThreshold, "-40", 100, true, {0, true}},
    {kThreshold, "-29.9dBu", 100, true, {1, true}},
    {kGain, "\xE5\x85\xB3\xE9\x97\xAD", 30, true, {0, true}},
    {kGain, "abc", 30, true, {60, true}},
    {kMasterGain, "9", 30, true, {66, true}},
    // Q as typed, without the 0.025.
    {kQ, "100", 20, true, {4, true}},
    {kQ, "0.1", 20, true, {295, true}},
    {kQ, "7.208", 20, true, {15, true}},
    {kQ, "7.2", 20, false, {20, false}},
    // Whole numbers.
    {kVolume, "50", 10, true, {50, true}},
    {kVolume, "150", 10, true, {100, true}},
    {kInteger, "-3", 10, true, {0, true}},
    {kInteger, "30.9", 10, true, {30, true}},
    {kOffsetInteger, "30", 3, true, {18, true}},
    {kOffsetInteger, "0", 3, true, {0, true}},
    {kOffsetInteger, "12", 3, true, {7, true}},
    {kBlank, "4", 3, true, {3, false}},
};

TEST(NumEditFocusLoss, EveryModeReadsClampsAndSaysWhetherToWriteBack)
{
    // Each row passes its own text, starting value and edited flag, and the whole FocusLossReading
    // is compared.
    for (const FocusLossRow& row : kFocusLossRows)
        EXPECT_EQ(row.format.ReadOnFocusLoss(row.text, row.before, row.edited), row.after)
            << "mode " << row.format.mode << " text \"" << row.text << "\"";
}

struct SilentRow
{
    NumEditFormat format;
    const char* text;
    // std::nullopt means the text is rejected and the caller's value stays.
    std::optional<int> value;
};

// Unlike focus loss, out-of-range text is mostly rejected rather than clamped: "20.5" ms gives
// nullopt, while "25" gave 960 on focus loss. "0.979" gives 47 here but 46 on focus loss.
const std::vector<SilentRow> kSilentRows{
    {kDelayMs, "0.5", 24},
    {kDelayMs, "20", 960},
    {kDelayMs, "20.5", std::nullopt},
    {kDelayMs, "-0.1", std::nullopt},
    {kDelayMs, "0.979", 47},
    {kDelayCm, "100", 139},
    {kDelayCm, "692", 960},
    {kDelayCm, "693", std::nullopt},
    {kDelayInch, "272", 958},
    {kDelayInch, "273", std::nullopt},
    {kFrequency, "19", std::nullopt},
    {kFrequencyHz, "440Hz", 440},
    {kTime, "0.6ms", 3},
    {kTime, "101", std::nullopt},
    {kTime, "100ms", 106},
    {kTime, "0.95", std::nullopt},
    {kEqGain, "0.3", 203},
    {kEqGain, "21", std::nullopt},
    {kGain, "OFF", 60},
    {kGain, "-60.0dB", 0},
    {kThreshold, "6.0dBu", 360},
    {kQ, "28.877", std::nullopt},
    {kQ, "16.052", 4},
    {kQ, "0.429", 295},
    {kQ, "7.233", 15},
    {kVolume, "101", std::nullopt},
    {kVolume, "50", 50},
    {kInteger, "99", 48},
    {kOffsetInteger, "2", 0},
    {kBlank, "1", std::nullopt},
};

TEST(NumEditSilentReading, EveryModeTakesOrRejectsTheText)
{
    for (const SilentRow& row : kSilentRows)
        EXPECT_EQ(row.format.ReadSilently(row.text), row.value)
            << "mode " << row.format.mode << " text \"" << row.text << "\"";
}

// Every value a field can hold, shown and read back silently, is the value again: the owner's
// GetValue after a focus-loss write-back must not move it. Distances are left out: a whole
// centimetre cannot tell every 1/48 ms apart. Q steps 0 to 3 are wider than any typed Q and are
// rejected on purpose.
TEST(NumEditSilentReading, EveryShownValueReadsBackToItself)
{
    // The Q format starts at step 4 and takes the default scale and offset; blank mode is left out
    // because its text is empty.
    for (const NumEditFormat& format :
         {kDelayMs, kFrequency, kTime, kFrequencyHz, kEqGain, NumEditFormat{NUMMODE_Q, 4, 295}, kVolume,
          kThreshold, kGain, kMasterGain, kInteger, kOffsetInteger})
    {
        // Dereferencing Show's result relies on every listed mode having a rule. ASSERT stops at
        // the first mismatch so that a wrong mode does not report hundreds of values.
        for (int v = format.minimum; v <= format.maximum; ++v)
            ASSERT_EQ(format.ReadSilently(*format.Show(v)), v) << "mode " << format.mode << " value " << v;
    }
}

TEST(NumEditFormatLocale, TextsAndReadingsIgnoreAGermanLocale)
{
    // The locale object lives for the whole test, so every call below runs under it.
    GermanLocale german;
    // If the German locale cannot be set, the test fails with GermanLocale::kMissing instead of
    // passing under the C locale.
    ASSERT_TRUE(german.Active()) << GermanLocale::kMissing;
    EXPECT_EQ(kEqGain.Show(203), std::optional<std::string>("0.3"));
    EXPECT_EQ(kDelayMs.Show(24), std::optional<std::string>("0.500"));
    EXPECT_EQ(kQ.Show(15), std::optional<std::string>("7.233"));
    // Plain "0.6" reads the same 3 steps as "0.6ms" in the focus-loss table, even with a
    // comma-decimal locale in force.
    EXPECT_EQ(kTime.ReadOnFocusLoss("0.6", 0, true), (FocusLossReading{3, true}));
    EXPECT_EQ(kEqGain.ReadSilently("0.3"), 203);
    // A comma is where the number ends, as in the C locale.
    EXPECT_EQ(kEqGain.ReadSilently("0,3"), 200);
}

} // namespace
