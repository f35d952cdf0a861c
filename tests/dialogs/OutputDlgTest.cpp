// The output editor against the simulated amplifier: every edit of the panel, what it does to the
// model, the exact frames the amplifier receives, and what the panel and the graph show.

#include "OutputDlgFixture.h"

#include "ArtLibrary.h"
#include "ChannelLinks.h"
#include "ControlId.h"
#include "FontStatic.h"
#include "ParameterTable.h"
#include "PostUserMessage.h"
#include "Tables.h"

#include <QComboBox>

#include <cmath>
#include <functional>
#include <map>

namespace
{
using namespace outputtest;

// ---- The edit table -----------------------------------------------------------------------------

struct ExpectedFrame
{
    // The frame's code as the cases below use it: the band's index for a band frame (kBand, 4, for
    // band 5), 31 for the basic slot, 32 for the crossover and 36 for the limiter slot.
    int code = 0;
    Bytes payload;
    // Zero-based output channel; every case in kEdits leaves it at 0, CH1, and the test compares
    // it with each write's channel.
    int channel = 0;
};

// One row of kEdits: a user action on the connected panel, the checks on model and panel that
// follow it, the exact device writes it must cause, and two flags the test compares after the
// writes.
struct EditCase
{
    const char* name;
    std::function<void(OutputDlgFixture&)> edit;
    // The model after the edit, and what the panel shows.
    std::function<void(OutputDlgFixture&)> check;
    // The writes the device receives for it (frames' own payload builders: the expected device
    // bytes are written out here, not taken from the program's packing).
    std::function<std::vector<ExpectedFrame>(OutputDlgFixture&)> frames;
    // Compared with whether the model's curve differs from the one taken before the edit; cases
    // that leave the curve as it was, such as a one-hertz step, a limiter change or a declined
    // dialog, set it false.
    bool curveChanges = true;
    // Name of a view method the edit must reach exactly once, counted after view.calls was
    // cleared; null skips that check.
    const char* viewCall = nullptr;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes, which hold
// std::function members.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs each kEdits row as its own test, named by the row's name.
class PanelEdit : public OutputDlgFixture, public testing::WithParamInterface<EditCase>
{
};

// CH1's limiter slot as the device holds it with these values; bytes 292 to 295 stay.
Bytes LimiterBytes(const Bytes& record, int threshold, int attack, int release)
{
    // Starts from the device's own eight-byte slot at 288..295 and overwrites only the first four
    // bytes; PutWord stores the threshold low byte first, so 250 becomes 0xFA then 0x00.
    Bytes b(record.begin() + 288, record.begin() + 296);
    PutWord(&b[0], threshold);
    b[2] = static_cast<std::uint8_t>(attack);
    b[3] = static_cast<std::uint8_t>(release);
    return b;
}

// CH1's basic slot: mute, phase, gain, delay, mode, trim.
Bytes BasicBytes(const Bytes& record, int gain, int eqMode)
{
    // The eight bytes at 248..255; the gain word sits at slot offset 2 (record 250) and the mode
    // at offset 6 (record 254), where WriteDeviceImage and the preset file test put them. Offset 0
    // is the mute byte ExpectResend reads.
    Bytes b(record.begin() + 248, record.begin() + 256);
    PutWord(&b[2], gain);
    b[6] = static_cast<std::uint8_t>(eqMode);
    return b;
}

std::string Text(const QWidget* field)
{
    // Every caller passes one of the panel's CNumEdit fields, which convert to QLineEdit, so the
    // cast reads the field's text.
    return static_cast<const QLineEdit*>(field)->text().toStdString();
}

// The Q a bandwidth step shows, without the field's own 0.025.
double QOfStep(int step)
{
    // Steps up to 3 all share 0.09 octaves; from 4 on each step adds 0.01 octave to 0.05. Step 30
    // gives 0.35 octave, step 295 gives 3.0 octaves.
    const double octaves = step <= 3 ? 0.09 : step * 0.01 + 0.05;
    // r is the ratio of the band's upper to lower edge: 2^3.0 = 8 for step 295.
    const double r = std::pow(2.0, octaves);
    // Q = sqrt(r) / (r - 1): step 295 gives 2.828 / 7 ≈ 0.404, which the Q field shows as 0.429
    // once its 0.025 is added; step 30 gives about 4.11.
    return std::sqrt(r) / (r - 1.0);
}

// Every row starts from the device preset written by Connect: CH1 band 5 at 1000 Hz, gain code 260
// (+6.0 dB, word 660, since code 200 is 0 dB and each code is a tenth of a dB), step 30, crossover
// 80/8000 Hz, limiter 250/20/2, output gain 50.
const std::vector<EditCase> kEdits{
    {"BandFrequencyTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->FreqEdit(kBand), "1200"); },
     [](OutputDlgFixture& t)
     {
         // Typed 1200 lies inside 20..20000, so the model takes it unchanged.
         EXPECT_EQ(t.Band(0, kBand).GetFrequency(), 1200);
         EXPECT_EQ(Text(t.panel->FreqEdit(kBand)), "1200");
         // Enter in a band field moves the focus to the next band's frequency field, kFreqEditBase
         // + 5.
         EXPECT_EQ(t.FocusId(), COutputDlg::kFreqEditBase + kBand + 1);
         // Editing a band marks its number label red and makes its field the active one.
         EXPECT_EQ(t.panel->HighlightedLabel(), t.panel->BandLabel(kBand));
         EXPECT_EQ(t.panel->BandLabel(kBand)->TextColor(), QColor(255, 0, 0));
         EXPECT_EQ(t.panel->ActiveEdit(), t.panel->FreqEdit(kBand));
     },
     [](OutputDlgFixture&) {
         // Only the frequency word changes; the gain word 660 and step 30 go out as the device had
         // them.
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1200, 660, 30)}};
     }},
    {"BandFrequencySpinStepsOneHertz",
     [](OutputDlgFixture& t) { t.KeyInto(t.panel->FreqEdit(kBand), Qt::Key_Up); },
     [](OutputDlgFixture& t)
     {
         // Up in the frequency field steps by one hertz, 1000 to 1001.
         EXPECT_EQ(t.Band(0, kBand).GetFrequency(), 1001);
         EXPECT_EQ(Text(t.panel->FreqEdit(kBand)), "1001");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1001, 660, 30)}};
     },
     false}, // one hertz moves no pixel of the curve
    {"BandQSpin", [](OutputDlgFixture& t) { t.KeyInto(t.panel->QEdit(kBand), Qt::Key_Up); },
     [](OutputDlgFixture& t)
     {
         // Up in the Q field moves one bandwidth step, 30 to 31, and makes the Q field active.
         EXPECT_EQ(t.Band(0, kBand).GetBandwidthStep(), 31);
         EXPECT_EQ(t.panel->ActiveEdit(), t.panel->QEdit(kBand));
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 660, 31)}};
     }},
    {"BandQTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->QEdit(kBand), "4"); },
     [](OutputDlgFixture& t)
     {
         // The step chosen for a typed Q is not pinned here: the test reads it back and checks
         // that its Q lies within 0.1 of 4 and that the spin shows the same step.
         const int step = t.Band(0, kBand).GetBandwidthStep();
         EXPECT_NEAR(QOfStep(step), 4.0, 0.1) << step;
         EXPECT_EQ(t.panel->QSpin(kBand)->GetPos(), step);
     },
     [](OutputDlgFixture& t) {
         // Built from the model's step after the edit, so the expected bytes follow whatever step
         // the field picked.
         return std::vector<ExpectedFrame>{
             {kBand, BandBytes(1000, 660, t.Band(0, kBand).GetBandwidthStep())}};
     }},
    {"BandGainTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->GainEdit(kBand), "6.5"); },
     [](OutputDlgFixture& t)
     {
         // 6.5 dB is 65 tenths above code 200, so code 265; the slider takes the same code and the
         // band stays on.
         EXPECT_EQ(t.Band(0, kBand).GetGainCode(), 265);
         EXPECT_EQ(t.panel->Slider(kBand)->GetValue(), 265);
         EXPECT_EQ(t.panel->BypassButton(kBand)->GetState(), 0);
         EXPECT_EQ(Text(t.panel->GainEdit(kBand)), "6.5");
     },
     [](OutputDlgFixture&) {
         // Gain word 665 = code 265 + 400.
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 665, 30)}};
     }},
    {"BandGainTypedZeroBypasses", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->GainEdit(kBand), "0"); },
     [](OutputDlgFixture& t)
     {
         // A typed 0 dB turns the band off: the bypass button lights, the slider sits at its 0 dB
         // code 200 and the device gets the off word 600.
         EXPECT_EQ(t.Band(0, kBand).IsOff(), 1);
         EXPECT_EQ(t.panel->BypassButton(kBand)->GetState(), 1);
         EXPECT_EQ(Text(t.panel->GainEdit(kBand)), "0.0");
         EXPECT_EQ(t.panel->Slider(kBand)->GetValue(), 200);
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 600, 30)}};
     }},
    {"BandGainSpin", [](OutputDlgFixture& t) { t.KeyInto(t.panel->GainEdit(kBand), Qt::Key_Down); },
     [](OutputDlgFixture& t)
     {
         // Down lowers the code by one tenth: 260 to 259, shown as 5.9.
         EXPECT_EQ(t.Band(0, kBand).GetGainCode(), 259);
         EXPECT_EQ(t.panel->Slider(kBand)->GetValue(), 259);
         EXPECT_EQ(Text(t.panel->GainEdit(kBand)), "5.9");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 659, 30)}};
     }},
    {"BandGainSliderKey", [](OutputDlgFixture& t) { t.KeyInto(t.panel->Slider(kBand), Qt::Key_Up); },
     [](OutputDlgFixture& t)
     {
         // Up on the fader raises the code to 261; the gain spin and field follow it and the gain
         // field becomes the active one.
         EXPECT_EQ(t.Band(0, kBand).GetGainCode(), 261);
         EXPECT_EQ(t.panel->GainSpin(kBand)->GetPos(), 261);
         EXPECT_EQ(Text(t.panel->GainEdit(kBand)), "6.1");
         EXPECT_EQ(t.panel->ActiveEdit(), t.panel->GainEdit(kBand));
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 661, 30)}};
     }},
    {"BandBypassClick",
     [](OutputDlgFixture& t) { QTest::mouseClick(t.panel->BypassButton(kBand), Qt::LeftButton); },
     [](OutputDlgFixture& t)
     {
         // The model is bypassed but keeps +6.0 dB, while field, slider and device show the band
         // as off (0.0, 200, word 600).
         EXPECT_EQ(t.Band(0, kBand).IsBypassed(), 1);
         EXPECT_DOUBLE_EQ(t.Band(0, kBand).GetGain(), 6.0); // kept for the way back
         EXPECT_EQ(t.panel->BypassButton(kBand)->GetState(), 1);
         EXPECT_EQ(Text(t.panel->GainEdit(kBand)), "0.0");
         EXPECT_EQ(t.panel->Slider(kBand)->GetValue(), 200);
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{kBand, BandBytes(1000, 600, 30)}};
     }},
    {"BandBypassClickAtZeroDbStaysBypassed",
     [](OutputDlgFixture& t) { QTest::mouseClick(t.panel->BypassButton(kFlatBand), Qt::LeftButton); },
     [](OutputDlgFixture& t)
     {
         // Band 11 is already bypassed at 0 dB, so the click leaves it bypassed, writes nothing
         // and leaves the curve as it was.
         EXPECT_EQ(t.Band(0, kFlatBand).IsBypassed(), 1);
         EXPECT_EQ(t.panel->BypassButton(kFlatBand)->GetState(), 1);
     },
     [](OutputDlgFixture&) { return std::vector<ExpectedFrame>{}; }, false},
    {"ModeConversionOk",
     [](OutputDlgFixture& t)
     {
         // The scripted box answers Ok to the conversion question the mode button raises.
         t.boxes.Answer({MessageBoxPort::IdOk});
         QTest::mouseClick(t.panel->ModeButton(), Qt::LeftButton);
     },
     [](OutputDlgFixture& t)
     {
         // Exactly one box, with Ok and Cancel.
         ASSERT_EQ(t.boxes.shown.size(), 1u);
         EXPECT_EQ(t.boxes.shown[0].text.toStdString(), "Whether the PEQMode convert to GEQMode?");
         EXPECT_EQ(t.boxes.shown[0].buttons, MessageBoxPort::OkCancel);
         // After Ok the channel is in mode 1, band 5 is a graphic band, the panel's and the view's
         // mode buttons both show 1, frequency and Q fields are locked and gain fields stay open.
         EXPECT_EQ(t.Out(0).GetEqMode(), 1);
         EXPECT_EQ(t.Band(0, kBand).IsGeq(), 1);
         EXPECT_EQ(t.panel->ModeButton()->GetState(), 1);
         EXPECT_EQ(t.eqMode->GetState(), 1);
         EXPECT_FALSE(t.panel->FreqEdit(0)->isEnabled());
         EXPECT_FALSE(t.panel->QEdit(30)->isEnabled());
         EXPECT_TRUE(t.panel->GainEdit(0)->isEnabled());
     },
     [](OutputDlgFixture& t) {
         // Only the basic slot goes out: gain 50 unchanged and the mode byte 1; the view's
         // ResetGroupEqAfterModeChange must run once.
         return std::vector<ExpectedFrame>{{31, BasicBytes(t.deviceCh1, 50, 1)}};
     },
     false, "ResetGroupEqAfterModeChange"},
    {"ModeConversionCancel",
     [](OutputDlgFixture& t)
     {
         // Cancel leaves the mode, the buttons and the fields as they were, and the view's reset
         // is never called.
         t.boxes.Answer({MessageBoxPort::IdCancel});
         QTest::mouseClick(t.panel->ModeButton(), Qt::LeftButton);
     },
     [](OutputDlgFixture& t)
     {
         EXPECT_EQ(t.boxes.shown.size(), 1u);
         EXPECT_EQ(t.Out(0).GetEqMode(), 0);
         EXPECT_EQ(t.panel->ModeButton()->GetState(), 0);
         EXPECT_TRUE(t.panel->FreqEdit(0)->isEnabled());
         EXPECT_EQ(t.view.Count("ResetGroupEqAfterModeChange"), 0);
     },
     [](OutputDlgFixture&) { return std::vector<ExpectedFrame>{}; }, false},
    {"ResetOk",
     [](OutputDlgFixture& t)
     {
         // Ok on the reset question hands the work to the view's ResetGroupEq; the panel itself
         // sends nothing.
         t.boxes.Answer({MessageBoxPort::IdOk});
         QTest::mouseClick(t.panel->ResetButton(), Qt::LeftButton);
     },
     [](OutputDlgFixture& t)
     { EXPECT_EQ(t.boxes.Texts(), std::vector<QString>{QStringLiteral("Whether the reset all EQ?")}); },
     [](OutputDlgFixture&) { return std::vector<ExpectedFrame>{}; }, false, "ResetGroupEq"},
    {"ResetCancel",
     [](OutputDlgFixture& t)
     {
         // Cancel keeps the view's reset from running.
         t.boxes.Answer({MessageBoxPort::IdCancel});
         QTest::mouseClick(t.panel->ResetButton(), Qt::LeftButton);
     },
     [](OutputDlgFixture& t) { EXPECT_EQ(t.view.Count("ResetGroupEq"), 0); },
     [](OutputDlgFixture&) { return std::vector<ExpectedFrame>{}; }, false},
    {"HighPassFrequencyTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->HpFreqEdit(), "120"); },
     [](OutputDlgFixture& t)
     {
         // The high-pass field shows its unit, and Enter in any non-band field gives the focus to
         // the panel.
         EXPECT_EQ(t.Out(0).GetHPFilter()->GetFrequency(), 120);
         EXPECT_EQ(Text(t.panel->HpFreqEdit()), "120Hz");
         EXPECT_EQ(QApplication::focusWidget(), t.panel.get());
     },
     [](OutputDlgFixture&) {
         // A crossover edit sends the whole crossover in one code-32 frame: high-pass 120 Hz,
         // family 0, slope 3, low-pass 8000 Hz, family 2, slope 3.
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(120, 0, 3, 8000, 2, 3)}};
     }},
    {"HighPassFrequencySpinStepsOnTheGrid",
     [](OutputDlgFixture& t) { t.KeyInto(t.panel->HpFreqEdit(), Qt::Key_Up); },
     [](OutputDlgFixture& t)
     {
         // 80 Hz lies nearest the grid point 80.97 Hz; the next point is 83.3 Hz.
         EXPECT_EQ(t.Out(0).GetHPFilter()->GetFrequency(), 83);
         // The spin moves from the grid point nearest the value to the next point, which rounds to
         // 83 Hz.
         EXPECT_EQ(Text(t.panel->HpFreqEdit()), "83Hz");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(83, 0, 3, 8000, 2, 3)}};
     }},
    {"HighPassAboveTheLowPassFieldIsHeldAtIt",
     [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->HpFreqEdit(), "9000"); },
     [](OutputDlgFixture& t)
     {
         // 9000 lies above the low-pass field's 8000 Hz, so the high-pass is held at 8000.
         EXPECT_EQ(t.Out(0).GetHPFilter()->GetFrequency(), 8000);
         EXPECT_EQ(Text(t.panel->HpFreqEdit()), "8000Hz");
     },
     // The device is never given more than an octave's jump per frame: 80 Hz climbs to 8000 Hz
     // in doublings, and the scan that finds the target reached sends the final values once more.
     [](OutputDlgFixture&)
     {
         std::vector<ExpectedFrame> frames;
         // Doubling from 80 Hz gives 160, 320, 640, 1280, 2560 and 5120; the next doubling, 10240,
         // passes 8000, so the seventh frame stops at 8000 and the eighth repeats it.
         for (int hz : {160, 320, 640, 1280, 2560, 5120, 8000, 8000})
             frames.push_back({32, CrossoverBytes(hz, 0, 3, 8000, 2, 3)});
         return frames;
     }},
    {"HighPassFamily", [](OutputDlgFixture& t) { t.Choose(t.panel->HpFamilyList(), 2); },
     [](OutputDlgFixture& t) { EXPECT_EQ(t.Out(0).GetHPFilter()->GetFamily(), 2); },
     [](OutputDlgFixture&) {
         // Only the high-pass family byte changes, 0 to 2.
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 2, 3, 8000, 2, 3)}};
     }},
    {"HighPassSlopeOff", [](OutputDlgFixture& t) { t.Choose(t.panel->HpSlopeList(), 8); },
     [](OutputDlgFixture& t)
     {
         // Slope index 8 is the list's OFF entry.
         EXPECT_EQ(t.Out(0).GetHPFilter()->GetSlope(), 8);
         EXPECT_EQ(t.panel->HpSlopeList()->currentText().toStdString(), "OFF");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 0, 8, 8000, 2, 3)}};
     }},
    {"LowPassFrequencyTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->LpFreqEdit(), "6000"); },
     [](OutputDlgFixture& t) { EXPECT_EQ(t.Out(0).GetLPFilter()->GetFrequency(), 6000); },
     [](OutputDlgFixture&) {
         // 6000 Hz lies above the high-pass 80 Hz and is taken as typed.
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 0, 3, 6000, 2, 3)}};
     }},
    {"LowPassBelowTheHighPassFieldIsRaisedToIt",
     [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->LpFreqEdit(), "50"); },
     [](OutputDlgFixture& t)
     {
         // 50 Hz lies below the high-pass field, so the low-pass is raised to 80 Hz.
         EXPECT_EQ(t.Out(0).GetLPFilter()->GetFrequency(), 80);
         EXPECT_EQ(Text(t.panel->LpFreqEdit()), "80Hz");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 0, 3, 80, 2, 3)}};
     }},
    {"LowPassFamily", [](OutputDlgFixture& t) { t.Choose(t.panel->LpFamilyList(), 1); },
     [](OutputDlgFixture& t) { EXPECT_EQ(t.Out(0).GetLPFilter()->GetFamily(), 1); },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 0, 3, 8000, 1, 3)}};
     }},
    {"LowPassSlope", [](OutputDlgFixture& t) { t.Choose(t.panel->LpSlopeList(), 0); },
     [](OutputDlgFixture& t)
     {
         EXPECT_EQ(t.Out(0).GetLPFilter()->GetSlope(), 0);
         // Slope index 0 is the list's first entry, 6dB/Oct.
         EXPECT_EQ(t.panel->LpSlopeList()->currentText().toStdString(), "6dB/Oct");
     },
     [](OutputDlgFixture&) {
         return std::vector<ExpectedFrame>{{32, CrossoverBytes(80, 0, 3, 8000, 2, 0)}};
     }},
    {"LimiterThresholdTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->ThresholdEdit(), "-10"); },
     [](OutputDlgFixture& t)
     {
         // Threshold codes count tenths of a dBu from 300 at 0 dBu: -10 dBu gives 300 - 100 = 200.
         EXPECT_EQ(t.Out(0).GetLimiterThreshold(), 200);
         EXPECT_EQ(Text(t.panel->ThresholdEdit()), "-10.0dBu");
     },
     [](OutputDlgFixture& t) {
         // The limiter slot goes out as code 36 with the new threshold and the device's attack 20
         // and release 2.
         return std::vector<ExpectedFrame>{{36, LimiterBytes(t.deviceCh1, 200, 20, 2)}};
     },
     false},
    {"LimiterAttackSpin", [](OutputDlgFixture& t) { t.KeyInto(t.panel->AttackEdit(), Qt::Key_Up); },
     [](OutputDlgFixture& t)
     {
         // Attack codes here show as code - 6 ms: 20 was 14 ms, so Up gives 21, 15 ms.
         EXPECT_EQ(t.Out(0).GetLimiterAttack(), 21);
         EXPECT_EQ(Text(t.panel->AttackEdit()), "15ms");
     },
     [](OutputDlgFixture& t) {
         return std::vector<ExpectedFrame>{{36, LimiterBytes(t.deviceCh1, 250, 21, 2)}};
     },
     false},
    {"LimiterRelease", [](OutputDlgFixture& t) { t.Choose(t.panel->ReleaseList(), 5); },
     [](OutputDlgFixture& t) { EXPECT_EQ(t.Out(0).GetLimiterRelease(), 5); },
     [](OutputDlgFixture& t) {
         // The release list index is stored as the release byte, 2 to 5.
         return std::vector<ExpectedFrame>{{36, LimiterBytes(t.deviceCh1, 250, 20, 5)}};
     },
     false},
    {"OutputGainTyped", [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->OutputGainEdit(), "-5"); },
     [](OutputDlgFixture& t)
     {
         // Output gain codes count whole dB from 60 at 0 dB: -5 dB gives 55, sent in the basic
         // slot with mode 0.
         EXPECT_EQ(t.Out(0).GetGain(), 55);
         EXPECT_EQ(Text(t.panel->OutputGainEdit()), "-5.0dB");
     },
     [](OutputDlgFixture& t) {
         return std::vector<ExpectedFrame>{{31, BasicBytes(t.deviceCh1, 55, 0)}};
     },
     false},
};

TEST_P(PanelEdit, ReachesTheModelTheDeviceThePanelAndTheGraph)
{
    const EditCase& c = GetParam();
    // Connect loads the known device preset, shows CH1 and marks the frame log, so Writes sees
    // only what the edit causes.
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The crossover, limiter and output-gain controls lie outside the default frame and could not
    // take clicks or focus there.
    FrameTheWholePanel();
    // Taken after the read so the comparison at the end sees only the edit's effect on the curve.
    const auto curveBefore = Out(0).GetCurve();
    // Cleared so view.Count counts only calls the edit makes.
    view.calls.clear();

    c.edit(*this);
    // Delivers events the edit posted before the checks run.
    QApplication::processEvents();

    c.check(*this);
    // Built after the edit because some rows read the model's result, as BandQTyped does.
    const std::vector<ExpectedFrame> expected = c.frames(*this);
    // Waits for at least as many writes as expected and a status poll after the last; the size
    // check below then catches any extra write that came before that poll.
    const std::vector<SimFrame> writes = Writes(expected.size());
    ASSERT_EQ(writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(writes[i].type, kTypeOutput);
        EXPECT_EQ(writes[i].channel, expected[i].channel);
        EXPECT_EQ(writes[i].code, expected[i].code);
        EXPECT_EQ(writes[i].payload, expected[i].payload);
    }

    // The graph was redrawn after the model changed: the curve it holds is the model's.
    const auto shown = Out(0).GetCurve();
    // Recomputes the curve from the model; if it equals the one the graph held, the redraw after
    // the edit used the changed model.
    Out(0).RebuildCurve();
    EXPECT_EQ(shown, Out(0).GetCurve());
    // An edit that changes the curve must change it, and one that should not must leave it exactly
    // as before.
    EXPECT_EQ(shown != curveBefore, c.curveChanges);
    if (c.viewCall != nullptr)
    {
        EXPECT_EQ(view.Count(c.viewCall), 1) << c.viewCall;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, PanelEdit, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// ---- Handlers that change nothing ---------------------------------------------------------------

class OutputDlgTest : public OutputDlgFixture
{
};

TEST_F(OutputDlgTest, AClickIntoAFieldChangesNothingButTheFocusMarks)
{
    // The click lets a test see whether a field's focus-out writes back a value it only shows.
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Band 5 bypassed: the field shows 0.0 while the band keeps its +6 dB.
    QTest::mouseClick(panel->BypassButton(kBand), Qt::LeftButton);
    // One band frame for the bypass; marking afterwards leaves only what the clicks below send.
    ASSERT_EQ(Writes(1).size(), 1u);
    view.MarkFrames();

    // Each field is clicked and the focus handed back to the panel, so each one goes through
    // focus-in and focus-out.
    for (QWidget* field :
         {static_cast<QWidget*>(panel->GainEdit(kBand)), static_cast<QWidget*>(panel->FreqEdit(kBand)),
          static_cast<QWidget*>(panel->QEdit(kBand)), static_cast<QWidget*>(panel->ThresholdEdit()),
          static_cast<QWidget*>(panel->HpFreqEdit())})
    {
        QTest::mouseClick(field, Qt::LeftButton);
        panel->setFocus();
        QApplication::processEvents();
    }
    // Band 5's label stays marked even after the threshold and high-pass fields, which belong to
    // no band, took the focus.
    EXPECT_EQ(panel->HighlightedLabel(), panel->BandLabel(kBand));
    EXPECT_DOUBLE_EQ(Band(0, kBand).GetGain(), 6.0);
    // Writes(0) returns once a poll follows the mark with no write after it, so an empty result
    // means nothing was sent.
    EXPECT_TRUE(Writes(0).empty());

    // The band comes back with its own gain.
    QTest::mouseClick(panel->BypassButton(kBand), Qt::LeftButton);
    // Un-bypassing restores the kept code 260, sent as word 660.
    EXPECT_EQ(Band(0, kBand).GetGainCode(), 260);
    EXPECT_EQ(Text(panel->GainEdit(kBand)), "6.0");
    const auto writes = Writes(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].payload, BandBytes(1000, 660, 30));
}

// ---- All bands bypassed --------------------------------------------------------------------------

// The five frames of one channel's resend: the group muted, the channel muted, its block, its mute
// back, the group's mutes back.
void ExpectResend(const std::vector<SimFrame>& writes, int bandGainWord, int mute)
{
    // Each frame of the resend is a CH1 output frame.
    ASSERT_EQ(writes.size(), 5u);
    for (const SimFrame& f : writes)
    {
        EXPECT_EQ(f.type, kTypeOutput);
        EXPECT_EQ(f.channel, 0);
    }
    // Expected mute bytes of frames 0, 1, 3 and 4: zero for the first three and the device's own
    // starting mute byte for the last; index 2 is the block and is never read from this array.
    const int basicMutes[] = {0, 0, -1, 0, mute};
    for (int i : {0, 1, 3, 4})
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Every frame but the block is an eight-byte basic-slot frame, code 31.
        EXPECT_EQ(writes[static_cast<std::size_t>(i)].code, 31);
        ASSERT_EQ(writes[static_cast<std::size_t>(i)].payload.size(), 8u);
        EXPECT_EQ(writes[static_cast<std::size_t>(i)].payload[0], basicMutes[i]);
    }
    const SimFrame& block = writes[2];
    // The block carries CH1's whole 296-byte record.
    ASSERT_EQ(block.payload.size(), kBlockBytes);
    // Band 5's eight bytes start at offset 8 * 4 = 32 of the block.
    const Bytes band(block.payload.begin() + 8 * kBand, block.payload.begin() + 8 * kBand + 8);
    EXPECT_EQ(band, BandBytes(1000, bandGainWord, 30));
    // Byte 248 is the basic slot's mute byte, where BasicBytes starts.
    EXPECT_EQ(block.payload[248], 0); // the block goes out muted
}

TEST_F(OutputDlgTest, AllBypassMutesEveryFilterAndResendsTheChannelInFiveFrames)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Taken from the record the device held at the start, before any resend changed it.
    const int mute = deviceCh1[248];
    ASSERT_EQ(panel->GetAllOff(), 0);
    ASSERT_EQ(allBypass->GetCheck(), 0);

    // The panel's all-bypass button mutes every band of the channel, and the panel's button, its
    // check box and the view's button 2388 all show the new state.
    QTest::mouseClick(panel->AllBypassButton(), Qt::LeftButton);
    for (int i = 0; i < Out(0).GetBandCount(); ++i)
        EXPECT_EQ(Band(0, i).IsMuted(), 1) << i;
    EXPECT_EQ(panel->GetAllOff(), 1);
    EXPECT_EQ(allBypass->GetCheck(), 1);
    EXPECT_TRUE(panel->AllBypassCheck()->isChecked());
    EXPECT_EQ(panel->AllBypassButton()->GetState(), 1);
    for (int i = 0; i < COutputDlg::kBands; ++i)
    {
        EXPECT_EQ(Text(panel->GainEdit(i)), "0.0") << i;
        EXPECT_EQ(panel->BypassButton(i)->GetState(), 1) << i;
    }
    // Band 5 goes out as the off word 600 although the model keeps its +6 dB; no group EQ reset
    // runs.
    ExpectResend(Writes(5), 600, mute);
    EXPECT_EQ(view.Count("ResetGroupEq"), 0);

    // The view's button 2388 holds the state shown: pressing it gives every band back.
    view.MarkFrames();
    // The handler behind the view's button toggles the same state back.
    panel->OnViewAllBypass();
    EXPECT_EQ(Band(0, kBand).IsMuted(), 0);
    // Band 11 was off before all-bypass and stays off; band 5 returns with its +6.0 dB.
    EXPECT_EQ(Band(0, kFlatBand).IsOff(), 1);
    EXPECT_EQ(allBypass->GetCheck(), 0);
    EXPECT_FALSE(panel->AllBypassCheck()->isChecked());
    EXPECT_EQ(Text(panel->GainEdit(kBand)), "6.0");
    EXPECT_EQ(panel->BypassButton(kBand)->GetState(), 0);
    EXPECT_EQ(panel->BypassButton(kFlatBand)->GetState(), 1);
    // The second resend carries band 5's own word 660 again.
    ExpectResend(Writes(5), 660, mute);

    // The view's message and the check box toggle the same way.
    view.MarkFrames();
    // The view's message reaches the panel through the event queue, so processEvents must run
    // before the check.
    PostUserMessage(QPointer<QObject>(panel.get()), UM_OUTPUT_ALL_BYPASS, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(allBypass->GetCheck(), 1);
    ExpectResend(Writes(5), 600, mute);
    view.MarkFrames();
    // The panel's check box toggles back the same way, with the same five frames.
    QTest::mouseClick(panel->AllBypassCheck(), Qt::LeftButton);
    EXPECT_EQ(allBypass->GetCheck(), 0);
    EXPECT_FALSE(panel->AllBypassCheck()->isChecked());
    ExpectResend(Writes(5), 660, mute);
}

TEST_F(OutputDlgTest, UnbypassingAChannelWhoseFiltersStayOffLeavesItAllOffAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    g_CurrentChannel = 3; // every band of CH4 sits at 0 dB, bypassed
    panel->LoadChannel();
    // Loading a channel whose bands are all off already shows all-bypass as on.
    ASSERT_EQ(allBypass->GetCheck(), 1);
    ASSERT_TRUE(panel->AllBypassCheck()->isChecked());

    // The click un-mutes the bands, but since each stays off the channel still counts as all off:
    // the controls stay checked and no frame is sent.
    QTest::mouseClick(panel->AllBypassButton(), Qt::LeftButton);
    EXPECT_EQ(Band(3, 0).IsMuted(), 1);
    EXPECT_EQ(allBypass->GetCheck(), 1);
    EXPECT_TRUE(panel->AllBypassCheck()->isChecked());
    EXPECT_EQ(panel->AllBypassButton()->GetState(), 1);
    EXPECT_TRUE(Writes(0).empty());
}

// No Connect: the amplifier never gets a link.
TEST_F(OutputDlgTest, WithoutADeviceAllBypassChangesOnlyTheModelAndTheDisplay)
{
    g_CurrentChannel = 0;
    // A nonzero gain so the field has a value to blank.
    Band(0, kBand).SetGainStep(260);
    panel->LoadChannel();
    QTest::mouseClick(panel->AllBypassButton(), Qt::LeftButton);
    EXPECT_EQ(Band(0, kBand).IsMuted(), 1);
    EXPECT_EQ(allBypass->GetCheck(), 1);
    EXPECT_EQ(Text(panel->GainEdit(kBand)), "0.0");
    // After pumping, the amplifier has received no frames at all.
    view.Pump();
    EXPECT_TRUE(view.amp.ReceivedFrames().empty());
}

// ---- View links ----------------------------------------------------------------------------------

struct LinkCase
{
    // Names the case in gtest output.
    const char* name;
    // CH1's view link group; 255 is used for a channel in no group.
    std::uint8_t currentGroup;
    // CH2's view link group and mode; in these cases CH2 follows only when its group matches CH1's
    // and its mode is 0.
    std::uint8_t ch2Group;
    std::uint8_t ch2Mode;
    // Whether CH2's band 5 must move with CH1's.
    bool ch2Follows;
    bool ch3Follows; // CH3 is always in group 1, mode 0
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewLinks : public OutputDlgFixture, public testing::WithParamInterface<LinkCase>
{
protected:
    // Writes the view link globals for CH1 to CH3 after Connect; index is the zero-based channel.
    void Link()
    {
        const LinkCase& c = GetParam();
        g_ViewLinkGroup[0] = c.currentGroup;
        g_ViewLinkMode[0] = 0;
        g_ViewLinkGroup[1] = c.ch2Group;
        g_ViewLinkMode[1] = c.ch2Mode;
        g_ViewLinkGroup[2] = 1;
        g_ViewLinkMode[2] = 0;
    }
    // The band writes per channel.
    std::map<int, Bytes> BandWrites(std::size_t expected)
    {
        // Keyed by channel; a later frame for the same channel replaces an earlier one.
        std::map<int, Bytes> by;
        for (const SimFrame& f : Writes(expected))
        {
            // Every write must be a band-5 frame; a link that touched another band would show
            // here.
            EXPECT_EQ(f.code, kBand);
            by[f.channel] = f.payload;
        }
        return by;
    }
    // CH1 always writes; each following channel adds one, since a true bool counts as 1.
    std::size_t Followers() const { return 1u + GetParam().ch2Follows + GetParam().ch3Follows; }
};

TEST_P(ViewLinks, FrequencyMovesLinkedBandsByTheSameHertzWithin20To20000)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Link();
    TypeAndEnter(panel->FreqEdit(kBand), "1100");
    // +100 Hz on CH1 moves CH2 from 1050 to 1150 and CH3 from 19950 to 20050, which is held at
    // 20000.
    EXPECT_EQ(Band(1, kBand).GetFrequency(), GetParam().ch2Follows ? 1150 : 1050);
    EXPECT_EQ(Band(2, kBand).GetFrequency(), GetParam().ch3Follows ? 20000 : 19950);
    EXPECT_EQ(Band(3, kBand).GetFrequency(), Band(4, kBand).GetFrequency()); // unlinked, untouched
    const auto writes = BandWrites(Followers());
    EXPECT_EQ(writes.size(), Followers());
    // at() throws when a channel sent no frame, which gtest reports as a failure.
    EXPECT_EQ(writes.at(0), BandBytes(1100, 660, 30));
    if (GetParam().ch2Follows)
    {
        EXPECT_EQ(writes.at(1), BandBytes(1150, 790, 40));
    }
    if (GetParam().ch3Follows)
    {
        // CH3's gain word 615 and step 20 go out unchanged; only its frequency moved.
        EXPECT_EQ(writes.at(2), BandBytes(20000, 615, 20));
    }
}

TEST_P(ViewLinks, GainMovesLinkedBandsByTheSameCodesWithin0To400)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Link();
    TypeAndEnter(panel->GainEdit(kBand), "9"); // 260 -> 290
    // +30 codes (260 to 290): CH2 goes from 390 to 420, held at 400; CH3 from 215 to 245.
    EXPECT_EQ(Band(1, kBand).GetGainCode(), GetParam().ch2Follows ? 400 : 390);
    EXPECT_EQ(Band(2, kBand).GetGainCode(), GetParam().ch3Follows ? 245 : 215);
    const auto writes = BandWrites(Followers());
    EXPECT_EQ(writes.size(), Followers());
    // 690 = 290 + 400.
    EXPECT_EQ(writes.at(0), BandBytes(1000, 690, 30));
    if (GetParam().ch2Follows)
    {
        // 800 = 400 + 400, the top of the gain range.
        EXPECT_EQ(writes.at(1), BandBytes(1050, 800, 40));
    }
}

TEST_P(ViewLinks, QGivesLinkedBandsTheSameStep)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    Link();
    KeyInto(panel->QEdit(kBand), Qt::Key_Up); // 30 -> 31
    // Linked bands take CH1's new step itself (31), not CH1's change added to their own.
    EXPECT_EQ(Band(1, kBand).GetBandwidthStep(), GetParam().ch2Follows ? 31 : 40);
    EXPECT_EQ(Band(2, kBand).GetBandwidthStep(), GetParam().ch3Follows ? 31 : 20);
    EXPECT_EQ(BandWrites(Followers()).size(), Followers());
}

// CH3 is in group 1 with mode 0 in every case, so it follows whenever CH1 is in group 1; only the
// last case takes CH1 out of every group.
INSTANTIATE_TEST_SUITE_P(Modes, ViewLinks,
                         testing::Values(LinkCase{"Mode0Follows", 1, 1, 0, true, true},
                                         LinkCase{"Mode1DoesNot", 1, 1, 1, false, true},
                                         LinkCase{"Mode2DoesNot", 1, 1, 2, false, true},
                                         LinkCase{"OtherGroupDoesNot", 1, 2, 0, false, true},
                                         LinkCase{"NoGroupDoesNot", 1, 255, 0, false, true},
                                         LinkCase{"UnlinkedCurrentChannelMovesNone", 255, 255, 0, false,
                                                  false}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(OutputDlgTest, ABypassedLinkedBandCountsAsZeroDb)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 1;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 0;
    // CH2's band 11 starts off at 0 dB.
    ASSERT_EQ(Band(1, kFlatBand).IsOff(), 1);
    // CH1 goes from code 200 to 210, +10; CH2's off band is counted from 200, so it also reaches
    // 210 and turns on.
    TypeAndEnter(panel->GainEdit(kFlatBand), "1"); // 200 -> 210 on CH1
    EXPECT_EQ(Band(0, kFlatBand).GetGainCode(), 210);
    EXPECT_EQ(Band(1, kFlatBand).GetGainCode(), 210);
    EXPECT_EQ(Band(1, kFlatBand).IsOff(), 0);
    // One band frame each for CH1 and CH2.
    EXPECT_EQ(Writes(2).size(), 2u);
}

TEST_F(OutputDlgTest, BypassGoesToTheGroupLinkedChannelsNotTheViewLinked)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 1;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 0;
    // CH3 joins CH1's model link group; CH2 is only view-linked.
    g_LinkGroups[2] = g_LinkGroups[0];
    // Gives CH3's band 5 a gain other than 0 dB.
    Band(2, kBand).SetGainStep(300);
    // Waits for one write since the Connect mark, then marks again so only the bypass's frames are
    // counted.
    view.PumpUntil([&] { return Writes(1).size() == 1; });
    view.MarkFrames();
    QTest::mouseClick(panel->BypassButton(kBand), Qt::LeftButton);
    EXPECT_EQ(Band(0, kBand).IsBypassed(), 1);
    // The view link with CH2 does not carry the bypass; the model group with CH3 does.
    EXPECT_EQ(Band(1, kBand).IsBypassed(), 0);
    EXPECT_EQ(Band(2, kBand).IsBypassed(), 1);
    const auto writes = Writes(2);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].channel, 0);
    // CH1's frame goes out first, then CH3's.
    EXPECT_EQ(writes[1].channel, 2);
    // Puts CH3 back in group 2 so the changed grouping does not reach later tests.
    g_LinkGroups[2] = 2;
}

TEST_F(OutputDlgTest, CrossoverCopiesLeaveCh6OutAndFollowTheirLinkSets)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    FrameTheWholePanel();
    // CH1 and CH2 share a model group but not a view group; CH5 is view-linked in mode 0.
    g_LinkGroups[1] = g_LinkGroups[0];
    g_ViewLinkGroup[0] = g_ViewLinkGroup[4] = g_ViewLinkGroup[5] = 1;
    g_ViewLinkMode[0] = g_ViewLinkMode[4] = g_ViewLinkMode[5] = 0;
    // CH6 is in CH1's model group and view-linked in mode 0, yet its crossover must stay as it
    // was.
    g_LinkGroups[5] = g_LinkGroups[0];
    // Kept to show CH6's high-pass slope is left alone.
    const int ch6Slope = Out(5).GetHPFilter()->GetSlope();

    // A high-pass slope goes to the model group: CH2 takes 5, CH6 does not.
    Choose(panel->HpSlopeList(), 5);
    EXPECT_EQ(Out(1).GetHPFilter()->GetSlope(), 5);
    EXPECT_EQ(Out(5).GetHPFilter()->GetSlope(), ch6Slope);
    // A low-pass slope goes to the view-linked channels in mode 0: CH5 takes 6, CH2 (model group
    // only) and CH6 do not.
    Choose(panel->LpSlopeList(), 6);
    EXPECT_NE(Out(1).GetLPFilter()->GetSlope(), 6);
    EXPECT_EQ(Out(4).GetLPFilter()->GetSlope(), 6);
    EXPECT_NE(Out(5).GetLPFilter()->GetSlope(), 6);

    // On CH6 a family change reaches nobody, and its high-pass stops at 100 Hz or the low-pass.
    g_CurrentChannel = 5;
    panel->LoadChannel();
    const int ch1Family = Out(0).GetHPFilter()->GetFamily();
    // Picks a family other than CH1's, so an unwanted copy would show.
    Choose(panel->HpFamilyList(), (ch1Family + 1) % 3);
    EXPECT_EQ(Out(0).GetHPFilter()->GetFamily(), ch1Family);
    const int ch1HpBefore = Out(0).GetHPFilter()->GetFrequency();
    const int ch1LpBefore = Out(0).GetLPFilter()->GetFrequency();
    const int ch5LpBefore = Out(4).GetLPFilter()->GetFrequency();
    // With the low-pass at 500 Hz, a typed 150 Hz high-pass stops at CH6's own 100 Hz limit.
    TypeAndEnter(panel->LpFreqEdit(), "500");
    TypeAndEnter(panel->HpFreqEdit(), "150");
    EXPECT_EQ(Out(5).GetHPFilter()->GetFrequency(), 100);
    EXPECT_EQ(Text(panel->HpFreqEdit()), "100Hz");
    // Now the low-pass at 80 Hz is the lower limit, so 150 Hz stops at 80.
    TypeAndEnter(panel->HpFreqEdit(), "50");
    TypeAndEnter(panel->LpFreqEdit(), "80");
    TypeAndEnter(panel->HpFreqEdit(), "150");
    EXPECT_EQ(Out(5).GetHPFilter()->GetFrequency(), 80);
    // CH6 is no source: its linked channels keep their frequencies.
    EXPECT_EQ(Out(0).GetHPFilter()->GetFrequency(), ch1HpBefore);
    EXPECT_EQ(Out(0).GetLPFilter()->GetFrequency(), ch1LpBefore);
    EXPECT_EQ(Out(4).GetLPFilter()->GetFrequency(), ch5LpBefore);

    // After a drag of CH1's high-pass handle the view hands the frequency to the group, CH6 aside;
    // a low-pass drag goes to the view-linked channels whose mode is 0.
    g_CurrentChannel = 0;
    panel->LoadChannel();
    // CH5 leaves mode 0, so the low-pass copy below must skip it.
    g_ViewLinkMode[4] = 1;
    // Sets CH1's frequencies straight in the model, as the graph drag would leave them, before the
    // view's copies run.
    Out(0).GetHPFilter()->SetFrequency(95, 1);
    Out(0).GetLPFilter()->SetFrequency(7000, 1);
    const int ch6Hp = Out(5).GetHPFilter()->GetFrequency();
    const int ch5Lp = Out(4).GetLPFilter()->GetFrequency();
    panel->CopyHPFreqToLinked();
    panel->CopyLPFreqToLinked();
    // CH2 in CH1's model group takes 95 Hz; CH6 keeps its own high-pass.
    EXPECT_EQ(Out(1).GetHPFilter()->GetFrequency(), 95);
    EXPECT_EQ(Out(5).GetHPFilter()->GetFrequency(), ch6Hp);
    // CH5, now in mode 1, keeps its low-pass.
    EXPECT_EQ(Out(4).GetLPFilter()->GetFrequency(), ch5Lp);
    // Puts CH2 and CH6 back in their own groups so later tests see the usual grouping.
    for (int j : {1, 5})
        g_LinkGroups[j] = j;
}

// ---- Crossover copies by value --------------------------------------------------------------------

struct CrossoverCopyCase
{
    // Names the case in gtest output.
    const char* name;
    std::function<void(OutputDlgFixture&)> edit;
    // The crossover frame each channel the edit reaches receives, CH1 first.
    std::map<int, Bytes> frames;
};

void PrintTo(const CrossoverCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// CH1 shares its model link group with CH2 and CH6 and view link group 1 with CH3 (mode 1), CH5
// and CH6 (mode 0). As the amplifier starts, CH2's crossover is 3000 Hz and 20000 Hz, CH5's 20 Hz
// and 500 Hz.
class CrossoverCopies : public OutputDlgFixture, public testing::WithParamInterface<CrossoverCopyCase>
{
protected:
    // CH3 in kLinkOutputLevel mode is view-linked but must receive no crossover value.
    void Link()
    {
        g_LinkGroups[1] = g_LinkGroups[5] = g_LinkGroups[0];
        for (int j : {0, 2, 4, 5})
            g_ViewLinkGroup[j] = 1;
        g_ViewLinkMode[0] = g_ViewLinkMode[4] = g_ViewLinkMode[5] = kLinkCrossoverAndEq;
        g_ViewLinkMode[2] = kLinkOutputLevel;
    }
    // A channel's crossover as the model holds it, in the bytes of its frame.
    Bytes ModelCrossover(int channel)
    {
        // Read from the model so the comparison covers the model and the frame bytes with one map.
        const CFilter& hp = *Out(channel).GetHPFilter();
        const CFilter& lp = *Out(channel).GetLPFilter();
        return CrossoverBytes(hp.GetFrequency(), hp.GetFamily(), hp.GetSlope(), lp.GetFrequency(),
                              lp.GetFamily(), lp.GetSlope());
    }
};

TEST_P(CrossoverCopies, ReachExactlyTheChannelsOfTheValuesLinkSetAndTheirFramesGoOut)
{
    const CrossoverCopyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect());
    FrameTheWholePanel();
    Link();
    // Every channel's crossover before the edit; those the edit must not reach are compared with
    // it afterwards.
    std::map<int, Bytes> before;
    for (int j = 0; j < kOutputChannels; ++j)
        before[j] = ModelCrossover(j);

    c.edit(*this);

    for (int j = 0; j < kOutputChannels; ++j)
    {
        const auto reached = c.frames.find(j);
        // A reached channel must hold exactly its expected frame's values; every other channel
        // must be unchanged.
        EXPECT_EQ(ModelCrossover(j), reached != c.frames.end() ? reached->second : before[j])
            << "CH" << j + 1;
    }
    std::map<int, Bytes> sent;
    for (const SimFrame& f : Writes(c.frames.size()))
    {
        EXPECT_EQ(f.type, kTypeOutput);
        EXPECT_EQ(f.code, 32);
        // emplace returns false for a channel already in the map, so a second frame for one
        // channel fails here.
        EXPECT_TRUE(sent.emplace(f.channel, f.payload).second) << "a second frame for CH" << f.channel + 1;
    }
    // The channels sent and their bytes must match the case exactly: no missing and no extra
    // channel.
    EXPECT_EQ(sent, c.frames);
}

// High-pass values reach CH2 (CH6 left out); low-pass values reach CH5 (CH3's mode and CH6 left
// out). Only the changed value is copied: CH2 takes family 2 but keeps 3000 Hz and its low-pass,
// and CH5 takes 400 Hz but keeps its slope 3.
INSTANTIATE_TEST_SUITE_P(
    Values, CrossoverCopies,
    testing::Values(
        CrossoverCopyCase{
            "HighPassFamilyToTheModelGroup",
            [](OutputDlgFixture& t) { t.Choose(t.panel->HpFamilyList(), 2); },
            {{0, CrossoverBytes(80, 2, 3, 8000, 2, 3)}, {1, CrossoverBytes(3000, 2, 3, 20000, 0, 8)}}},
        CrossoverCopyCase{
            "HighPassSlopeToTheModelGroup",
            [](OutputDlgFixture& t) { t.Choose(t.panel->HpSlopeList(), 5); },
            {{0, CrossoverBytes(80, 0, 5, 8000, 2, 3)}, {1, CrossoverBytes(3000, 0, 5, 20000, 0, 8)}}},
        CrossoverCopyCase{
            "HighPassFrequencyToTheModelGroup",
            [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->HpFreqEdit(), "120"); },
            {{0, CrossoverBytes(120, 0, 3, 8000, 2, 3)}, {1, CrossoverBytes(120, 0, 3, 20000, 0, 8)}}},
        CrossoverCopyCase{
            "LowPassFamilyToTheModelGroup",
            [](OutputDlgFixture& t) { t.Choose(t.panel->LpFamilyList(), 1); },
            {{0, CrossoverBytes(80, 0, 3, 8000, 1, 3)}, {1, CrossoverBytes(3000, 0, 3, 20000, 1, 8)}}},
        CrossoverCopyCase{
            "LowPassSlopeToTheCoupledViewLinks",
            [](OutputDlgFixture& t) { t.Choose(t.panel->LpSlopeList(), 6); },
            {{0, CrossoverBytes(80, 0, 3, 8000, 2, 6)}, {4, CrossoverBytes(20, 0, 8, 500, 0, 6)}}},
        CrossoverCopyCase{
            "LowPassFrequencyToTheCoupledViewLinks",
            [](OutputDlgFixture& t) { t.TypeAndEnter(t.panel->LpFreqEdit(), "400"); },
            {{0, CrossoverBytes(80, 0, 3, 400, 2, 3)}, {4, CrossoverBytes(20, 0, 8, 400, 0, 3)}}}),
    [](const testing::TestParamInfo<CrossoverCopyCase>& info) { return info.param.name; });

// ---- Graph to panel ------------------------------------------------------------------------------

TEST_F(OutputDlgTest, ABandDraggedOnTheGraphShowsInThePanelAndIsSent)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    // CH2 is view-linked to CH1 in mode 0, so it must follow the drag.
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 1;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 0;
    // Redrawn so the band's handle rectangle matches the current curve.
    graph->Redraw(-1);
    const GraphRect r = Band(0, kBand).GetPointHandle();
    const QPoint from((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const QPoint to = from + QPoint(40, 30); // higher and lower in gain
    // The pointer comes in from the plot's corner, so the graph sees it move onto the band.
    QTest::mouseMove(graph, QPoint(40, 15));
    QTest::mouseMove(graph, from);
    // The press only starts a drag on a hovered band.
    ASSERT_TRUE(graph->IsHovered());
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
    // Ten small moves with short waits, so the graph handles each one as part of the drag.
    for (int i = 1; i <= 10; ++i)
    {
        QTest::mouseMove(graph, from + (to - from) * i / 10);
        QTest::qWait(10);
    }
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, to);
    const int f = Band(0, kBand).GetFrequency();
    const int g = Band(0, kBand).GetGainCode();
    // Moving right raised the frequency and moving down lowered the gain below code 260.
    ASSERT_GT(f, 1000);
    ASSERT_LT(g, 260);
    // The panel is updated through GraphListener's UpdateBandFromGraph, so the test waits until
    // the frequency spin reaches the model's value.
    ASSERT_TRUE(view.PumpUntil([&] { return panel->FreqSpin(kBand)->GetPos() == f; }));
    // At least one UM_GRAPH_CHANGED reached the listener.
    EXPECT_FALSE(listener.codes.empty());

    EXPECT_EQ(Text(panel->FreqEdit(kBand)), std::to_string(f));
    EXPECT_EQ(panel->GainSpin(kBand)->GetPos(), g);
    EXPECT_EQ(panel->Slider(kBand)->GetValue(), g);
    EXPECT_EQ(panel->HighlightedLabel(), panel->BandLabel(kBand));
    // A graph drag marks the band and makes its gain field the active one.
    EXPECT_EQ(panel->ActiveEdit(), panel->GainEdit(kBand));
    // The linked band moved by as much and took the dragged band's bandwidth.
    EXPECT_EQ(Band(1, kBand).GetFrequency(), 1050 + (f - 1000));
    // CH2 moved by the same number of codes from its 390.
    EXPECT_EQ(Band(1, kBand).GetGainCode(), 390 + (g - 260));
    EXPECT_EQ(Band(1, kBand).GetBandwidthStep(), 30);
    // The last frames of both bands carry the final values.
    ASSERT_TRUE(view.WaitForFrame(
        [&](const SimFrame& x)
        { return IsWrite(x) && x.channel == 0 && x.payload == BandBytes(f, g + 400, 30); }));
    ASSERT_TRUE(view.WaitForFrame(
        [&](const SimFrame& x)
        {
            // Gain word = CH2's new code + 400, with CH1's step 30.
            return IsWrite(x) && x.channel == 1 &&
                   x.payload == BandBytes(1050 + (f - 1000), 390 + (g - 260) + 400, 30);
        }));
}

// ---- Keys ------------------------------------------------------------------------------------------

TEST_F(OutputDlgTest, EnterStepsThroughTheFrequencyThenQThenGainRowAndBack)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    panel->FreqEdit(0)->setFocus();
    QApplication::processEvents();
    std::vector<int> expected;
    std::vector<int> seen;
    // Expected order: frequency row bands 0..30, then the Q row, then the gain row; the first
    // entry is dropped because the focus starts there, and the last Enter wraps back to the first
    // frequency field.
    for (int base : {COutputDlg::kFreqEditBase, COutputDlg::kQEditBase, COutputDlg::kGainEditBase})
        for (int i = 0; i < COutputDlg::kBands; ++i)
            expected.push_back(base + i);
    expected.erase(expected.begin());
    expected.push_back(COutputDlg::kFreqEditBase);
    // One Enter per expected field, including the wrap.
    for (std::size_t n = 0; n < expected.size(); ++n)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        seen.push_back(FocusId());
    }
    EXPECT_EQ(seen, expected);
    // Nothing was typed: nothing changed and nothing was sent.
    EXPECT_TRUE(Writes(0).empty());

    // In graphic mode the frequency and Q rows are locked: Enter passes over them.
    Out(0).SetEqMode(1);
    panel->LoadChannel();
    // Band 31's gain field ends the gain row; in mode 1 Enter wraps to band 1's gain field,
    // skipping the locked rows.
    panel->GainEdit(30)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(panel->GainEdit(30), Qt::Key_Return);
    EXPECT_EQ(FocusId(), COutputDlg::kGainEditBase);
}

TEST_F(OutputDlgTest, EnterCommitsTheTypedValueAndAnyOtherFieldGivesTheFocusToThePanel)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    FrameTheWholePanel();
    Type(panel->FreqEdit(30), "15000");
    QTest::keyClick(panel->FreqEdit(30), Qt::Key_Return);
    // Enter in the last frequency field moves to the first Q field, and the typed 15000 Hz is
    // committed.
    EXPECT_EQ(FocusId(), COutputDlg::kQEditBase);
    EXPECT_EQ(Band(0, 30).GetFrequency(), 15000);
    Type(panel->AttackEdit(), "2");
    QTest::keyClick(panel->AttackEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), panel.get());
    // 2 ms is stored as attack code 8, the shown value plus 6.
    EXPECT_EQ(Out(0).GetLimiterAttack(), 8);
    Type(panel->ThresholdEdit(), "3");
    // Escape also commits the typed text: 3 dBu becomes 300 + 30 = 330.
    QTest::keyClick(panel->ThresholdEdit(), Qt::Key_Escape);
    EXPECT_EQ(Out(0).GetLimiterThreshold(), 330);
}

TEST_F(OutputDlgTest, LeftAndRightMoveBetweenTheFadersAndWrap)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    struct Step
    {
        int from;
        int key;
        int to;
    };
    // Left from the first fader wraps to the last (band 31) and Right from the last wraps to the
    // first; the others move one band.
    for (const Step& s : {Step{0, Qt::Key_Left, 30}, Step{30, Qt::Key_Right, 0}, Step{4, Qt::Key_Right, 5},
                          Step{5, Qt::Key_Left, 4}})
    {
        panel->Slider(s.from)->setFocus();
        QApplication::processEvents();
        QTest::keyClick(panel->Slider(s.from), static_cast<Qt::Key>(s.key));
        // Pumped because the focus change may arrive through the event queue.
        ASSERT_TRUE(view.PumpUntil([&] { return FocusId() == COutputDlg::kSliderBase + s.to; })) << s.from;
        QApplication::processEvents();
        // The fader that took the focus marks its band; its value stays.
        EXPECT_EQ(panel->HighlightedLabel(), panel->BandLabel(s.to));
        EXPECT_EQ(panel->ActiveEdit(), panel->GainEdit(s.to));
        EXPECT_TRUE(panel->Slider(s.to)->IsActiveLook());
    }
    // Moving between faders changes no gain and sends nothing.
    EXPECT_EQ(Band(0, kBand).GetGainCode(), 260);
    EXPECT_TRUE(Writes(0).empty());
    // Up and down still reach the fader.
    KeyInto(panel->Slider(kBand), Qt::Key_Down);
    // Up and Down still move the focused fader's value: 260 to 259.
    EXPECT_EQ(Band(0, kBand).GetGainCode(), 259);
}

// ---- A fresh amplifier's limiter slot -------------------------------------------------------------

// CH2 holds the fresh slot of spaces: the parameter table has no attack for it. Typed away and back
// to 26 ms, the filler's own code, the attack is a time the table shows, and the amplifier gets the
// slot as it held it.
TEST_F(OutputDlgTest, AnAttackTypedBackTo26msOnASlotOfSpacesShowsInTheTable)
{
    // The parameter table row the test reads; column 2 holds CH2's value and column 3 CH3's.
    constexpr int kAttackRow = 169;
    ASSERT_NO_FATAL_FAILURE(Connect());
    FrameTheWholePanel();
    g_CurrentChannel = 1;
    panel->LoadChannel();
    // The limiter slot CH2 holds at the start, which the final write must match byte for byte.
    const Bytes spaces{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0};
    // Before the edits the table shows no attack for CH2.
    EXPECT_EQ(BuildParameterTable(*view.GetModel()).rows[kAttackRow][2].toStdString(), "");

    TypeAndEnter(panel->AttackEdit(), "20");
    // 26 ms is stored as 26 + 6 = 32, that is 0x20, the same value the slot's filler holds.
    TypeAndEnter(panel->AttackEdit(), "26");
    EXPECT_EQ(Out(1).GetLimiterAttack(), 0x20);
    EXPECT_EQ(BuildParameterTable(*view.GetModel()).rows[kAttackRow][2].toStdString(), "26ms");
    EXPECT_EQ(BuildParameterTable(*view.GetModel()).rows[kAttackRow][3].toStdString(), "")
        << "CH3 still holds the filler";
    // One limiter frame per typed value; the last one carries the slot exactly as the device held
    // it.
    const std::vector<SimFrame> writes = Writes(2);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes.back().channel, 1);
    EXPECT_EQ(writes.back().code, 36);
    EXPECT_EQ(writes.back().payload, spaces);
}

// ---- Loading -------------------------------------------------------------------------------------

TEST_F(OutputDlgTest, LoadingAPlainChannelLeavesNoMarks)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    // A typed gain marks band 5 as edited.
    TypeAndEnter(panel->GainEdit(kBand), "3");
    ASSERT_NE(panel->HighlightedLabel(), nullptr);
    // Reloading the same channel clears the marked label and the active field and greys every band
    // number.
    panel->LoadChannel();
    EXPECT_EQ(panel->HighlightedLabel(), nullptr);
    EXPECT_EQ(panel->ActiveEdit(), nullptr);
    for (int i = 0; i < COutputDlg::kBands; ++i)
        EXPECT_EQ(panel->BandLabel(i)->TextColor(), QColor(200, 200, 200)) << i;
}

TEST_F(OutputDlgTest, SwitchingTheLanguageKeepsTheFamilySelectionsAndSwapsTheBackground)
{
    // Without a device the panel is only shown; family choices change the model and the lists.
    panel->Show(COutputDlg::kShow);
    Choose(panel->HpFamilyList(), 1);
    Choose(panel->LpFamilyList(), 2);
    g_Language = 1;
    panel->SetLanguage();
    // Switching to Chinese keeps both list positions and refills the texts.
    EXPECT_EQ(panel->HpFamilyList()->currentIndex(), 1);
    EXPECT_EQ(panel->LpFamilyList()->currentText(), QStringLiteral("巴特沃斯"));
    EXPECT_EQ(panel->HpFamilyList()->itemText(0), QStringLiteral("宁克"));
    EXPECT_EQ(panel->ModeButton()->ChosenBitmapId(), 3318); // a new button is on
    // The caption column, where no control lies, is the Chinese picture's.
    const QImage shot = panel->grab(QRect(0, 30, 45, 60)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage chinese = ArtLibrary::Image(COutputDlg::kBackgroundChinese)
                               .copy(0, 30, 45, 60)
                               .convertToFormat(QImage::Format_ARGB32);
    const QImage english = ArtLibrary::Image(COutputDlg::kBackgroundEnglish)
                               .copy(0, 30, 45, 60)
                               .convertToFormat(QImage::Format_ARGB32);
    // The two background pictures must differ in this area, or the comparison below would prove
    // nothing.
    ASSERT_NE(chinese, english);
    EXPECT_EQ(shot, chinese);
    g_Language = 0;
    panel->SetLanguage();
    EXPECT_EQ(panel->HpFamilyList()->currentText(), QStringLiteral("Bessel"));
    // Back in English the same area matches the English background again.
    EXPECT_EQ(panel->grab(QRect(0, 30, 45, 60)).toImage().convertToFormat(QImage::Format_ARGB32), english);
}

} // namespace
