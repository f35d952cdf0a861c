#include "ParameterTable.h"
#include "ByteOrder.h"
#include "DataDefine.h"
#include "Filter.h"
#include "KTV_OutData.h"
#include "KVR6Doc.h"
#include "ViewServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// A document whose every channel holds values a fresh amplifier does not have, written to a
// preset file and loaded back into a fresh image, as a user loading a tuned car's file would.
class ParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetDialogsState();
        m_Document = std::make_unique<CKVR6Doc>();
        Model().LoadPresetImage(g_CurrentPreset, 0);
        Tune();
        m_File =
            std::filesystem::temp_directory_path() / ("qad-table-" + std::to_string(::getpid()) + ".dsps");
        ASSERT_TRUE(m_Document->SerializePreset(m_File, FileMode::Store));

        InitData();
        m_Document = std::make_unique<CKVR6Doc>();
        Model().LoadPresetImage(g_CurrentPreset, 0);
        ASSERT_TRUE(m_Document->SerializePreset(m_File, FileMode::Load));

        // The listening positions' table holds other delays: the table shows the channels' own.
        g_ListenPositions[kListenCurrentByte] = 2;
        WriteSignedWord(g_ListenPositions + 2 * (2 * 6 + 0), 48);
        WriteSignedWord(g_ListenPositions + 2 * (2 * 6 + 5), 480);
    }

    void TearDown() override
    {
        std::filesystem::remove(m_File);
        ResetDialogsState();
    }

    CKTV_Data& Model() { return m_Document->GetData(); }

    void Tune()
    {
        CKTV_OutData& ch1 = *Model().GetOutData(0);
        ch1.GetBand(0)->SetType(kLowShelf);
        ch1.GetBand(0)->SetSlope(1, 1);
        ch1.GetBand(0)->SetGainStep(260); // +6.0 dB
        ch1.GetBand(1)->SetGainStep(150); // -5.0 dB, then bypassed
        ch1.GetBand(1)->SetBypass(1);
        ch1.GetBand(2)->SetFrequency(1234, 1);
        ch1.GetBand(2)->SetGainStep(215);  // +1.5 dB
        ch1.GetHPFilter()->SetSlope(8, 1); // off: family and frequency stay
        ch1.SetPhase(1);
        ch1.SetGain(0); // the gain-zero flag
        ch1.SetMute(0);
        ch1.SetLimiterThreshold(350); // 5.0 dBu
        ch1.SetLimiterAttack(8);      // 2 ms
        ch1.SetLimiterRelease(5);
        ch1.SetDelay(960); // 20 ms

        CKTV_OutData& ch6 = *Model().GetOutData(5);
        ch6.GetBand(30)->SetType(kHighShelf);
        ch6.GetBand(30)->SetSlope(0, 1);
        ch6.GetLPFilter()->SetFamily(1, 1);
        ch6.GetLPFilter()->SetSlope(3, 1);
        ch6.GetLPFilter()->SetFrequency(80, 1);
        ch6.SetGain(54);         // -6.0 dB
        ch6.SetLimiterAttack(2); // 0.5 ms
        ch6.SetDelay(24);        // 0.5 ms
    }

    std::unique_ptr<CKVR6Doc> m_Document;
    std::filesystem::path m_File;
};

struct Cell
{
    int row;
    int column;
    const char* english;
    const char* chinese;
};

// Every kind of row: labels (the irregular English ones of bands 15, 30, 31 and the two-space
// Chinese ones included), band types, gains, frequencies, Q and shelf slopes, both crossovers, the
// strip values, the channels' own delays and the limiter.
const Cell kCells[] = {
    {0, 0, "EQ1 Type", "均衡1类型"},
    {3, 0, "EQ1 Q", "均衡1Q值"},
    {71, 0, "EQ15Gain", "均衡15增益"},
    {72, 0, "EQ15req", "均衡15频率"},
    {73, 0, "EQ15Q", "均衡15Q值"},
    {70, 0, "EQ15 Type", "均衡15类型"},
    {147, 0, "EQ30req", "均衡30频率"},
    {153, 0, "EQ31Q", "均衡31Q值"},
    {4, 0, "", ""},
    {154, 0, "", ""},
    {155, 0, "HPF_Type", "低切类型"},
    {161, 0, "LPF_Oct", "高切斜率"},
    {163, 0, "POL", "相  位"},
    {164, 0, "Delay", "延  时"},
    {166, 0, "Mute", "静  音"},
    {169, 0, "Attach", "响应时间"},
    {171, 0, "", ""},
    // CH1: a low shelf of 12 dB/oct, a bypassed band, a moved band, the high-pass off.
    {0, 1, "Lo_Shf", "低架"},
    {1, 1, "6.0dB", "6.0dB"},
    {3, 1, "12dB/Oct", "12dB/Oct"},
    {6, 1, "0.0dB", "0.0dB"},
    {5, 1, "PEQ", "参量均衡"},
    {12, 1, "1234Hz", "1234Hz"},
    {11, 1, "1.5dB", "1.5dB"},
    {13, 1, "7.588", "7.588"},
    {9, 1, "", ""},
    {155, 1, "Link_Ril", "宁克"},
    {157, 1, "OFF", "OFF"},
    {163, 1, "Pol-", "反相"},
    {164, 1, "20.000MS", "20.000毫秒"},
    {165, 1, "-60.0dB", "-60.0dB"},
    {166, 1, "OFF", "静音"},
    {168, 1, "5.0dBu", "5.0dBu"},
    // CH2 keeps the fresh slot of spaces: a threshold word of 0x2020 has no level, and the attack
    // byte 0x20 beside it is a filler, no time.
    {168, 2, "", ""},
    {169, 2, "", ""},
    {169, 1, "2ms", "2ms"},
    {170, 1, "Atk * 32", "Atk * 32"},
    // CH2 keeps a fresh channel's values.
    {163, 2, "Pol+", "正相"},
    {166, 2, "On", "开音"},
    {2, 2, "20Hz", "20Hz"},
    {152, 2, "20000Hz", "20000Hz"},
    // CH6: a high shelf of 6 dB/oct in the last band, a Bessel low-pass of 24 dB/oct at 80 Hz.
    {150, 6, "Hi_Shf", "高架"},
    {153, 6, "6dB/Oct", "6dB/Oct"},
    {159, 6, "Bessel", "贝塞尔"},
    {160, 6, "80Hz", "80Hz"},
    {161, 6, "24dB/Oct", "24dB/Oct"},
    {165, 6, "-6.0dB", "-6.0dB"},
    {164, 6, "0.500MS", "0.500毫秒"},
    {169, 6, "0.5ms", "0.5ms"},
};

TEST_F(ParameterTableTest, ShowsEveryKindOfRowInBothLanguages)
{
    for (int language : {0, 1})
    {
        g_Language = language;
        const ParameterTable table = BuildParameterTable(Model());
        ASSERT_EQ(table.rows.size(), 172u);
        for (const Cell& c : kCells)
            EXPECT_EQ(table.rows[c.row][c.column].toStdString(), language ? c.chinese : c.english)
                << (language ? "Chinese" : "English") << ", row " << c.row << ", column " << c.column;
    }
}

TEST_F(ParameterTableTest, EveryBlockEndsWithAnEmptyRowAndTheTitlesFollowTheLanguage)
{
    const ParameterTable english = BuildParameterTable(Model());
    EXPECT_EQ(english.titles[0], QStringLiteral("Args"));
    EXPECT_EQ(english.titles[1], QStringLiteral("Front.Left"));
    EXPECT_EQ(english.titles[6], QStringLiteral("Sub"));
    g_Language = 1;
    const ParameterTable chinese = BuildParameterTable(Model());
    EXPECT_EQ(chinese.titles[0], QStringLiteral("参数"));
    EXPECT_EQ(chinese.titles[4], QStringLiteral("后右"));
    for (int row : {4, 79, 154, 158, 162, 167, 171})
        for (int c = 0; c < ParameterTable::kColumns; ++c)
            EXPECT_TRUE(english.rows[row][c].isEmpty()) << "row " << row << ", column " << c;
}

TEST_F(ParameterTableTest, DelaysFollowTheUnitOfTheMainViewNotTheValues)
{
    const QString ms = BuildParameterTable(Model()).rows[164][1];
    g_DelayUnit = 2;
    const QString cm = BuildParameterTable(Model()).rows[164][1];
    g_DelayUnit = 1;
    const QString inch = BuildParameterTable(Model()).rows[164][1];
    EXPECT_EQ(ms.toStdString(), "20.000MS");
    EXPECT_EQ(cm.toStdString(), "692.00CM");
    EXPECT_EQ(inch.toStdString(), "272.37INCH");
    // Another listening position changes nothing: the delay is the channel's own.
    g_DelayUnit = 0;
    for (int position : {0, 3})
    {
        g_ListenPositions[kListenCurrentByte] = static_cast<std::uint8_t>(position);
        EXPECT_EQ(BuildParameterTable(Model()).rows[164][1].toStdString(), "20.000MS") << position;
    }
    Model().GetOutData(0)->SetDelay(48);
    EXPECT_EQ(BuildParameterTable(Model()).rows[164][1].toStdString(), "1.000MS");
}
} // namespace
