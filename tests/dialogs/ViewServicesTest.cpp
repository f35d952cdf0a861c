/*
 * Checks the view's shared services against fixed numbers. FormatDelay is run over a table of
 * cases that set the globals g_DelayUnit and g_Language first, and once more under a German
 * locale. The dialog-unit conversion is checked against known sizes. Device operations go through
 * a test view that connects to a simulated amplifier and waits for the frame a command produces.
 * The preset name shown is read from g_CurrentPreset.
 */
#include "DialogTestView.h"
#include "DialogUnits.h"
#include "GermanLocale.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace
{
// One FormatDelay case: the unit and language written to the globals, the delay in steps, and the
// text expected back.
struct DelayCase
{
    int unit;
    int language;
    int delay;
    const char* text;
};

// Keeps the case readable (and free of padding bytes) wherever gtest prints it.
void PrintTo(const DelayCase& c, std::ostream* os)
{
    *os << "unit " << c.unit << (c.language ? " zh " : " en ") << c.delay;
}

class FormatDelayTest : public testing::TestWithParam<DelayCase>
{
protected:
    // Each case writes process-wide globals, so the dialog state is reset first and no earlier
    // case's unit or language carries over.
    void SetUp() override { ResetDialogsState(); }
};

TEST_P(FormatDelayTest, ShowsTheDelayInTheUnitAndLanguage)
{
    const DelayCase& c = GetParam();
    g_DelayUnit = c.unit;
    g_Language = c.language;
    EXPECT_EQ(CViewServices::FormatDelay(c.delay).toStdString(), c.text);
}

// 960 steps are exactly 20 ms; 20 ms of sound at 0.346 m/ms is 692 cm, or 272.37 inches.
INSTANTIATE_TEST_SUITE_P(UnitsAndLanguages, FormatDelayTest,
                         testing::Values(DelayCase{0, 0, 960, "20.000MS"}, DelayCase{0, 1, 960, "20.000毫秒"},
                                         DelayCase{0, 0, 0, "0.000MS"}, DelayCase{0, 0, 1, "0.021MS"},
                                         DelayCase{1, 0, 960, "272.37INCH"}, DelayCase{1, 1, 48, "13.62英寸"},
                                         DelayCase{2, 0, 960, "692.00CM"}, DelayCase{2, 1, 24, "17.30厘米"},
                                         DelayCase{3, 0, 960, ""}, DelayCase{-1, 1, 960, ""}),
                         [](const testing::TestParamInfo<DelayCase>& info)
                         {
                             // Test names may hold only letters, digits and underscores, so unit
                             // -1 is named 9. That gives Unit9Zh960, and every generated name
                             // stays distinct.
                             return "Unit" + std::to_string(info.param.unit < 0 ? 9 : info.param.unit) +
                                    (info.param.language ? "Zh" : "En") + "Delay" +
                                    std::to_string(info.param.delay);
                         });

TEST(FormatDelayLocale, KeepsTheDecimalPointUnderAGermanLocale)
{
    // The guard keeps the German locale for the rest of the test, so 30 steps (0.625 ms) must
    // still print with a point and not a comma.
    const GermanLocale german;
    g_DelayUnit = 0;
    g_Language = 0;
    EXPECT_EQ(CViewServices::FormatDelay(30).toStdString(), "0.625MS");
}

TEST(DialogUnitsTest, ConvertsTemplateUnitsToPixels)
{
    // The main view's template, and odd values that round half away from zero.
    EXPECT_EQ(DialogUnits::Size(852, 377), QSize(1278, 660));
    // The expected values fit 1.5 pixels per horizontal unit and 1.75 per vertical unit, with
    // halves rounded up. For example, 5 gives 7.5 and so 8, 14 gives 24.5 and so 25, and 3 gives
    // 5.25 and so 5.
    EXPECT_EQ(DialogUnits::Rect(5, 3, 32, 14), QRect(8, 5, 48, 25));
    EXPECT_EQ(DialogUnits::X(1), 2);
    EXPECT_EQ(DialogUnits::Y(2), 4);
    EXPECT_EQ(DialogUnits::Y(1), 2);
    EXPECT_EQ(DialogUnits::X(0), 0);
}

TEST(ViewServicesTest, DeviceOperationsReachTheAmplifierAndTheFlagFollowsTheLink)
{
    DialogTestView view;
    EXPECT_EQ(view.m_bConnected, 0);
    ASSERT_TRUE(view.ConnectAndRead());
    EXPECT_EQ(view.m_bConnected, 1);

    view.MarkFrames();
    view.SendCommand(64, 0);
    // Only a frame of that kind addressed to channel 64 counts as the write arriving.
    const auto frame = view.WaitForFrame([](const SimFrame& f) { return f.kind == 0xB3 && f.channel == 64; });
    ASSERT_TRUE(frame.has_value()) << "the system write never reached the amplifier";

    view.Connection()->Disconnect();
    EXPECT_EQ(view.m_bConnected, 0);
}

TEST(ViewServicesTest, ShowCurrentPresetNameShowsTheLiveImagesName)
{
    DialogTestView view;
    const char name[] = "Jazz Club      ";
    // The 15-character space-padded name plus its terminator fills all 16 bytes. The label may
    // keep the padding, so the check trims it.
    std::copy(name, name + 16, g_CurrentPreset.name);
    view.ShowCurrentPresetName();
    EXPECT_EQ(view.presetName.trimmed(), QStringLiteral("Jazz Club"));
}
} // namespace
