// The output editor's fields: what bad typed text turns into, a whole channel shown after a preset
// file was loaded, and the panel's pictures in both languages.

#include "OutputDlgFixture.h"

#include "DialogTestSupport.h"

#include "ArtLibrary.h"
#include "FontStatic.h"
#include "KVR6Doc.h"

#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
using namespace outputtest;

std::string Text(const QLineEdit* field)
{
    return field->text().toStdString();
}

// CH1 as the model holds it before each typed entry; no device is connected, so nothing is sent.
class TypedEntry : public OutputDlgFixture
{
public:
    void SetUp() override
    {
        OutputDlgFixture::SetUp();
        if (HasFatalFailure())
            return;
        CFilter& band = Band(0, kBand);
        band.SetFrequency(1000, 0);
        band.SetGainStep(260);
        band.SetBandwidthStep(30);
        Out(0).GetHPFilter()->SetFrequency(80, 0);
        Out(0).GetLPFilter()->SetFrequency(8000, 0);
        Out(0).SetLimiterThreshold(250);
        Out(0).SetLimiterAttack(20);
        Out(0).SetLimiterRelease(2);
        Out(0).SetGain(50);
        g_CurrentChannel = 0;
        panel->LoadChannel();
        panel->Show(COutputDlg::kShow);
        FrameTheWholePanel();
    }
};

struct BadEntry
{
    const char* name;
    std::function<CNumEdit*(COutputDlg&)> field;
    const char* typed;
    std::function<int(OutputDlgFixture&)> model;
    int value;         // what the model holds afterwards
    const char* shown; // what the field shows; null: not checked
};

void PrintTo(const BadEntry& c, std::ostream* os)
{
    *os << c.name;
}

class BadInput : public TypedEntry, public testing::WithParamInterface<BadEntry>
{
};

TEST_P(BadInput, IsReadByTheFieldsModeAndHeldInItsRange)
{
    const BadEntry& c = GetParam();
    CNumEdit* field = c.field(*panel);
    TypeAndEnter(field, QString::fromUtf8(c.typed));
    EXPECT_EQ(c.model(*this), c.value);
    if (c.shown != nullptr)
    {
        EXPECT_EQ(Text(field), c.shown);
    }
}

CNumEdit* FreqField(COutputDlg& p)
{
    return p.FreqEdit(kBand);
}
CNumEdit* QField(COutputDlg& p)
{
    return p.QEdit(kBand);
}
CNumEdit* GainField(COutputDlg& p)
{
    return p.GainEdit(kBand);
}
CNumEdit* HpField(COutputDlg& p)
{
    return p.HpFreqEdit();
}
CNumEdit* ThresholdField(COutputDlg& p)
{
    return p.ThresholdEdit();
}
CNumEdit* AttackField(COutputDlg& p)
{
    return p.AttackEdit();
}
CNumEdit* OutputGainField(COutputDlg& p)
{
    return p.OutputGainEdit();
}
int ModelFreq(OutputDlgFixture& t)
{
    return t.Band(0, kBand).GetFrequency();
}
int ModelQ(OutputDlgFixture& t)
{
    return t.Band(0, kBand).GetBandwidthStep();
}
int ModelGain(OutputDlgFixture& t)
{
    return t.Band(0, kBand).GetGainCode();
}
int ModelHp(OutputDlgFixture& t)
{
    return t.Out(0).GetHPFilter()->GetFrequency();
}
int ModelThreshold(OutputDlgFixture& t)
{
    return t.Out(0).GetLimiterThreshold();
}
int ModelAttack(OutputDlgFixture& t)
{
    return t.Out(0).GetLimiterAttack();
}
int ModelOutputGain(OutputDlgFixture& t)
{
    return t.Out(0).GetGain();
}

// Letters and "inf" read as no number, that is 0 in the field's unit; an empty field alike; a
// comma ends the number (it is no decimal point); out-of-range values stop at the range's end.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadInput,
    testing::Values(
        // Band frequency, whole hertz 20..20000.
        BadEntry{"FreqLetters", FreqField, "abc", ModelFreq, 20, "20"},
        BadEntry{"FreqEmpty", FreqField, "", ModelFreq, 20, "20"},
        BadEntry{"FreqAbove", FreqField, "30000", ModelFreq, 20000, "20000"},
        BadEntry{"FreqBelow", FreqField, "-5", ModelFreq, 20, "20"},
        BadEntry{"FreqComma", FreqField, "1500,5", ModelFreq, 1500, "1500"},
        BadEntry{"FreqInf", FreqField, "inf", ModelFreq, 20, "20"},
        // Band Q: no number is the widest bandwidth (Q 0.404, step 295), a huge Q the narrowest
        // a field takes (step 4).
        BadEntry{"QLetters", QField, "abc", ModelQ, 295, "0.429"},
        BadEntry{"QEmpty", QField, "", ModelQ, 295, "0.429"},
        BadEntry{"QAbove", QField, "99", ModelQ, 4, nullptr},
        BadEntry{"QBelow", QField, "-1", ModelQ, 295, "0.429"},
        BadEntry{"QInf", QField, "inf", ModelQ, 295, "0.429"},
        // Band gain, -20.0..+20.0 dB; 0 dB bypasses.
        BadEntry{"GainLetters", GainField, "abc", ModelGain, 200, "0.0"},
        BadEntry{"GainEmpty", GainField, "", ModelGain, 200, "0.0"},
        BadEntry{"GainAbove", GainField, "25", ModelGain, 400, "20.0"},
        BadEntry{"GainBelow", GainField, "-30", ModelGain, 0, "-20.0"},
        BadEntry{"GainComma", GainField, "1,5", ModelGain, 210, "1.0"},
        BadEntry{"GainInf", GainField, "inf", ModelGain, 200, "0.0"},
        // High-pass frequency, 20 Hz up to the low-pass field (8000 Hz).
        BadEntry{"HighPassLetters", HpField, "abc", ModelHp, 20, "20Hz"},
        BadEntry{"HighPassEmpty", HpField, "", ModelHp, 20, "20Hz"},
        BadEntry{"HighPassAbove", HpField, "30000", ModelHp, 8000, "8000Hz"},
        BadEntry{"HighPassBelow", HpField, "-5", ModelHp, 20, "20Hz"},
        BadEntry{"HighPassComma", HpField, "150,5", ModelHp, 150, "150Hz"},
        BadEntry{"HighPassInf", HpField, "inf", ModelHp, 20, "20Hz"},
        // Limiter threshold, -30.0..+6.0 dBu.
        BadEntry{"ThresholdLetters", ThresholdField, "abc", ModelThreshold, 300, "0.0dBu"},
        BadEntry{"ThresholdEmpty", ThresholdField, "", ModelThreshold, 300, "0.0dBu"},
        BadEntry{"ThresholdAbove", ThresholdField, "99", ModelThreshold, 360, "6.0dBu"},
        BadEntry{"ThresholdBelow", ThresholdField, "-99", ModelThreshold, 0, "-30.0dBu"},
        BadEntry{"ThresholdComma", ThresholdField, "-1,5", ModelThreshold, 290, "-1.0dBu"},
        BadEntry{"ThresholdInf", ThresholdField, "inf", ModelThreshold, 300, "0.0dBu"},
        // Limiter attack, 0.3..0.9 ms and 1..100 ms; between the two scales the old value stays.
        BadEntry{"AttackLetters", AttackField, "abc", ModelAttack, 0, "0.3ms"},
        BadEntry{"AttackEmpty", AttackField, "", ModelAttack, 0, "0.3ms"},
        BadEntry{"AttackAbove", AttackField, "500", ModelAttack, 106, "100ms"},
        BadEntry{"AttackBelow", AttackField, "-5", ModelAttack, 0, "0.3ms"},
        BadEntry{"AttackComma", AttackField, "1,5", ModelAttack, 7, "1ms"},
        BadEntry{"AttackInf", AttackField, "inf", ModelAttack, 0, "0.3ms"},
        BadEntry{"AttackBetweenScales", AttackField, "0.95", ModelAttack, 20, "14ms"},
        // Output gain, -60.0..0.0 dB, six typed characters at most.
        BadEntry{"OutputGainLetters", OutputGainField, "abc", ModelOutputGain, 60, "0.0dB"},
        BadEntry{"OutputGainEmpty", OutputGainField, "", ModelOutputGain, 60, "0.0dB"},
        BadEntry{"OutputGainAbove", OutputGainField, "5", ModelOutputGain, 60, "0.0dB"},
        BadEntry{"OutputGainBelow", OutputGainField, "-99", ModelOutputGain, 0, "-60.0dB"},
        BadEntry{"OutputGainComma", OutputGainField, "-1,5", ModelOutputGain, 59, "-1.0dB"},
        BadEntry{"OutputGainInf", OutputGainField, "inf", ModelOutputGain, 60, "0.0dB"},
        // "-12.345" is cut to "-12.34" as typed; 47.66 dB above the bottom truncates to 47.
        BadEntry{"OutputGainTooLong", OutputGainField, "-12.345", ModelOutputGain, 47, "-13.0dB"}),
    [](const testing::TestParamInfo<BadEntry>& info) { return info.param.name; });

TEST_F(TypedEntry, ACommaInTheQFieldEndsTheNumber)
{
    TypeAndEnter(panel->QEdit(kBand), "1,5");
    const int comma = Band(0, kBand).GetBandwidthStep();
    TypeAndEnter(panel->QEdit(kBand + 1), "1");
    EXPECT_EQ(comma, Band(0, kBand + 1).GetBandwidthStep());
    EXPECT_NE(comma, 30);
}

// ---- A preset file with every value off its default ----------------------------------------------

struct ChannelValues
{
    static int Freq(int c, int i) { return 40 + 600 * i + 7 * c; }
    static int Code(int c, int i) { return 201 + i + 5 * c; }
    static int Step(int c, int i) { return 10 + i + c; }
    static bool Off(int c, int i) { return i == c; }
    static int HpHz(int c) { return 30 + 10 * c; }
    static int LpHz(int c) { return 12000 - 1000 * c; }
    static int HpFamily(int c) { return c % 3; }
    static int LpFamily(int c) { return (c + 2) % 3; }
    static int HpSlope(int c) { return (c + 1) % 9; }
    static int LpSlope(int c) { return (c + 3) % 9; }
    static int Threshold(int c) { return 100 + 20 * c; }
    static int Attack(int c) { return 10 + c; }
    static int Release(int c) { return c % 6; }
    static int Gain(int c) { return 30 + c; }
    static int Mode(int c) { return c == 3 ? 1 : 0; }
};

std::string Tenths(int tenths)
{
    // Appended piece by piece: GCC 12 at -O3 misreads a chain of operator+ temporaries as an
    // overflowing copy (-Wstringop-overflow).
    const int a = std::abs(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(a / 10);
    text += '.';
    text += std::to_string(a % 10);
    return text;
}

// The file as the program writes it: the tag's length byte, the tag, the whole preset image.
void WritePresetFile(const std::filesystem::path& path, const PresetImage& image)
{
    std::ofstream out(path, std::ios::binary);
    const std::string tag = g_FileVersionTag;
    out.put(static_cast<char>(tag.size()));
    out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
    out.write(reinterpret_cast<const char*>(&image), sizeof image);
}

class PresetFile : public OutputDlgFixture
{
};

TEST_F(PresetFile, EveryChannelShowsEveryValueOfTheFile)
{
    PresetImage image = g_CurrentPreset;
    for (int c = 0; c < kOutputChannels; ++c)
    {
        auto* record = reinterpret_cast<std::uint8_t*>(&image.outputs[c]);
        for (int i = 0; i < COutputDlg::kBands; ++i)
        {
            const Bytes band = BandBytes(ChannelValues::Freq(c, i),
                                         ChannelValues::Off(c, i) ? 600 : ChannelValues::Code(c, i) + 400,
                                         ChannelValues::Step(c, i));
            std::copy(band.begin(), band.end(), record + 8 * i);
        }
        const Bytes crossover =
            CrossoverBytes(ChannelValues::HpHz(c), ChannelValues::HpFamily(c), ChannelValues::HpSlope(c),
                           ChannelValues::LpHz(c), ChannelValues::LpFamily(c), ChannelValues::LpSlope(c));
        std::copy(crossover.begin(), crossover.end(), record + 256);
        PutWord(record + 250, ChannelValues::Gain(c));
        record[254] = static_cast<std::uint8_t>(ChannelValues::Mode(c));
        PutWord(record + 288, ChannelValues::Threshold(c));
        record[290] = static_cast<std::uint8_t>(ChannelValues::Attack(c));
        record[291] = static_cast<std::uint8_t>(ChannelValues::Release(c));
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qad-output-" + std::to_string(::getpid()) + ".dsps");
    WritePresetFile(path, image);
    ScriptedFileDialogs files;
    files.Answer({QString::fromStdString(path.string())});
    ASSERT_EQ(view.DoLoadPresetFile(), 1);
    std::filesystem::remove(path);

    for (int c = 0; c < kOutputChannels; ++c)
    {
        SCOPED_TRACE("channel " + std::to_string(c));
        g_CurrentChannel = c;
        panel->LoadChannel();
        for (int i = 0; i < COutputDlg::kBands; ++i)
        {
            SCOPED_TRACE("band " + std::to_string(i));
            EXPECT_EQ(Text(panel->FreqEdit(i)), std::to_string(ChannelValues::Freq(c, i)));
            EXPECT_EQ(panel->QSpin(i)->GetPos(), ChannelValues::Step(c, i));
            if (ChannelValues::Off(c, i))
            {
                EXPECT_EQ(Text(panel->GainEdit(i)), "0.0");
                EXPECT_EQ(panel->BypassButton(i)->GetState(), 1);
                EXPECT_EQ(panel->Slider(i)->GetValue(), 200);
            }
            else
            {
                EXPECT_EQ(Text(panel->GainEdit(i)), Tenths(ChannelValues::Code(c, i) - 200));
                EXPECT_EQ(panel->BypassButton(i)->GetState(), 0);
                EXPECT_EQ(panel->Slider(i)->GetValue(), ChannelValues::Code(c, i));
            }
            EXPECT_EQ(panel->FreqEdit(i)->isEnabled(), ChannelValues::Mode(c) == 0);
            EXPECT_EQ(panel->QEdit(i)->isEnabled(), ChannelValues::Mode(c) == 0);
        }
        EXPECT_EQ(Text(panel->HpFreqEdit()), std::to_string(ChannelValues::HpHz(c)) + "Hz");
        EXPECT_EQ(Text(panel->LpFreqEdit()), std::to_string(ChannelValues::LpHz(c)) + "Hz");
        EXPECT_EQ(panel->HpFamilyList()->currentIndex(), ChannelValues::HpFamily(c));
        EXPECT_EQ(panel->LpFamilyList()->currentIndex(), ChannelValues::LpFamily(c));
        EXPECT_EQ(panel->HpSlopeList()->currentIndex(), ChannelValues::HpSlope(c));
        EXPECT_EQ(panel->LpSlopeList()->currentIndex(), ChannelValues::LpSlope(c));
        EXPECT_EQ(Text(panel->ThresholdEdit()), Tenths(ChannelValues::Threshold(c) - 300) + "dBu");
        EXPECT_EQ(Text(panel->AttackEdit()), std::to_string(ChannelValues::Attack(c) - 6) + "ms");
        EXPECT_EQ(panel->ReleaseList()->currentIndex(), ChannelValues::Release(c));
        EXPECT_EQ(Text(panel->OutputGainEdit()), Tenths(10 * (ChannelValues::Gain(c) - 60)) + "dB");
        EXPECT_EQ(panel->ModeButton()->GetState(), ChannelValues::Mode(c));
        EXPECT_EQ(eqMode->GetState(), ChannelValues::Mode(c));
        EXPECT_EQ(allBypass->GetCheck(), 0);
        EXPECT_FALSE(panel->AllBypassCheck()->isChecked());
    }
}

// Values beyond a field's range reach the model from the device, or from a file after its user
// said yes to loading it as it is: the model keeps them as they are, the fields show them held in
// their ranges without the spin's "Data err" box, and a click writes nothing back.
TEST_F(PresetFile, ValuesBeyondAFieldsRangeFromAFileOrTheDeviceShowHeldInTheFields)
{
    const auto putBeyond = [](std::uint8_t* record)
    {
        const Bytes band = BandBytes(25000, 900, 400);
        std::copy(band.begin(), band.end(), record + 8 * kBand);
        PutWord(record + 288, 0x2020); // the default spaces of the limiter slot
        record[290] = 200;
        record[291] = 0x20;
        PutWord(record + 250, 200);
    };
    const auto showsThemHeld = [&]
    {
        g_CurrentChannel = 0;
        panel->LoadChannel();
        EXPECT_EQ(Text(panel->FreqEdit(kBand)), "20000");
        EXPECT_EQ(panel->QSpin(kBand)->GetPos(), 295);
        EXPECT_EQ(Text(panel->GainEdit(kBand)), "20.0");
        EXPECT_EQ(Text(panel->ThresholdEdit()), "6.0dBu");
        EXPECT_EQ(Text(panel->AttackEdit()), "100ms");
        EXPECT_EQ(panel->ReleaseList()->currentIndex(), -1);
        EXPECT_EQ(Text(panel->OutputGainEdit()), "0.0dB");
        // A click into a field that shows a held value writes nothing back.
        QTest::mouseClick(panel->ThresholdEdit(), Qt::LeftButton);
        QTest::mouseClick(panel->FreqEdit(kBand), Qt::LeftButton);
        panel->setFocus();
        EXPECT_EQ(Out(0).GetLimiterThreshold(), 0x2020);
        EXPECT_EQ(Band(0, kBand).GetFrequency(), 25000);
        EXPECT_EQ(Out(0).GetGain(), 200);
    };

    PresetImage image = g_CurrentPreset;
    putBeyond(reinterpret_cast<std::uint8_t*>(&image.outputs[0]));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qad-output-range-" + std::to_string(::getpid()) + ".dsps");
    WritePresetFile(path, image);
    ScriptedFileDialogs files;
    files.Answer({QString::fromStdString(path.string())});
    boxes.Answer({MessageBoxPort::IdYes});
    EXPECT_EQ(view.DoLoadPresetFile(), 1);
    std::filesystem::remove(path);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxPort::YesNo);
    EXPECT_TRUE(
        boxes.shown[0].text.startsWith(QStringLiteral("The file holds 4 values outside their ranges")))
        << boxes.shown[0].text.toStdString();
    showsThemHeld();

    InitData();
    view.GetModel()->LoadPresetImage(g_CurrentPreset, 0);
    SimPresetImage live = view.amp.Image(0);
    putBeyond(live.data() + simimage::OutputOffset(0));
    view.amp.SetImage(0, live);
    ASSERT_TRUE(view.ConnectAndRead());
    showsThemHeld();
    EXPECT_EQ(boxes.shown.size(), 1u) << "no box but the question";
}

// ---- What the panel draws ------------------------------------------------------------------------

// The band being edited shows as the panel draws it, in both languages, in the main view's frame
// and at the panel's whole size: its number in red and every other number in grey, its gain field
// in the highlighted look, and the one bypassed band's button unlike the buttons of the bands on
// either side of it, which look alike.
TEST_F(OutputDlgFixture, TheBandBeingEditedAndTheBypassedBandShowAsTheyAre)
{
    constexpr int kEdited = 13;
    constexpr int kBypassed = 11;
    for (int i = 0; i < COutputDlg::kBands; ++i)
        Band(0, i).SetGainStep(i == kBypassed ? 200 : 230 + 10 * (i % 3));
    Band(0, kBypassed).SetBypass(1);
    g_CurrentChannel = 0;
    panel->LoadChannel();
    panel->Show(COutputDlg::kShow);
    panel->HighlightBandLabel(kEdited, 1);
    panel->SetActiveEdit(kEdited, 2, 1);
    const auto red = [](const QColor& p) { return p.red() >= 160 && p.green() <= 90 && p.blue() <= 90; };
    const auto grey = [](const QColor& p)
    { return p.red() >= 120 && std::abs(p.red() - p.green()) <= 12 && std::abs(p.red() - p.blue()) <= 12; };
    // What a control shows of itself within a picture of the panel drawn at `origin`.
    const auto part = [&](const QImage& picture, const QWidget* control, QPoint origin)
    { return picture.copy(QRect(control->mapTo(panel.get(), QPoint(0, 0)) + origin, control->size())); };
    const auto count = [](const QImage& image, const std::function<bool(const QColor&)>& is)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += is(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    for (int language : {0, 1})
    {
        SCOPED_TRACE(language ? "Chinese" : "English");
        g_Language = language;
        panel->SetLanguage();
        QApplication::processEvents();
        const QImage inFrame = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint panelInFrame = panel->mapTo(frame, QPoint(0, 0));
        const QRect frameInTheView = frame->geometry();
        FrameTheWholePanel();
        const QImage whole = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        frame->setGeometry(frameInTheView);
        panel->setGeometry(frame->rect());
        for (const auto& [picture, origin] :
             {std::pair{inFrame, panelInFrame}, std::pair{whole, QPoint(0, 0)}})
        {
            for (int band : {kEdited - 1, kEdited, kEdited + 1})
            {
                SCOPED_TRACE(band + 1);
                const QImage number = part(picture, panel->BandLabel(band), origin);
                if (band == kEdited)
                {
                    EXPECT_GT(count(number, red), 3);
                    EXPECT_EQ(count(number, grey), 0);
                }
                else
                {
                    EXPECT_EQ(count(number, red), 0);
                    EXPECT_GT(count(number, grey), 3);
                }
            }
            // A field's ground, where no digit is: a pixel just inside its left end.
            const auto ground = [&](int band)
            {
                const QImage field = part(picture, panel->GainEdit(band), origin);
                return field.pixelColor(2, field.height() / 2);
            };
            EXPECT_NE(ground(kEdited), ground(kEdited - 1));
            EXPECT_EQ(ground(kEdited - 1), ground(kEdited + 1));
            const QImage before = part(picture, panel->BypassButton(kBypassed - 1), origin);
            const QImage bypassed = part(picture, panel->BypassButton(kBypassed), origin);
            const QImage after = part(picture, panel->BypassButton(kBypassed + 1), origin);
            EXPECT_EQ(before, after);
            EXPECT_NE(bypassed, before);
        }
    }
    g_Language = 0;
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

} // namespace
