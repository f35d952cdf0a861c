// Every text the windows show is whole, in both languages: each visible control of every window,
// the main view's type buttons with every speaker name, measured in the font the control draws it
// in against the room it has.

#include "TemplateWindows.h"
#include "TextFaults.h"

#include <string>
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
