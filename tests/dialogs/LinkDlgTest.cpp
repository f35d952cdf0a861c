// The channel-link dialogs: the popup's choices as posted messages, the confirmation dialog's
// buttons and its texts exactly as worded, the whole-car choice.

#include "All_Link_Dlg.h"
#include "ArtLibrary.h"
#include "BitButton.h"
#include "CH_Link_Dlg.h"
#include "ChannelLinks.h"
#include "DataDefine.h"
#include "DialogTestSupport.h"
#include "FontStatic.h"
#include "MessageRecorder.h"
#include "UserMessages.h"
#include "ViewServices.h"
#include "XPButton.h"
#include "hLinkDialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
// These are the four option texts that SetUpJoin hands to every join-form dialog.
const std::array<QString, 4> kJoinTexts = {
    QStringLiteral("Copy crossover and EQ"), QStringLiteral("Link output level"),
    QStringLiteral("Link only - Keep the current settings of two channels"),
    QStringLiteral("HP / LP frequency, type, slope, polarity, all 31 EQ bands")};

// Dialog state and the list of missing pictures are reset before and after each test. A picture id
// the art lacks fails the test at teardown.
class LinkDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetDialogsState();
        ArtLibrary::ForgetMissing();
    }
    void TearDown() override
    {
        EXPECT_TRUE(ArtLibrary::MissingIds().empty()) << "a picture id the art does not have";
        ResetDialogsState();
    }

    // The groups as the view has them: members of group n with their link modes.
    static void Group(int n, std::initializer_list<int> members, int mode)
    {
        // Only the listed channels are written, each with the same group and mode; every other
        // channel keeps what ResetDialogsState left.
        for (int c : members)
        {
            g_ViewLinkGroup[c] = static_cast<std::uint8_t>(n);
            g_ViewLinkMode[c] = static_cast<std::uint8_t>(mode);
        }
    }

    // The inputs the main view gives when channel joins group n (see its link handler).
    static void SetUpJoin(CCH_Link_Dlg& dialog, int channel, int n, int firstMember, bool choices,
                          int groupMode)
    {
        // Form 1 is the join form; the pair-form test uses 0.
        dialog.m_nForm = 1;
        dialog.m_nInitOption = 0;
        dialog.m_nGroup = dialog.m_nMemberGroup = n;
        dialog.m_nChannel = channel;
        // The reference is the lower of the first member and the joining channel. For example, CH3
        // (2) joining {CH1} gives reference 0, and CH1 (0) joining {CH3, CH4} is itself the
        // reference.
        dialog.m_nRefChannel = std::min(firstMember, channel);
        dialog.m_bChoices = choices ? 1 : 0;
        dialog.m_nGroupMode = groupMode;
        dialog.m_strOption = kJoinTexts;
    }

    static std::string Text(CCH_Link_Dlg& dialog, int label)
    {
        return dialog.Label(label)->text().toStdString();
    }
    static std::vector<int> ShownReferences(CCH_Link_Dlg& dialog)
    {
        std::vector<int> shown;
        // isVisibleTo(&dialog) asks whether the button would show with the dialog, so the list
        // depends only on the dialog's own choices.
        for (int c = 0; c < 6; ++c)
            if (dialog.Button(CCH_Link_Dlg::kReferenceIds[c])->isVisibleTo(&dialog))
                shown.push_back(c);
        return shown;
    }
    static int CheckedReference(CCH_Link_Dlg& dialog)
    {
        // Returns the first checked reference index, or -1 when none is checked.
        for (int c = 0; c < 6; ++c)
            if (dialog.Button(CCH_Link_Dlg::kReferenceIds[c])->GetCheck())
                return c;
        return -1;
    }
};

// ---- The popup ---------------------------------------------------------------------------------

TEST_F(LinkDlgTest, PopupPostsEachChoiceToItsNotifyWindow)
{
    RecordingWidget view;
    ChLinkDialog popup(&view);
    popup.SetNotifyWnd(&view);
    popup.show();
    EXPECT_EQ(QSize(popup.GetWidth(), popup.GetHeight()), QSize(57, 169));
    // Each visible button posts UM_LINK_GROUP_SELECTED with its own wParam and lParam 0: 1977
    // sends 255, 1978 sends 9, and 1980 to 1985 send 1 to 6. WaitForMessages waits until all eight
    // have arrived before any is checked.
    const std::pair<int, int> presses[] = {{1977, 255}, {1978, 9}, {1980, 1}, {1981, 2},
                                           {1982, 3},   {1983, 4}, {1984, 5}, {1985, 6}};
    for (const auto& [id, wParam] : presses)
        QTest::mouseClick(popup.Button(id), Qt::LeftButton);
    ASSERT_TRUE(WaitForMessages(view.messages, std::size(presses)));
    for (std::size_t i = 0; i < std::size(presses); ++i)
    {
        EXPECT_EQ(view.messages[i].name, "UM_LINK_GROUP_SELECTED");
        EXPECT_EQ(view.messages[i].wParam, presses[i].second) << "button " << presses[i].first;
        EXPECT_EQ(view.messages[i].lParam, 0);
    }
    // The default-link and spare buttons are there but neither shown nor usable.
    for (int id : {1979, 1986})
    {
        EXPECT_FALSE(popup.Button(id)->isVisible()) << id;
        EXPECT_FALSE(popup.Button(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(popup.isVisible()) << "the popup never closes itself";
}

TEST_F(LinkDlgTest, PopupButtonsSwitchTheUnlinkAndDefaultStates)
{
    RecordingWidget view;
    ChLinkDialog popup(&view);
    popup.SetNotifyWnd(&view);
    popup.show();
    // After 1977 is pressed, its state drops to 0 and 1979 rises to 1. Pressing 1980 then brings
    // 1977 back to 1 while 1979 stays 1.
    QTest::mouseClick(popup.Button(1977), Qt::LeftButton);
    EXPECT_EQ(popup.Button(1977)->GetState(), 0);
    EXPECT_EQ(popup.Button(1979)->GetState(), 1);
    QTest::mouseClick(popup.Button(1980), Qt::LeftButton);
    EXPECT_EQ(popup.Button(1977)->GetState(), 1);
    EXPECT_EQ(popup.Button(1979)->GetState(), 1);
}

TEST_F(LinkDlgTest, EnterAndEscapeNeverCloseThePopup)
{
    RecordingWidget view;
    ChLinkDialog popup(&view);
    popup.SetNotifyWnd(&view);
    popup.show();
    QTest::keyClick(&popup, Qt::Key_Escape);
    QTest::keyClick(&popup, Qt::Key_Return);
    EXPECT_TRUE(popup.isVisible());
    // Events are processed so that any message posted by the keys would already be recorded before
    // the empty check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(LinkDlgTest, PopupTakesItsTextsAndPicturesFromTheLanguage)
{
    for (int language : {0, 1})
    {
        g_Language = language;
        RecordingWidget view;
        ChLinkDialog popup(&view);
        popup.show();
        // Title and button pictures switch with g_Language at construction. A new popup is built
        // for each language.
        EXPECT_EQ(popup.windowTitle(),
                  language ? QStringLiteral("通道联调") : QStringLiteral("Channel Link"));
        EXPECT_EQ(popup.Button(1980)->ChosenBitmapId(), language ? 904 : 905);
        EXPECT_EQ(popup.Button(1985)->ChosenBitmapId(), language ? 918 : 919);
        EXPECT_EQ(popup.Button(1977)->ChosenBitmapId(), language ? 895 : 896);
        SaveToGallery(popup, InLanguage(QStringLiteral("link_popup")));
    }
}

TEST_F(LinkDlgTest, APointOutsideThePopupStartsADrag)
{
    ChLinkDialog popup;
    popup.show();
    // CaptionHitTest gives 1 for a point inside the popup and 2 for a point outside. Only the
    // outside point sets IsDragging.
    EXPECT_EQ(popup.CaptionHitTest(popup.mapToGlobal(QPoint(5, 5))), 1u);
    EXPECT_FALSE(popup.IsDragging());
    EXPECT_EQ(popup.CaptionHitTest(popup.mapToGlobal(QPoint(-5, 5))), 2u);
    EXPECT_TRUE(popup.IsDragging());
}

// ---- The confirmation dialog's texts -----------------------------------------------------------

struct TextCase
{
    // The name is also the test instance's name, taken by the instantiation's name lambda.
    const char* name;
    int channel;
    std::vector<int> members;
    int groupMode;
    bool choices;
    std::vector<int> references; // shown reference buttons
    int reference;               // checked
    const char* copyNote;
    const char* levelNote;
    bool copyShown;
    bool levelShown;
};

class LinkTextTest : public LinkDlgTest, public testing::WithParamInterface<TextCase>
{
};

TEST_P(LinkTextTest, NamesTheChannelsAsTheDeviceProgramWordsThem)
{
    const TextCase& c = GetParam();
    // All the case's members go into group 2 with the case's mode before the dialog is shown.
    for (int m : c.members)
    {
        g_ViewLinkGroup[m] = 2;
        g_ViewLinkMode[m] = static_cast<std::uint8_t>(c.groupMode);
    }
    CCH_Link_Dlg dialog;
    SetUpJoin(dialog, c.channel, 2, c.members.front(), c.choices, c.groupMode);
    dialog.show();
    EXPECT_EQ(ShownReferences(dialog), c.references);
    EXPECT_EQ(CheckedReference(dialog), c.reference);
    EXPECT_EQ(dialog.m_strCopyNote.toStdString(), c.copyNote);
    EXPECT_EQ(dialog.m_strLevelNote.toStdString(), c.levelNote);
    EXPECT_EQ(Text(dialog, CCH_Link_Dlg::kCopyNoteId), c.copyNote);
    EXPECT_EQ(dialog.Label(CCH_Link_Dlg::kCopyNoteId)->isVisibleTo(&dialog), c.copyShown);
    EXPECT_EQ(dialog.Label(CCH_Link_Dlg::kLevelNoteId)->isVisibleTo(&dialog), c.levelShown);
    // The background is picture 558 when choices are offered and 955 without them. The first
    // option button is visible only with choices.
    EXPECT_EQ(dialog.Background(), c.choices ? 558 : 955);
    EXPECT_EQ(dialog.Button(CCH_Link_Dlg::kOptionIds[0])->isVisibleTo(&dialog), c.choices);
}

// Each instance is named after its TextCase::name. The expected strings pin the spacing and commas
// exactly as the dialog writes them.
INSTANTIATE_TEST_SUITE_P(
    JoinForm, LinkTextTest,
    testing::Values(
        // CH3 joins {CH1}: "CH3 " ends the list, so two spaces stand before the sentence.
        TextCase{"Ch3JoinsCh1",
                 2,
                 {0},
                 255,
                 true,
                 {0, 2},
                 0,
                 "Reference CH1: CH3  The crossover and EQ settings will be overwritten!",
                 "CH3 joins the group CH1, Link output level. Nothing is copied",
                 true,
                 false},
        // CH4 joins {CH1, CH2} linked in mode 0: no choices, the copy warning.
        TextCase{"Ch4JoinsCh1Ch2Copying",
                 3,
                 {0, 1},
                 0,
                 false,
                 {},
                 0,
                 "Reference CH1: CH2, CH4  The crossover and EQ settings will be overwritten!",
                 "CH4 joins the group CH1,CH2, Link output level. Nothing is copied",
                 true,
                 false},
        // The same group linked in mode 1: the level note.
        TextCase{"Ch4JoinsCh1Ch2Level",
                 3,
                 {0, 1},
                 1,
                 false,
                 {},
                 0,
                 "Reference CH1: CH2, CH4  The crossover and EQ settings will be overwritten!",
                 "CH4 joins the group CH1,CH2, Link output level. Nothing is copied",
                 false,
                 true},
        // CH1 joins {CH3, CH4}: the joining channel is the reference.
        TextCase{"Ch1JoinsCh3Ch4",
                 0,
                 {2, 3},
                 0,
                 false,
                 {},
                 0,
                 "Reference CH1: CH3, CH4,  The crossover and EQ settings will be overwritten!",
                 "CH1 joins the group CH3,CH4, Link output level. Nothing is copied",
                 true,
                 false}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(LinkDlgTest, ChoosingAnotherReferenceRewritesTheWarning)
{
    // CH3 (2) joins {CH1} with choices, so the reference starts at CH1.
    Group(1, {0}, 255);
    CCH_Link_Dlg dialog;
    SetUpJoin(dialog, 2, 1, 0, true, 1);
    dialog.show();
    // Choosing reference index 2 makes the joining channel itself the reference, and the warning
    // now lists CH1 after "Reference CH3:".
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kReferenceIds[2]), Qt::LeftButton);
    EXPECT_EQ(dialog.m_nRefChannel, 2);
    EXPECT_EQ(CheckedReference(dialog), 2);
    EXPECT_EQ(Text(dialog, CCH_Link_Dlg::kCopyNoteId),
              "Reference CH3: CH1  The crossover and EQ settings will be overwritten!");
    // A click on the checked one changes nothing.
    const QString before = dialog.m_strCopyNote;
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kReferenceIds[2]), Qt::LeftButton);
    EXPECT_EQ(dialog.m_strCopyNote, before);
}

TEST_F(LinkDlgTest, TheLevelOptionShowsTheLevelNoteInItsOwnWording)
{
    Group(1, {0}, 255);
    CCH_Link_Dlg dialog;
    SetUpJoin(dialog, 2, 1, 0, true, 1);
    dialog.show();
    // Option 1 hides the copy note and shows the level note, but the copy note is still built for
    // the current reference.
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kOptionIds[1]), Qt::LeftButton);
    EXPECT_EQ(dialog.m_nOption, 1);
    EXPECT_FALSE(dialog.Label(CCH_Link_Dlg::kCopyNoteId)->isVisible());
    EXPECT_TRUE(dialog.Label(CCH_Link_Dlg::kLevelNoteId)->isVisible());
    EXPECT_EQ(Text(dialog, CCH_Link_Dlg::kLevelNoteId),
              "CH3 joins the group CH1, Link output level. Nothing is copied");
    SaveToGallery(dialog, InLanguage(QStringLiteral("link_join_level")));
    EXPECT_EQ(dialog.m_strCopyNote.toStdString(),
              "Reference CH1: CH3  The crossover and EQ settings will be overwritten!");
    // The reference is the joining channel: every member is listed with a space.
    Group(1, {0, 1}, 1);
    CCH_Link_Dlg second;
    SetUpJoin(second, 0, 1, 0, true, 1);
    second.show();
    QTest::mouseClick(second.Button(CCH_Link_Dlg::kOptionIds[1]), Qt::LeftButton);
    EXPECT_EQ(second.m_strCopyNote.toStdString(),
              "Reference CH1: CH1 CH2  The crossover and EQ settings will be overwritten!");
    EXPECT_EQ(second.m_strLevelNote.toStdString(),
              "CH1 joins the group CH2, Link output level. Nothing is copied");
    // Back to copying: the copy warning again.
    QTest::mouseClick(second.Button(CCH_Link_Dlg::kOptionIds[0]), Qt::LeftButton);
    EXPECT_TRUE(second.Label(CCH_Link_Dlg::kCopyNoteId)->isVisible());
    EXPECT_FALSE(second.Label(CCH_Link_Dlg::kLevelNoteId)->isVisible());
}

TEST_F(LinkDlgTest, TheLevelTextsOfAnotherReferenceListTheMembersWithCommas)
{
    Group(4, {1, 3}, 1);
    CCH_Link_Dlg dialog;
    SetUpJoin(dialog, 5, 4, 1, true, 1);
    // The reference is moved to CH4 (3) after SetUpJoin, and BuildLevelTexts then rebuilds both
    // notes from it. The exact strings are pinned as the dialog produces them.
    dialog.m_nRefChannel = 3;
    dialog.show();
    dialog.BuildLevelTexts();
    EXPECT_EQ(dialog.m_strCopyNote.toStdString(),
              "Reference CH4: CH2,CH6  The crossover and EQ settings will be overwritten!");
    EXPECT_EQ(dialog.m_strLevelNote.toStdString(),
              "CH6 joins the group CH2,CH4,CH2, Link output level. Nothing is copied");
}

TEST_F(LinkDlgTest, ChineseTextsAndTitle)
{
    g_Language = 1;
    Group(1, {0}, 255);
    CCH_Link_Dlg dialog;
    SetUpJoin(dialog, 2, 1, 0, true, 1);
    // The Chinese option labels replace kJoinTexts. Label 2600 shows the first option.
    dialog.m_strOption = {QStringLiteral("复制分频器和均衡器"), QStringLiteral("复制输出音量"),
                          QStringLiteral("仅链接-保留两个通道的当前设置"), QString()};
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CH3 通道联调"));
    EXPECT_EQ(dialog.m_strCopyNote.toStdString(), "参考 CH1: CH3  通道的分频器和均衡器设置将被覆盖！");
    EXPECT_EQ(dialog.m_strLevelNote.toStdString(), "CH3 加入群组 CH1, 联调输出电平,没有任何内容被复制");
    EXPECT_EQ(Text(dialog, 2600), "复制分频器和均衡器");
    EXPECT_EQ(dialog.Background(), 557);
    EXPECT_EQ(dialog.Button(CCH_Link_Dlg::kConfirmId)->CurrentBitmapId(), 566);
    SaveToGallery(dialog, InLanguage(QStringLiteral("link_join")));
    g_Language = 0;
    CCH_Link_Dlg english;
    SetUpJoin(english, 2, 1, 0, true, 1);
    english.show();
    // The title names the joining channel one-based: channel 2 is "CH3".
    EXPECT_EQ(english.windowTitle(), QStringLiteral("CH3 join Link"));
    SaveToGallery(english, InLanguage(QStringLiteral("link_join")));
}

TEST_F(LinkDlgTest, ConfirmingAtOnceKeepsTheOptionShownChecked)
{
    // Opened with the second option checked (the pair-link buttons do so), the dialog reports that
    // option when confirmed at once, not the first one.
    CCH_Link_Dlg dialog;
    dialog.m_nInitOption = 1;
    dialog.show();
    EXPECT_EQ(dialog.Button(CCH_Link_Dlg::kOptionIds[1])->GetCheck(), 1);
    // Clicking the already-checked option before confirming must not reset the choice to option 0.
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kOptionIds[1]), Qt::LeftButton);
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kConfirmId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nOption, 1);
}

TEST_F(LinkDlgTest, DeclineAndTheCloseBoxCancel)
{
    CCH_Link_Dlg dialog;
    dialog.show();
    // Decline and the close box both end the dialog as Rejected.
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kDeclineId), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    CCH_Link_Dlg closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

TEST_F(LinkDlgTest, PairFormOffersTheDirectionsWithoutReferenceButtons)
{
    CCH_Link_Dlg dialog;
    // The pair form shows no reference buttons and no copy note. Labels 2600 and 2594 carry
    // options 0 and 1, and confirming after choosing option 1 leaves m_nOption at 1.
    dialog.m_nForm = 0;
    dialog.m_nRefChannel = 4;
    dialog.m_strOption = {QStringLiteral("Copy from left to right"),
                          QStringLiteral("Copy from right to left"),
                          QStringLiteral("Link only - Keep the current settings of two channels"), QString()};
    dialog.show();
    EXPECT_TRUE(ShownReferences(dialog).empty());
    EXPECT_EQ(Text(dialog, 2600), "Copy from left to right");
    EXPECT_EQ(Text(dialog, 2594), "Copy from right to left");
    EXPECT_FALSE(dialog.Label(CCH_Link_Dlg::kCopyNoteId)->isVisible());
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kOptionIds[1]), Qt::LeftButton);
    QTest::mouseClick(dialog.Button(CCH_Link_Dlg::kConfirmId), Qt::LeftButton);
    EXPECT_EQ(dialog.m_nOption, 1);
    SaveToGallery(dialog, InLanguage(QStringLiteral("link_pair")));
}

// ---- Whole car ---------------------------------------------------------------------------------

TEST_F(LinkDlgTest, WholeCarChoiceInBothLanguages)
{
    for (int language : {0, 1})
    {
        g_Language = language;
        CAll_Link_Dlg dialog;
        // The starting reference checks radio 2. Choosing radio 4 and pressing OK accepts the
        // dialog with m_nRefChannel 4, in both languages.
        dialog.m_nRefChannel = 2;
        dialog.show();
        EXPECT_TRUE(dialog.Radio(2)->isChecked());
        EXPECT_EQ(dialog.windowTitle(),
                  language ? QStringLiteral("整车联调") : QStringLiteral("Grouping of all channel"));
        EXPECT_EQ(dialog.Radio(0)->text(), language ? QStringLiteral("以CH1前左为基准?")
                                                    : QStringLiteral("CH1.Front Left  be applied?"));
        EXPECT_EQ(dialog.OkButton()->text(), language ? QStringLiteral("确定") : QStringLiteral("OK"));
        SaveToGallery(dialog, InLanguage(QStringLiteral("link_all")));
        QTest::mouseClick(dialog.Radio(4), Qt::LeftButton);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nRefChannel, 4);
    }
}
} // namespace
