// Every text the windows show is whole, in both languages: each visible control of every window,
// the main view's type buttons with every speaker name, every numeric field with the widest text
// of its range and the texts of both ends of it, measured in the font the control draws it in
// against the room it has.

#include "TemplateWindows.h"
#include "TextFaults.h"

#include "NameField.h"
#include "NumEdit.h"

#include <QFontMetricsF>
#include <QLineEdit>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace
{
void ExpectTextsWhole(QWidget& window, const WindowCase&)
{
    for (QWidget* control : ShownControls(window, Qt::FindChildrenRecursively))
    {
        const std::string fault = TextFault(*control);
        EXPECT_EQ(fault, "") << Describe(control);
    }
}

using WholeTextsTest = TemplateWindowTest;

TEST_P(WholeTextsTest, EveryControlShowsItsTextsWhole)
{
    OpenAndCheck(std::get<0>(GetParam()), ExpectTextsWhole);
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeTextsTest, EveryTemplateWindowInBothLanguages(), TemplateWindowName);

// The widest names a preset can hold, 15 bytes each: wide capitals, the widest sign, seven Chinese
// characters and a letter with seven more.
const char* const kWidestPresetNames[] = {
    "WWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMM", "@@@@@@@@@@@@@@@",
    "流行音乐现场版",  "W赢赢赢赢赢赢赢", "%%%%%%%%%%%%%%%",
};

// The presets hold the widest names, as the names stored in this session hold them.
class PresetNameTextsTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        TemplateWindowTest::SetUp();
        for (int bank = 0; bank < 6; ++bank)
            CopyStringToField(g_PresetBanks[bank].name, kPresetNameBytes,
                              Utf8ToGbk(kWidestPresetNames[bank]));
    }
};

// The windows that show the presets' names: the manager's list and the load and save dialogs'
// preset buttons.
std::vector<WindowCase> PresetNameWindows()
{
    std::vector<WindowCase> windows;
    for (const WindowCase& c : kTemplateWindows)
    {
        const std::string_view name = c.name;
        if (name == "PresetManager" || name == "PresetLoad" || name == "PresetSave")
            windows.push_back(c);
    }
    return windows;
}

// Each name drawn whole, in a legible size, inside its room. The manager's name box is left out: an
// edit box scrolls what it holds, as the user types into it.
TEST_P(PresetNameTextsTest, TheWidestNamesShowWholeInALegibleSizeWhereverPresetNamesShow)
{
    OpenAndCheck(std::get<0>(GetParam()),
                 [](QWidget& window, const WindowCase&)
                 {
                     // A line of two scripts is drawn as a run of each, one after the other.
                     QString drawn;
                     for (QWidget* control : ShownControls(window, Qt::FindChildrenRecursively))
                     {
                         if (qobject_cast<QLineEdit*>(control) != nullptr)
                             continue;
                         EXPECT_EQ(TextFault(*control), "") << Describe(control);
                         for (const DrawnTextItem& item : TextInkRecorder::Record(*control))
                             drawn += item.text;
                         drawn += QLatin1Char('\n');
                     }
                     for (const char* name : kWidestPresetNames)
                         EXPECT_TRUE(drawn.contains(QString::fromUtf8(name)))
                             << name << " is not shown whole";
                 });
}

INSTANTIATE_TEST_SUITE_P(Windows, PresetNameTextsTest,
                         testing::Combine(testing::ValuesIn(PresetNameWindows()), testing::Values(0, 1)),
                         TemplateWindowName);

// The values whose texts a field is checked with: both ends of its range and the one whose text is
// widest in the field's font (a frequency's five digits, a Q of 28.877 or 16.052, a delay's
// 20.000, a level's -30.0dBu). Fields of one format and font share the search.
std::set<int> ValuesToShow(const CNumEdit& field)
{
    const NumEditFormat& format = field.Format();
    using Key = std::tuple<int, int, int, double, double, QString>;
    static std::map<Key, int> widestOf;
    const Key key{format.mode, format.minimum, format.maximum,
                  format.step, format.offset,  field.font().key()};
    auto widest = widestOf.find(key);
    if (widest == widestOf.end())
    {
        const QFontMetricsF metrics(field.font());
        int value = format.minimum;
        double width = -1;
        for (int v = format.minimum; v <= format.maximum; ++v)
        {
            const auto text = format.Show(v);
            const double w = text ? metrics.horizontalAdvance(QString::fromStdString(*text)) : -1;
            if (w > width)
            {
                width = w;
                value = v;
            }
        }
        widest = widestOf.emplace(key, value).first;
    }
    return {format.minimum, format.maximum, widest->second};
}

// Each value's text as the field draws it: all of it, inside the field and the clip it is drawn
// under, none of it scrolled away, in a legible size of the field's font.
void ExpectFieldTextsWhole(QWidget& window, const WindowCase&)
{
    for (QWidget* control : ShownControls(window, Qt::FindChildrenRecursively))
    {
        auto* field = qobject_cast<CNumEdit*>(control);
        if (field == nullptr || field->Format().mode == NUMMODE_BLANK)
            continue;
        const int kept = field->GetValue();
        for (const int value : ValuesToShow(*field))
        {
            field->SetValue(value);
            const std::string text = field->Format().Show(value).value_or("");
            // A selected text is drawn once more over its selection, whole each time.
            const std::vector<DrawnTextItem> drawn = TextInkRecorder::Record(*field);
            EXPECT_FALSE(drawn.empty()) << Describe(field) << " showing " << text;
            for (const DrawnTextItem& item : drawn)
                EXPECT_EQ(item.text.toStdString(), text) << Describe(field);
            EXPECT_EQ(TextFault(*field), "") << Describe(field) << " showing " << text;
        }
        field->SetValue(kept);
    }
}

using NumericFieldTextsTest = TemplateWindowTest;

TEST_P(NumericFieldTextsTest, EveryNumericFieldShowsTheWidestTextsOfItsRangeWhole)
{
    OpenAndCheck(std::get<0>(GetParam()), ExpectFieldTextsWhole);
}

INSTANTIATE_TEST_SUITE_P(Windows, NumericFieldTextsTest, EveryTemplateWindowInBothLanguages(),
                         TemplateWindowName);

using TypeButtonTextsTest = MainViewFixture;

// The type buttons show the speaker's name in whatever place the user gives a channel; the longest
// names of both languages are the ones that met the buttons' width.
TEST_F(TypeButtonTextsTest, EverySpeakerNameShowsWholeOnEveryTypeButton)
{
    OpenAndRead();
    for (const int language : {0, 1})
    {
        if (g_Language != language)
            view->OnLanguageMenu();
        for (int code = 0; code < kSpeakerCodeCount; ++code)
        {
            for (int channel = 0; channel < kOutputChannels; ++channel)
                g_SystemBlock[kSysSpeakerCodes + channel] = static_cast<std::uint8_t>(code);
            view->RefreshTypeButtonTexts();
            for (int channel = 0; channel < kOutputChannels; ++channel)
            {
                auto* button = At<QWidget>(CViewServices::kTypeFirst + channel);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(TextFault(*button), "") << "CH" << channel + 1 << " as " << SpeakerTypeName(code)
                                                  << " (" << (language != 0 ? "zh" : "en") << ")";
            }
        }
    }
}
} // namespace
