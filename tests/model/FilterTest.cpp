/*
 * Tests CFilter, a filter band model, through its public setters and getters. They cover how gain
 * and bandwidth steps become decibels, octaves, device codes and texts; how bypass and the
 * temporary mute interact; and how a frequency change is handed to the device step by step while
 * the band's change stamp stays set. The global g_ChangeStamp decides whether an edit marks the
 * band for sending, and g_Language switches texts between English and Chinese. Further tests check
 * that ResponseHold defers the curve computation, where graph handles and the outline are placed,
 * and that extreme input still ends stepping without NaN in the response.
 */
#include "Filter.h"
#include "DataDefine.h"
#include "GermanLocale.h"
#include "ModelState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Each test states whether a device is ready (g_ChangeStamp 1) or not (0).
class FilterTest : public ::testing::Test
{
protected:
    // Each test starts from ResetModelState with a ready device; a test that needs no device sets
    // g_ChangeStamp to 0 itself.
    void SetUp() override
    {
        ResetModelState();
        g_ChangeStamp = 1;
    }
    void TearDown() override { ResetModelState(); }
};

using Step = std::pair<int, int>; // sent frequency, stamp

// Stands in for the transfer side. While the band is marked (stamp not 0), it advances the sent
// frequency once and records the sent frequency and stamp, so the last entry normally has stamp 0.
// A band that is already clear gives an empty vector, and the limit ends the loop if a band never
// clears.
std::vector<Step> StepUntilClear(CFilter& f, int limit = 40)
{
    std::vector<Step> steps;
    // Because of the short-circuit, limit is only counted down while the band is still marked.
    while (f.GetStamp() != 0 && limit-- > 0)
    {
        f.StepSentFrequency(0);
        steps.emplace_back(f.GetSentFrequency(), f.GetStamp());
    }
    return steps;
}
} // namespace

// ---- Defaults and device codes -------------------------------------------------------------------

TEST_F(FilterTest, ConstructorDefaults)
{
    CFilter f;
    EXPECT_EQ(f.GetType(), kPeaking);
    EXPECT_EQ(f.GetFrequency(), 1000);
    // A new band has sent 20 Hz while its own frequency is 1000 Hz, and stamp 0 means it has
    // nothing pending.
    EXPECT_EQ(f.GetSentFrequency(), 20);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_FALSE(f.IsMuted());
    EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.2);
    EXPECT_EQ(f.GetFamily(), kButterworth);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_EQ(f.GetStamp(), 0);
    // Code 200 is the 0 dB step, which is why a new band is also bypassed.
    EXPECT_EQ(f.GetGainCode(), 200);
}

TEST_F(FilterTest, AHeldResponseIsComputedOnceWhenTheLastHoldEnds)
{
    CFilter f;
    // Counts are compared with start because the constructor may already have computed curves.
    const std::uint64_t start = f.GetResponseCount();
    f.SetGainStep(260);
    EXPECT_EQ(f.GetResponseCount(), start + 1) << "without a hold every edit computes the curve";
    {
        const ResponseHold outer(f);
        {
            // Holds nest: edits inside them compute nothing until the outermost hold ends, so four
            // edits here cost one computation.
            const ResponseHold inner(f);
            f.SetGraphRect({0, 0, 700, 330});
            f.SetGainStep(300);
            f.SetBandwidthStep(40);
            f.SetFrequency(2000, 0);
        }
        EXPECT_EQ(f.GetResponseCount(), start + 1) << "the outer hold still holds";
    }
    EXPECT_EQ(f.GetResponseCount(), start + 2);
    const auto held = f.GetResponse();
    // Recomputing by hand must give the same curve, which shows that the deferred computation used
    // the final values.
    f.UpdateResponse();
    EXPECT_EQ(held, f.GetResponse()) << "the curve of the final values";
    {
        const ResponseHold unchanged(f);
    }
    // The third computation is the explicit UpdateResponse above; the empty hold adds none.
    EXPECT_EQ(f.GetResponseCount(), start + 3) << "a hold without an edit computes nothing";
}

TEST_F(FilterTest, GainStepsAndCodes)
{
    const struct
    {
        int step;
        double gain;
        int code;
        bool bypassed;
        const char* text;
    } cases[] = {
        {200, 0.0, 200, true, "0.0dB"},    {260, 6.0, 260, false, "6.0dB"},   {0, -20.0, 0, false, "-20.0dB"},
        {400, 20.0, 400, false, "20.0dB"}, {199, -0.1, 199, false, "-0.1dB"}, {201, 0.1, 201, false, "0.1dB"},
        {137, -6.3, 137, false, "-6.3dB"},
    };
    // Gain is (step − 200) / 10 dB, so step 137 gives −6.3 dB. The code equals the step, and the
    // band counts as bypassed only at step 200.
    for (const auto& c : cases)
    {
        CFilter f;
        f.SetGainStep(c.step);
        EXPECT_NEAR(f.GetGain(), c.gain, 1e-9) << c.step;
        EXPECT_EQ(f.GetGainCode(), c.code) << c.step;
        EXPECT_EQ(f.IsBypassed() != 0, c.bypassed) << c.step;
        EXPECT_EQ(f.GetGainText(), c.text) << c.step;
        // With a ready device, every gain edit marks the band, including the edit to 0 dB.
        EXPECT_EQ(f.GetStamp(), 1) << c.step;
    }
}

TEST_F(FilterTest, ZeroDecibelBandStaysBypassed)
{
    CFilter f;
    f.SetFrequency(1000, 0);
    f.SetGainStep(200);
    // One step clears the band, so the SetBypass below starts with nothing pending.
    ASSERT_EQ(StepUntilClear(f).size(), 1u);
    // At 0 dB, leaving bypass is refused: the band stays bypassed and is not marked again.
    f.SetBypass(0);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetStamp(), 0) << "nothing changed, nothing to send";
    EXPECT_EQ(f.GetGainCode(), 200);
    EXPECT_EQ(f.GetGainText(), "0.0dB");
}

TEST_F(FilterTest, BypassAndMuteRules)
{
    CFilter f;
    f.SetFrequency(1000, 0);
    f.SetGainStep(260);
    f.SetBypass(1);
    EXPECT_TRUE(f.IsBypassed());
    // While bypassed, code and text report 0 dB, but the band keeps its gain: leaving bypass
    // brings code 260 back.
    EXPECT_EQ(f.GetGainCode(), 200);
    EXPECT_EQ(f.GetGainText(), "0.0dB");
    f.SetBypass(0);
    EXPECT_FALSE(f.IsOff());
    EXPECT_EQ(f.GetGainCode(), 260);

    // The temporary mute silences a band and gives it back; it never marks it for sending.
    StepUntilClear(f);
    // The stamp was cleared just before, so the check at the end shows that neither mute call
    // marked the band.
    f.SetTempMute(1);
    EXPECT_TRUE(f.IsOff());
    EXPECT_EQ(f.GetGainCode(), 200);
    // While muted, the whole response is flat 0 dB.
    for (double v : f.GetResponse())
        ASSERT_EQ(v, 0.0);
    f.SetTempMute(0);
    EXPECT_FALSE(f.IsOff());
    EXPECT_NEAR(f.GetResponse()[kFreqIndex1000Hz], 6.0, 0.01);
    EXPECT_EQ(f.GetStamp(), 0);

    // A muted band: SetBypass clears the mute first; at 0 dB nothing else happens.
    CFilter z;
    z.SetGainStep(200);
    z.SetTempMute(1);
    // SetBypass(0) clears the mute, but the band is still at 0 dB, so it stays bypassed.
    z.SetBypass(0);
    EXPECT_FALSE(z.IsMuted());
    EXPECT_TRUE(z.IsBypassed());
}

TEST_F(FilterTest, BandwidthSteps)
{
    const struct
    {
        int step;
        double octaves;
        int readBack;
        const char* text;
        const char* q;
    } cases[] = {
        {0, 0.09, 4, "0.09Oct", "16.03"},    {2, 0.09, 4, "0.09Oct", "16.03"},
        {4, 0.09, 4, "0.09Oct", "16.03"},    {5, 0.10, 5, "0.10Oct", "14.42"},
        {14, 0.19, 14, "0.19Oct", "7.588"},  {100, 1.05, 100, "1.05Oct", "1.344"},
        {295, 3.0, 295, "3.00Oct", "0.404"},
    };
    // Octaves are (step + 5) / 100, with steps below 4 raised to 4 (0.09 octave). Q matches
    // sqrt(2^N) / (2^N − 1): for step 100, N = 1.05 gives 1.4389 / 1.0705 ≈ 1.344.
    for (const auto& c : cases)
    {
        CFilter f;
        f.SetBandwidthStep(c.step);
        EXPECT_NEAR(f.GetBandwidth(), c.octaves, 1e-12) << c.step;
        EXPECT_EQ(f.GetBandwidthStep(), c.readBack) << c.step;
        EXPECT_EQ(f.GetBandwidthText(), c.text) << c.step;
        EXPECT_EQ(f.GetQText(), c.q) << c.step;
    }
}

// ---- Sending one octave per frame ----------------------------------------------------------------

TEST_F(FilterTest, UpwardMoveIsSentOneOctavePerTurn)
{
    CFilter f;
    f.SetFrequency(20, 0);
    f.SetFrequency(20000, 1);
    EXPECT_EQ(f.GetFrequency(), 20000);
    EXPECT_EQ(f.GetSentFrequency(), 20);
    EXPECT_EQ(f.GetStamp(), 1);
    // Each step doubles the sent frequency. 10240 doubled would pass 20000, so the step sends the
    // target with the stamp still 1, and only the next step clears it.
    const std::vector<Step> expected = {{40, 1},   {80, 1},   {160, 1},   {320, 1},   {640, 1},  {1280, 1},
                                        {2560, 1}, {5120, 1}, {10240, 1}, {20000, 1}, {20000, 0}};
    EXPECT_EQ(StepUntilClear(f), expected);
}

TEST_F(FilterTest, StepSequences)
{
    const struct
    {
        const char* what;
        int sent;
        int target;
        int bandHandles;
        std::vector<Step> steps;
    } cases[] = {
        {"1000 to 5000", 1000, 5000, 1, {{2000, 1}, {4000, 1}, {5000, 1}, {5000, 0}}},
        {"crossover 500 to 3000", 500, 3000, 0, {{1000, 1}, {2000, 1}, {3000, 1}, {3000, 0}}},
        {"exactly one octave up", 1000, 2000, 1, {{2000, 1}, {2000, 0}}},
        {"just under an octave is sent at once", 1000, 1999, 1, {{1999, 0}}},
        {"from a sent frequency of 0, as from 20 Hz", 0, 100, 1, {{40, 1}, {80, 1}, {100, 1}, {100, 0}}},
    };
    // The expected steps fit this rule: a step sends min(2 × sent, target) with the stamp kept,
    // and a step at the target clears. From 1000 to 5000 that gives 2000, 4000, 5000, then clear.
    // A target below twice the sent value is sent when it is set, so 1999 only needs the clearing
    // step. A sent value of 0 doubles to 40, as if it were 20 Hz.
    for (const auto& c : cases)
    {
        CFilter f;
        // Crossover bands (band handles 0) step the same way.
        f.SetBandHandles(c.bandHandles);
        f.SetFrequency(c.sent, 0);
        f.SetSentFrequency(c.sent);
        f.SetFrequency(c.target, 1);
        EXPECT_EQ(StepUntilClear(f), c.steps) << c.what;
    }
}

TEST_F(FilterTest, DownwardMovesAndSmallMovesAreSentAtOnce)
{
    // 3999, 100 and 20 lie below 4000, and 7000 lies within one octave above it, so each is sent
    // when set; the stamp still stays 1 until a step clears it.
    for (int to : {3999, 100, 20, 7000})
    {
        CFilter f;
        f.SetFrequency(4000, 0);
        f.SetFrequency(to, 1);
        EXPECT_EQ(f.GetSentFrequency(), to) << to;
        EXPECT_EQ(f.GetStamp(), 1) << to;
    }
}

TEST_F(FilterTest, SentFrequencyAboveTargetHalvesTowardsIt)
{
    // A sent frequency far above the target (set from the device side) comes down by halves.
    CFilter f;
    f.SetFrequency(1000, 0);
    f.SetSentFrequency(16000);
    f.SetGainStep(210);
    // Halving stops at the target: 16000, 8000, 4000, 2000, then 1000 is sent with the stamp still
    // 1, and the next step clears.
    const std::vector<Step> expected = {{8000, 1}, {4000, 1}, {2000, 1}, {1000, 1}, {1000, 0}};
    EXPECT_EQ(StepUntilClear(f), expected);
}

TEST_F(FilterTest, WithoutADeviceNothingIsMarkedAndTheSentFrequencyFollows)
{
    g_ChangeStamp = 0;
    for (int bandHandles : {1, 0})
    {
        CFilter f;
        f.SetBandHandles(bandHandles);
        // Band handles 1 is tested as a peaking band and 0 as a high-pass crossover.
        f.SetType(bandHandles ? kPeaking : kHighPass);
        f.SetFrequency(20, 0);
        f.SetFrequency(16000, 1);
        EXPECT_EQ(f.GetFrequency(), 16000);
        // With no device, the sent frequency takes the target at once for both kinds of band,
        // since nothing is stepped.
        EXPECT_EQ(f.GetSentFrequency(), 16000) << "band handles " << bandHandles;
        EXPECT_EQ(f.GetStamp(), 0);
    }
    // An edit while no device is ready also cancels a pending change of the band.
    g_ChangeStamp = 1;
    CFilter f;
    f.SetGainStep(250);
    ASSERT_EQ(f.GetStamp(), 1);
    g_ChangeStamp = 0;
    f.SetGainStep(260);
    EXPECT_EQ(f.GetStamp(), 0);
}

TEST_F(FilterTest, SetTypeLowPassStartsTheDeviceAt20kHz)
{
    CFilter f;
    f.SetFrequency(500, 0);
    f.SetType(kLowPass);
    // Turning a band into a low pass sets the sent frequency to 20000 and marks the band, whatever
    // its frequency is.
    EXPECT_EQ(f.GetSentFrequency(), 20000);
    EXPECT_EQ(f.GetStamp(), 1);
}

TEST_F(FilterTest, ResetAndCopyDoNotMarkForSending)
{
    CFilter f;
    f.SetGainStep(300);
    StepUntilClear(f);
    // Reset(630) gives a default band at 630 Hz: bandwidth step 14 (0.19 octave), bypassed, 0 dB,
    // sent frequency equal to the frequency, and no stamp.
    f.Reset(630);
    EXPECT_EQ(f.GetFrequency(), 630);
    EXPECT_EQ(f.GetSentFrequency(), 630);
    EXPECT_EQ(f.GetBandwidthStep(), 14);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_EQ(f.GetStamp(), 0);

    CFilter source;
    source.SetType(kHighShelf);
    source.SetFrequency(20, 0);
    source.SetFrequency(8000, 1);
    source.SetGainStep(150);
    source.SetBandwidthStep(40);
    source.SetSlope(1, 1);
    source.SetFamily(kBessel, 1);
    CFilter copy;
    // The copy takes every setting and the response, and its sent frequency equals the frequency.
    // It is not marked, even though source still is.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetType(), kHighShelf);
    EXPECT_EQ(copy.GetFrequency(), 8000);
    EXPECT_EQ(copy.GetSentFrequency(), 8000);
    EXPECT_EQ(copy.GetGainCode(), 150);
    EXPECT_EQ(copy.GetBandwidthStep(), 40);
    EXPECT_EQ(copy.GetSlope(), 1);
    EXPECT_EQ(copy.GetFamily(), kBessel);
    EXPECT_EQ(copy.GetStamp(), 0);
    EXPECT_EQ(copy.GetResponse(), source.GetResponse());
}

TEST_F(FilterTest, SlopeAndFamilyStampOnlyWhenAsked)
{
    CFilter f;
    f.SetType(kHighPass);
    StepUntilClear(f);
    // The second argument decides whether the edit marks the band; with 0, the values change
    // silently.
    f.SetSlope(3, 0);
    f.SetFamily(kLinkwitzRiley, 0);
    EXPECT_EQ(f.GetStamp(), 0);
    f.SetSlope(4, 1);
    EXPECT_EQ(f.GetStamp(), 1);
}

// An edit made while the transfer thread sends the band must never be lost: when the user-interface
// thread stops, the value last packed must be the band's value, or the band must still be marked.
TEST_F(FilterTest, EditDuringSendingIsNeverLost)
{
    for (int round = 0; round < 20; ++round)
    {
        CFilter f;
        f.SetFrequency(1000, 0);
        // editing is true while this thread is still making edits; the transfer thread runs until
        // editing is false and the band is clear.
        std::atomic<bool> editing{true};
        std::atomic<int> lastPacked{-1};
        std::thread transfer(
            [&]
            {
                for (;;)
                {
                    // The flag is read before the stamp. If it already shows false and the stamp
                    // then reads 0, every edit finished before that read, so stopping cannot miss
                    // a mark.
                    const bool stillEditing = editing.load();
                    if (f.GetStamp() != 0)
                    {
                        f.StepSentFrequency(0);
                        // Gain code and sent frequency are packed into one int so that a single
                        // atomic store shows both. For example, code 260 at 1000 Hz gives
                        // 26001000; the largest value, 350 × 100000 + 19019, fits in an int.
                        lastPacked = f.GetGainCode() * 100000 + f.GetSentFrequency();
                    }
                    else if (!stillEditing)
                    {
                        return;
                    }
                }
            });
        for (int i = 0; i < 2000; ++i)
        {
            // Gain steps run from 201 to 350 and change on every pass, so each edit is a real
            // change on a band that is never bypassed.
            f.SetGainStep(201 + (i % 150));
            if (i % 7 == 0)
                f.SetFrequency(20 + (i * 37) % 19000, 1);
        }
        editing = false;
        transfer.join();
        EXPECT_EQ(f.GetStamp(), 0);
        // Matching the final frequency proves that stepping reached the target after the last
        // edit, not only the gain.
        EXPECT_EQ(lastPacked.load(), f.GetGainCode() * 100000 + f.GetFrequency()) << "round " << round;
    }
}

// ---- Texts ---------------------------------------------------------------------------------------

TEST_F(FilterTest, FamilySlopeAndTypeTexts)
{
    CFilter f;
    const char* en[] = {"Link_Ril", "Bessel", "Butter_W"};
    const char* zh[] = {"宁克", "贝塞尔", "巴特沃斯"};
    for (int family = 0; family < 3; ++family)
    {
        f.SetFamily(family, 0);
        g_Language = 0;
        EXPECT_EQ(f.GetFamilyText(), en[family]);
        g_Language = 1;
        EXPECT_EQ(f.GetFamilyText(), zh[family]);
    }
    // Family codes past 2 have no text.
    f.SetFamily(3, 0);
    EXPECT_EQ(f.GetFamilyText(), "");
    g_Language = 0;

    const char* slopes[] = {"6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                            "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};
    for (int code = 0; code <= 8; ++code)
    {
        f.SetSlope(code, 0);
        EXPECT_EQ(f.GetSlopeText(), slopes[code]);
    }
    // Slope code 9 is past "OFF" and has no text.
    f.SetSlope(9, 0);
    EXPECT_EQ(f.GetSlopeText(), "");
    // With slope set 1, only codes 1 and 2 have texts.
    f.SetSlopeSet(1);
    const char* set1[] = {"", "12dB/Oct", "24dB/Oct", ""};
    for (int code = 0; code < 4; ++code)
    {
        f.SetSlope(code, 0);
        EXPECT_EQ(f.GetSlopeText(), set1[code]) << code;
    }
    // Shelf slope texts exist only for codes 0 and 1.
    f.SetSlope(0, 0);
    EXPECT_EQ(f.GetShelfSlopeText(), "6dB/Oct");
    f.SetSlope(1, 0);
    EXPECT_EQ(f.GetShelfSlopeText(), "12dB/Oct");
    f.SetSlope(2, 0);
    EXPECT_EQ(f.GetShelfSlopeText(), "");

    const struct
    {
        int type;
        int geq;
        const char* en;
        const char* zh;
    } types[] = {{0, 0, "PEQ", "参量均衡"},
                 {0, 1, "GEQ", "图示均衡"},
                 {1, 0, "Lo_Shf", "低架"},
                 {2, 0, "Hi_Shf", "高架"},
                 {3, 0, "", ""},
                 {4, 0, "", ""},
                 {9, 0, "", ""}};
    for (const auto& t : types)
    {
        CFilter band;
        band.SetType(t.type);
        // Type 0 reads as GEQ when the GEQ flag is set. Types 3, 4 and 9 have no type text.
        band.SetGeq(t.geq);
        g_Language = 0;
        EXPECT_EQ(band.GetTypeText(), t.en) << t.type;
        g_Language = 1;
        EXPECT_EQ(band.GetTypeText(), t.zh) << t.type;
    }
}

TEST_F(FilterTest, GraphLabels)
{
    CFilter peak;
    peak.SetFrequency(1000, 0);
    peak.SetGainStep(230);
    peak.SetBandwidthStep(15);
    // The label shows Q + 0.025: 7.208 + 0.025 = 7.233.
    EXPECT_EQ(peak.GetGraphLabel(), "G:3.0-F:1000-Q:7.233");
    EXPECT_EQ(peak.GetQText(), "7.208") << "the Q text does not add the 0.025";
    peak.SetBandwidthStep(0);
    // 16.03 + 0.025 = 16.055 is shown as 16.05.
    EXPECT_EQ(peak.GetGraphLabel(), "G:3.0-F:1000-Q:16.05") << "Q above 10 keeps two decimals";
    peak.SetBypass(1);
    // A bypassed band shows G:0.0 in its label.
    EXPECT_EQ(peak.GetGraphLabel(), "G:0.0-F:1000-Q:16.05");

    CFilter low;
    low.SetType(kLowShelf);
    low.SetFrequency(120, 0);
    low.SetSlope(1, 0);
    low.SetGainStep(150);
    // Step 150 is −5.0 dB; the low-shelf label writes "G-5.0" without a colon.
    EXPECT_EQ(low.GetGraphLabel(), "Lo 120-12dB/Oct G-5.0");

    CFilter high;
    high.SetType(kHighShelf);
    high.SetFrequency(8000, 0);
    high.SetSlope(0, 0);
    high.SetGainStep(245);
    EXPECT_EQ(high.GetGraphLabel(), "Hi F:8000-6dB/Oct G:4.5");

    CFilter hp;
    hp.SetBandHandles(0);
    hp.SetType(kHighPass);
    hp.SetFrequency(80, 0);
    // A crossover band's label shows only its frequency.
    EXPECT_EQ(hp.GetGraphLabel(), "F:80");
    EXPECT_EQ(hp.GetFreqText(), "80Hz");
}

TEST_F(FilterTest, TextsIgnoreTheUserLocale)
{
    // German uses a comma as decimal separator, but these texts must keep a point whatever the
    // user's locale.
    GermanLocale german;
    ASSERT_TRUE(german.Active()) << GermanLocale::kMissing;
    CFilter f;
    f.SetGainStep(263);
    f.SetBandwidthStep(14);
    EXPECT_EQ(f.GetGainText(), "6.3dB");
    EXPECT_EQ(f.GetBandwidthText(), "0.19Oct");
    EXPECT_EQ(f.GetQText(), "7.588");
    // 7.588 + 0.025 = 7.613, as in GraphLabels.
    EXPECT_EQ(f.GetGraphLabel(), "G:6.3-F:1000-Q:7.613");
}

// ---- Handle geometry -----------------------------------------------------------------------------

TEST_F(FilterTest, BandHandlePlacement)
{
    const GraphRect plot{0, 0, 600, 400};
    const struct
    {
        const char* what;
        int hz;
        int gainStep;
        int index;
        GraphRect handle;
    } cases[] = {
        // x = FreqToStep(1000, 600) - 8 = 331; y = GainToStep(0, 400) - 8 = 192; plus (35, 10).
        {"1 kHz at 0 dB", 1000, 200, 17, {366, 202, 382, 218}},
        {"+20 dB sits on the top edge", 1000, 400, 17, {366, 10, 382, 26}},
        {"-20 dB sits on the bottom edge", 1000, 0, 17, {366, 394, 382, 410}},
        {"20 Hz with index 9 or more starts at the plot's edge", 20, 260, 9, {35, 142, 51, 158}},
        {"20 Hz with a low index reaches 8 px left of it", 20, 260, 0, {27, 142, 43, 158}},
        {"20 kHz stops at the right edge", 20000, 260, 30, {619, 142, 635, 158}},
    };
    // The point handle is 16 × 16 px, and the plot lies at (35, 10) in graph coordinates. At +20
    // dB and −20 dB the handle's top or bottom edge sits on the edge of the plot area.
    for (const auto& c : cases)
    {
        CFilter f;
        f.SetIndex(c.index);
        f.SetGraphRect(plot);
        f.SetFrequency(c.hz, 0);
        f.SetGainStep(c.gainStep);
        EXPECT_EQ(f.GetPointHandle(), c.handle) << c.what;
    }
}

TEST_F(FilterTest, BandwidthHandlesSitAboveOrBelowTheMarker)
{
    CFilter f;
    f.SetIndex(17);
    f.SetGraphRect({0, 0, 600, 400});
    f.SetFrequency(1000, 0);
    // Step 95 gives (95 + 5) / 100 = 1.0 octave.
    f.SetBandwidthStep(95); // 1.0 octave: edges at 500 and 2000 Hz
    f.SetGainStep(260);
    const GraphRect& point = f.GetPointHandle();
    const int centreY = (point.top + point.bottom) / 2;
    // xr = FreqToStep(2000) + 45 = 445, xl = FreqToStep(500) + 25 = 304.
    EXPECT_EQ(f.GetRightHandle(), (GraphRect{439, centreY + 10 - 6, 452, centreY + 10 + 6}));
    EXPECT_EQ(f.GetLeftHandle(), (GraphRect{297, centreY + 10 - 6, 310, centreY + 10 + 6}));
    f.SetGainStep(140);
    const int lowCentre = (f.GetPointHandle().top + f.GetPointHandle().bottom) / 2;
    // Step 140 is −6 dB, so the handles move to 10 px above the centre.
    EXPECT_EQ(f.GetRightHandle().top, lowCentre - 10 - 6) << "below 0 dB the handles go above";
}

TEST_F(FilterTest, CrossoverMarkersSitAtTheirLevels)
{
    for (int type : {kHighPass, kLowPass})
    {
        for (int slope : {0, 3, 7})
        {
            CFilter f;
            f.SetBandHandles(0);
            f.SetType(type);
            f.SetSlope(slope, 0);
            f.SetGraphRect({0, 0, 600, 400});
            f.SetFrequency(1000, 0);
            // The marker level does not depend on slope: high pass sits at −12 dB and low pass at
            // −15 dB.
            const int level = type == kHighPass ? GainToStep(-12.0, 400) : GainToStep(-15.0, 400);
            EXPECT_EQ(f.GetPointHandle(), (GraphRect{366, level + 10, 382, level + 26}))
                << type << "/" << slope;
        }
    }
    CFilter lp;
    lp.SetBandHandles(0);
    lp.SetType(kLowPass);
    lp.SetGraphRect({0, 0, 600, 400});
    lp.SetFrequency(20000, 0);
    EXPECT_EQ(lp.GetPointHandle().right, 600 + 8 + kPlotLeft) << "the marker may pass the plot by 8 px";
}

TEST_F(FilterTest, OutlineFollowsTheResponse)
{
    CFilter f;
    f.SetGraphRect({0, 0, 600, 400});
    f.SetFrequency(1000, 0);
    f.SetGainStep(300); // +10 dB
    const auto& outline = f.GetOutline();
    // The outline starts and ends at the 0 dB level (y 200 plus the 10 px offset) at the plot's
    // left and right edges. Response point i is outline point i + 1.
    EXPECT_EQ(outline.front(), (GraphPoint{35, 210}));
    EXPECT_EQ(outline.back(), (GraphPoint{635, 210}));
    EXPECT_EQ(outline[1 + kFreqIndex1000Hz].x, FreqToStep(1000, 600) + 35);
    EXPECT_EQ(outline[1 + kFreqIndex1000Hz].y, GainToStep(f.GetResponse()[kFreqIndex1000Hz], 400) + 10);
    // +10 dB maps to y 100 in the plot, plus the 10 px offset.
    EXPECT_EQ(outline[1 + kFreqIndex1000Hz].y, 110);
}

// ---- Values from outside -------------------------------------------------------------------------

TEST_F(FilterTest, ExtremeValuesGiveDefinedResults)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (int type : {0, 1, 2, 3, 4, 5, -1})
    {
        for (int hz : {0, -1, kMin, kMax, 1, 48000})
        {
            CFilter f;
            // Only types 0 to 2 get band handles here; types 3 and up, and −1, are treated as
            // crossovers.
            f.SetBandHandles(type >= 3 ? 0 : 1);
            f.SetType(type);
            f.SetGraphRect({0, 0, 600, 400});
            f.SetGainStep(300);
            // The sent frequency starts at INT_MIN so that stepping starts as far as possible from
            // any target.
            f.SetSentFrequency(kMin);
            f.SetFrequency(hz, 1);
            StepUntilClear(f, 100);
            EXPECT_EQ(f.GetStamp(), 0) << "stepping ends for " << hz;
            // Stepping must reach even 0, negative and INT_MAX targets within 100 steps, with no
            // overflow keeping it from ending.
            EXPECT_EQ(f.GetSentFrequency(), hz);
            // Known types have a label, unknown ones none; no response point is NaN.
            EXPECT_EQ(f.GetGraphLabel().empty(), type < 0 || type > 4) << type;
            for (double v : f.GetResponse())
                ASSERT_FALSE(std::isnan(v)) << "type " << type << " at " << hz << " Hz";
        }
    }
    CFilter f;
    // One band takes gain and bandwidth steps far outside 0 to 400; the Q text must still be
    // built.
    for (int step : {kMin, -1, 401, kMax})
    {
        f.SetGainStep(step);
        f.SetBandwidthStep(step);
        EXPECT_FALSE(f.GetQText().empty());
    }
}
