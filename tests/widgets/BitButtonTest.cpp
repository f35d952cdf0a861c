/*
 * Exercises CBitButton on the WidgetTest host. The tests check which picture id it reports for
 * each mix of check, hover, press and alternate or disabled sets, and how it sizes itself to its
 * picture. They also cover how left and right clicks travel, how hover spreads to linked buttons,
 * and how text colour, font and caption rectangle follow the state. Most tests build buttons
 * through MakeButton, which loads one full set of six faces and shows the button. They then drive
 * it with QTest mouse events or the host helpers HoverOver and MoveAwayFrom before reading its
 * state back.
 */
#include "BitButton.h"
#include "ArtLibrary.h"
#include "ParamName.h"
#include "PresetSlotTargets.h"
#include "WidgetTest.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// Faces of one size, so that no change of look moves the button's edge under the pointer:
// unchecked the load button's, checked the apply button's, alternates and disabled the Chinese ones.
constexpr int kNormal = 478;
constexpr int kHover = 477;
constexpr int kDown = 479;
constexpr int kCheckedNormal = 472;
constexpr int kCheckedHover = 471;
constexpr int kCheckedDown = 473;
constexpr int kAlternate = 475;
constexpr int kAlternateChecked = 469;
constexpr int kDisabled = 476;
constexpr int kDisabledChecked = 470;

class BitButtonTest : public WidgetTest
{
protected:
    // id is the control id: the right-click tests pass preset slot controls through it, and the
    // rest keep 0.
    CBitButton* MakeButton(int id = 0)
    {
        auto* button = new CBitButton(id, &host);
        button->move(20, 20);
        // The order is normal, hover, down, then the checked normal, hover and down faces.
        button->SetBitmaps(kNormal, kHover, kDown, kCheckedNormal, kCheckedHover, kCheckedDown);
        button->show();
        return button;
    }
};

// One row of the look table: the state to set up and the picture id CurrentBitmapId must then
// report.
struct LookCase
{
    bool checked;
    bool hover;
    bool down;
    bool alternate;
    int expected;
};

class BitButtonLook : public BitButtonTest, public testing::WithParamInterface<LookCase>
{
};

TEST_P(BitButtonLook, ChoosesThePictureOfItsState)
{
    const LookCase& look = GetParam();
    CBitButton* button = MakeButton();
    button->SetAlternateBitmaps(kAlternate, kAlternateChecked);
    button->UseAlternateBitmaps(look.alternate);
    button->SetCheck(look.checked ? 1 : 0);
    // A press needs the pointer over the button, so every down case hovers first.
    if (look.hover || look.down)
        HoverOver(button);
    if (look.down)
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    // In a down case without hover, the hover is switched off after the press. The button is then
    // pressed but not hovered, which the table expects to show the plain face of its check state.
    if (!look.hover)
        button->SetHover(false);
    EXPECT_EQ(button->CurrentBitmapId(), look.expected);
    // Released so that the button is not left pressed.
    if (look.down)
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
}

// The alternate set shows only without hover: with hover the ordinary hover face wins, as the
// sixth row shows.
INSTANTIATE_TEST_SUITE_P(EveryState, BitButtonLook,
                         testing::Values(LookCase{false, false, false, false, kNormal},
                                         LookCase{false, true, false, false, kHover},
                                         LookCase{false, true, true, false, kDown},
                                         // The down look counts only while the pointer is over the button.
                                         LookCase{false, false, true, false, kNormal},
                                         LookCase{false, false, false, true, kAlternate},
                                         LookCase{false, true, false, true, kHover},
                                         LookCase{true, false, false, false, kCheckedNormal},
                                         LookCase{true, true, false, false, kCheckedHover},
                                         LookCase{true, true, true, false, kCheckedDown},
                                         LookCase{true, false, true, false, kCheckedNormal},
                                         LookCase{true, false, false, true, kAlternateChecked}),
                         NameBy(
                             [](const LookCase& c)
                             {
                                 // Gives names such as Checked_Hover_Down; ParamName keeps each
                                 // underscore as a single separator.
                                 return std::string(c.checked ? "Checked" : "Unchecked") +
                                        (c.hover ? "_Hover" : "") + (c.down ? "_Down" : "") +
                                        (c.alternate ? "_Alternate" : "");
                             }));

// The disabled pictures are chosen by the check state alone, and the button resizes to the
// disabled checked picture.
TEST_F(BitButtonTest, DisabledShowsTheDisabledPictureOfItsCheckState)
{
    CBitButton* button = MakeButton();
    button->SetDisabledBitmaps(kDisabled, kDisabledChecked);
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentBitmapId(), kDisabled);
    button->SetCheck(1);
    EXPECT_EQ(button->CurrentBitmapId(), kDisabledChecked);
    EXPECT_EQ(button->size(), ArtLibrary::Size(kDisabledChecked));
}

TEST_F(BitButtonTest, ACheckedIdOfZeroTakesItsUncheckedCounterpart)
{
    CBitButton* button = MakeButton();
    // A zero checked normal or down id falls back to the unchecked face of the same role. The
    // non-zero checked hover id is used as given, which the three checks below show in turn.
    button->SetBitmaps(kNormal, kHover, kDown, 0, kCheckedHover, 0);
    button->SetCheck(1);
    EXPECT_EQ(button->CurrentBitmapId(), kNormal);
    HoverOver(button);
    EXPECT_EQ(button->CurrentBitmapId(), kCheckedHover);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->CurrentBitmapId(), kDown);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
}

// Setting the bitmaps overrides the 50 by 10 size: the button takes the size of kNormal's picture
// and draws it as OverHost composes it.
TEST_F(BitButtonTest, TakesTheSizeOfItsPictureWhateverItsOwn)
{
    auto* button = new CBitButton(0, &host);
    button->resize(50, 10);
    button->SetBitmaps(kNormal, kHover, kDown, 0, 0, 0);
    EXPECT_EQ(button->size(), QSize(96, 26));
    EXPECT_EQ(Grab(button), OverHost(ArtLibrary::Image(kNormal)));
}

// An id the library lacks leaves the size set by resize alone and paints the palette's button
// colour.
TEST_F(BitButtonTest, AnUnknownPictureFillsWithTheButtonFaceAndKeepsTheSize)
{
    auto* button = new CBitButton(0, &host);
    button->resize(50, 10);
    button->SetBitmaps(99999, 0, 0, 0, 0, 0);
    button->show();
    const QImage image = Grab(button);
    EXPECT_EQ(button->size(), QSize(50, 10));
    // Pixel (25, 5) is the centre of the 50 by 10 button.
    EXPECT_EQ(QColor(image.pixel(25, 5)), button->palette().color(QPalette::Button));
    EXPECT_EQ(ArtLibrary::MissingIds(), std::vector<int>{99999});
    // The library keeps the missing id, so the list is emptied for the tests that follow.
    ArtLibrary::ForgetMissing();
}

// A left click emits clicked once but leaves the check alone. The check changes only through
// SetCheck, so it stays 0, and the button is not left down after the release.
TEST_F(BitButtonTest, AClickReachesTheOwnerAndTheCheckStaysTheOwners)
{
    CBitButton* button = MakeButton();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->GetCheck(), 0);
    EXPECT_FALSE(button->IsDown());
}

// A control id and the slot its right-click should post, 0 meaning no post.
struct SlotCase
{
    int controlId;
    int slot;
};

class PresetSlotMenu : public BitButtonTest, public testing::WithParamInterface<SlotCase>
{
};

TEST_P(PresetSlotMenu, ARightClickPostsTheSlotToBothOpenDialogs)
{
    MessageRecorder load;
    MessageRecorder save;
    // Both recorders stand in as the open load and save dialogs for the right-click.
    g_PresetLoadDlg = &load;
    g_PresetSaveDlg = &save;
    CBitButton* button = MakeButton(GetParam().controlId);
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
    // Controls outside the two slot ranges post nothing.
    const std::size_t expected = GetParam().slot == 0 ? 0 : 1;
    if (expected != 0)
    {
        // The messages are posted, so they arrive only through the event loop and are waited for
        // before counting.
        ASSERT_TRUE(WaitForMessages(load.messages, 1));
        ASSERT_TRUE(WaitForMessages(save.messages, 1));
    }
    // One more round of events lets any extra post arrive, so the exact counts below also rule out
    // duplicates.
    QCoreApplication::processEvents();
    ASSERT_EQ(load.messages.size(), expected);
    ASSERT_EQ(save.messages.size(), expected);
    for (const auto* dialog : {&load, &save})
    {
        for (const RecordedMessage& message : dialog->messages)
        {
            EXPECT_EQ(message.name, "UM_PRESET_SLOT_MENU");
            EXPECT_EQ(message.number, 0x49C);
            // Each message carries the slot in wParam and 0 in lParam.
            EXPECT_EQ(message.wParam, static_cast<WParam>(GetParam().slot));
            EXPECT_EQ(message.lParam, 0);
        }
    }
}

// Two runs of six ids map to slots 1 to 6. The ids just outside each run, and one far below, map
// to no slot.
INSTANTIATE_TEST_SUITE_P(SlotIds, PresetSlotMenu,
                         testing::Values(SlotCase{2401, 1}, SlotCase{2402, 2}, SlotCase{2403, 3},
                                         SlotCase{2404, 4}, SlotCase{2405, 5}, SlotCase{2406, 6},
                                         SlotCase{2419, 1}, SlotCase{2420, 2}, SlotCase{2421, 3},
                                         SlotCase{2422, 4}, SlotCase{2423, 5}, SlotCase{2424, 6},
                                         SlotCase{2400, 0}, SlotCase{2407, 0}, SlotCase{2418, 0},
                                         SlotCase{2425, 0}, SlotCase{2388, 0}),
                         NameBy(
                             [](const SlotCase& c)
                             {
                                 // Names such as Control2401_Slot1 or Control2400_NoSlot.
                                 return "Control" + std::to_string(c.controlId) +
                                        (c.slot ? "_Slot" + std::to_string(c.slot) : std::string("_NoSlot"));
                             }));

TEST_F(BitButtonTest, ARightClickPostsOnlyToTheDialogsThatAreOpen)
{
    // 2422 maps to slot 4 in the table above.
    CBitButton* button = MakeButton(2422);
    // The first right-click goes out with no recorder set here, and the events it leaves are
    // drained before the recorders are set up.
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
    QCoreApplication::processEvents();

    MessageRecorder save;
    g_PresetSaveDlg = &save;
    {
        MessageRecorder closedLoad;
        g_PresetLoadDlg = &closedLoad;
    }
    // Leaving the block destroyed the load recorder, and g_PresetLoadDlg now reports null. Only
    // the save dialog is open for the second click.
    EXPECT_TRUE(g_PresetLoadDlg.isNull());
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
    ASSERT_TRUE(WaitForMessages(save.messages, 1));
    // 4 is the slot of control 2422.
    EXPECT_EQ(save.messages.front().wParam, 4u);
}

TEST_F(BitButtonTest, HoveringAnUncheckedButtonLightsItsLinkedButtons)
{
    CBitButton* button = MakeButton();
    CBitButton* first = MakeButton();
    CBitButton* second = MakeButton();
    // The linked buttons are moved off the first one, so a pointer over it is over neither of
    // them.
    first->move(200, 20);
    second->move(200, 80);
    button->SetLinkedButtons(first, second);

    HoverOver(button);
    EXPECT_TRUE(first->IsHovering());
    EXPECT_TRUE(second->IsHovering());
    // A button lit through a link shows its own hover face.
    EXPECT_EQ(first->CurrentBitmapId(), kHover);
    // Leaving the button clears the hover on it and on both linked buttons.
    MoveAwayFrom(button);
    EXPECT_FALSE(button->IsHovering());
    EXPECT_FALSE(first->IsHovering());
    EXPECT_FALSE(second->IsHovering());
}

TEST_F(BitButtonTest, HoveringACheckedButtonLeavesItsLinkedButtonsAlone)
{
    CBitButton* button = MakeButton();
    CBitButton* linked = MakeButton();
    linked->move(200, 20);
    button->SetLinkedButtons(linked, nullptr);
    // Checked, the button hovers itself but passes no hover on.
    button->SetCheck(1);
    HoverOver(button);
    EXPECT_TRUE(button->IsHovering());
    EXPECT_FALSE(linked->IsHovering());
}

TEST_F(BitButtonTest, UncheckingClearsTheLinkedButtonsHoverButCheckingDoesNot)
{
    CBitButton* button = MakeButton();
    CBitButton* linked = MakeButton();
    linked->move(200, 20);
    button->SetLinkedButtons(linked, nullptr);
    // The hover is set directly, so the two check changes are the only things acting on it.
    linked->SetHover(true);
    button->SetCheck(1);
    EXPECT_TRUE(linked->IsHovering());
    button->SetCheck(0);
    EXPECT_FALSE(linked->IsHovering());
}

TEST_F(BitButtonTest, HidingForgetsTheLinkedButtonsForGood)
{
    CBitButton* button = MakeButton();
    CBitButton* linked = MakeButton();
    linked->move(200, 20);
    button->SetLinkedButtons(linked, nullptr);
    HoverOver(button);
    // Hiding clears the button's hover and its links.
    button->ShowWindow(false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->IsHovering());
    // The link's hover is cleared by hand, so a true value afterwards could only come from a link
    // that survived the hiding.
    linked->SetHover(false);
    MoveAwayFrom(button);
    button->ShowWindow(true);
    HoverOver(button);
    EXPECT_TRUE(button->IsHovering());
    EXPECT_FALSE(linked->IsHovering());
}

TEST_F(BitButtonTest, ALinkedButtonThatIsGoneIsSkipped)
{
    CBitButton* button = MakeButton();
    auto* linked = MakeButton();
    button->SetLinkedButtons(linked, nullptr);
    // The button still holds the deleted link; the test passes only if the hover skips it.
    delete linked;
    HoverOver(button);
    EXPECT_TRUE(button->IsHovering());
}

TEST_F(BitButtonTest, TextColoursAndFontsFollowTheState)
{
    CBitButton* button = MakeButton();
    // These are six colours in the order the setter takes them. The checks below show index 0 for
    // unchecked normal, 3 for checked normal and 4 for checked hover.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    button->SetTextColors(colours[0], colours[1], colours[2], colours[3], colours[4], colours[5]);
    QFont big = button->font();
    big.setPixelSize(20);
    // Only the unchecked normal font is given; the other five stay empty.
    button->SetFonts(big, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(button->CurrentTextColor(), colours[0]);
    EXPECT_EQ(button->CurrentFont().pixelSize(), 20);
    button->SetCheck(1);
    EXPECT_EQ(button->CurrentTextColor(), colours[3]);
    EXPECT_EQ(button->CurrentFont().pixelSize(), 20) << "a checked font left empty takes the unchecked one";
    HoverOver(button);
    EXPECT_EQ(button->CurrentTextColor(), colours[4]);
    // The checked hover font, left empty, comes out as the widget's own font, not the 20-pixel
    // unchecked one.
    EXPECT_EQ(button->CurrentFont(), button->font());
    button->SetDisabledTextColor(Qt::gray);
    // Disabled, the button uses the disabled colour even while checked and hovered.
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentTextColor(), QColor(Qt::gray));
}

TEST_F(BitButtonTest, TheDefaultTextColoursAreThoseOfTheSystem)
{
    CBitButton* button = MakeButton();
    // Without SetTextColors, normal text is black, and pressed and checked text is white.
    EXPECT_EQ(button->CurrentTextColor(), QColor(0, 0, 0));
    HoverOver(button);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(button->CurrentTextColor(), QColor(255, 255, 255));
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    button->SetCheck(1);
    EXPECT_EQ(button->CurrentTextColor(), QColor(255, 255, 255));
}

TEST_F(BitButtonTest, CaptionPlacement)
{
    CBitButton* button = MakeButton();
    const QRect face = button->rect();
    // By default the caption rectangle starts 10 pixels left of the face.
    EXPECT_EQ(button->CaptionRect(), face.adjusted(-10, 0, 0, 0));
    button->SetTextIndent(true);
    // With the indent, the left edge moves 20 pixels into the face instead.
    EXPECT_EQ(button->CaptionRect(), face.adjusted(20, 0, 0, 0));
    button->SetTextOffset(true, 6);
    // After SetTextOffset the indent no longer shows: the rectangle starts at the face's left
    // edge, 6 pixels down, and the caption aligns to the top.
    EXPECT_EQ(button->CaptionRect(), face.adjusted(0, 6, 0, 0));
    EXPECT_EQ(button->CaptionFlags() & (Qt::AlignTop | Qt::AlignVCenter | Qt::AlignBottom), Qt::AlignTop);
    button->SetDisabledTextOffset(3);
    button->SetDisabledTextFormat(Qt::AlignLeft);
    button->setEnabled(false);
    // Disabled, only the disabled offset of 3 applies, to the left edge, and the horizontal
    // alignment is the disabled format.
    EXPECT_EQ(button->CaptionRect(), face.adjusted(3, 0, 0, 0));
    EXPECT_EQ(button->CaptionFlags() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(BitButtonTest, AnEmptyCaptionDrawsNoText)
{
    CBitButton* button = MakeButton();
    const QImage face = OverHost(ArtLibrary::Image(kNormal));
    // With no text, the grab is the bare face over the host.
    EXPECT_EQ(Grab(button), face);
    button->setText(QStringLiteral("Preset 1"));
    // With every state's colour white, the caption is drawn whatever state the button is in.
    button->SetTextColors(Qt::white, Qt::white, Qt::white, Qt::white, Qt::white, Qt::white);
    EXPECT_NE(Grab(button), face);
}

TEST_F(BitButtonTest, ShowsTheHandAndTracksThePointerWhenAsked)
{
    CBitButton* button = MakeButton();
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    button->EnableMouseTracking(true);
    QTest::mouseMove(button, QPoint(7, 9));
    // With tracking on, a move without a button records its point, and GetUserValue reads -1 on
    // this fresh button.
    EXPECT_EQ(button->LastPoint(), QPoint(7, 9));
    EXPECT_EQ(button->GetUserValue(), -1);
}

} // namespace
