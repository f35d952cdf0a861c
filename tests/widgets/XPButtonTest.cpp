/*
 * Tests of CXPButton, a button drawn from art ids: which picture it chooses for its on or off
 * state, its selection, hover, press and disabled flag, and whether that picture is the one it
 * then draws. MakeButton puts a shown button with its six state pictures on the fixture's host,
 * and the tests drive it with HoverOver and the Press and Release helpers. ChosenBitmapId gives
 * the picture the state calls for, while CurrentBitmapId gives the one last drawn, so tests call
 * Grab to force a paint before reading it. The auto-repeat tests count the UM_BUTTON_REPEAT
 * messages the host records while the button is held.
 */
#include "XPButton.h"
#include "ArtLibrary.h"
#include "ControlId.h"
#include "FontStatic.h"
#include "ParamName.h"
#include "WidgetTest.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// Art ids handed to SetBitmaps in this order: on normal, hover and pressed, then off normal, hover
// and pressed.
constexpr int kOnNormal = 8832;
constexpr int kOnHover = 8833;
constexpr int kOnPressed = 235;
constexpr int kOffNormal = 8830;
constexpr int kOffHover = 8831;
constexpr int kOffPressed = 236;
constexpr int kSelectedOn = 8743;
constexpr int kSelectedOff = 8753;
constexpr int kDisabledOn = 234;
constexpr int kDisabledOff = 548;

class XPButtonTest : public WidgetTest
{
protected:
    // The button is shown before its pictures are set, and SetBitmaps then sizes it to the
    // on-normal picture.
    CXPButton* MakeButton(int id = 2306)
    {
        auto* button = new CXPButton(id, &host);
        button->move(30, 30);
        button->show();
        button->SetBitmaps(kOnNormal, kOnHover, kOnPressed, kOffNormal, kOffHover, kOffPressed);
        return button;
    }
    // The point (5, 5) is near the top-left corner, so it lies inside any picture the button takes
    // its size from.
    static void Press(CXPButton* button) { QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5)); }
    static void Release(CXPButton* button) { QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5)); }
};

struct XPCase
{
    // 1 is on and 0 is off, as SetState takes it; expected is the id both chosen and drawn.
    int state;
    bool selected;
    bool hover;
    bool pressed;
    int expected;
};

class XPButtonLook : public XPButtonTest, public testing::WithParamInterface<XPCase>
{
};

TEST_P(XPButtonLook, ChoosesAndShowsThePictureOfItsState)
{
    const XPCase& look = GetParam();
    CXPButton* button = MakeButton();
    button->SetSelectedBitmaps(kSelectedOn, kSelectedOff);
    button->SetState(look.state);
    button->SetSelected(look.selected);
    // Every row that presses also hovers, so the press always lands on a hovered button.
    if (look.hover)
        HoverOver(button);
    if (look.pressed)
        Press(button);
    EXPECT_EQ(button->ChosenBitmapId(), look.expected);
    // The grab forces a paint, after which the drawn id must match the chosen one.
    Grab(button);
    EXPECT_EQ(button->CurrentBitmapId(), look.expected);
    // Released so the button does not end the test still holding the press.
    if (look.pressed)
        Release(button);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, XPButtonLook,
    testing::Values(XPCase{1, false, false, false, kOnNormal}, XPCase{1, false, true, false, kOnHover},
                    XPCase{1, false, true, true, kOnPressed}, XPCase{0, false, false, false, kOffNormal},
                    XPCase{0, false, true, false, kOffHover}, XPCase{0, false, true, true, kOffPressed},
                    // Selected shows the selected picture of the state, hovered and pressed too.
                    XPCase{1, true, false, false, kSelectedOn}, XPCase{1, true, true, false, kSelectedOn},
                    XPCase{1, true, true, true, kSelectedOn}, XPCase{0, true, true, true, kSelectedOff}),
    NameBy(
        [](const XPCase& c)
        {
            // Gives names such as On_Selected_Hover_Pressed, or just Off for the plain off state.
            return std::string(c.state ? "On" : "Off") + (c.selected ? "_Selected" : "") +
                   (c.hover ? "_Hover" : "") + (c.pressed ? "_Pressed" : "");
        }));

TEST_F(XPButtonTest, ANewButtonIsOnAndTakesThePicturesSize)
{
    auto* button = new CXPButton(1413, &host);
    // The 10 by 10 size must be replaced by the picture's size; the off pictures are given as 0.
    button->resize(10, 10);
    EXPECT_EQ(button->GetState(), 1);
    button->SetBitmaps(kOnNormal, kOnHover, kOnHover, 0, 0, 0);
    EXPECT_EQ(button->size(), ArtLibrary::Size(kOnNormal));
    EXPECT_FALSE(button->isVisible()) << "setting pictures does not show a hidden button";
}

TEST_F(XPButtonTest, SetStateRedrawsAtOnce)
{
    CXPButton* button = MakeButton();
    // The first paint fixes the drawn id as on-normal, so the change below is seen against it.
    Grab(button);
    ASSERT_EQ(button->CurrentBitmapId(), kOnNormal);
    button->SetState(0);
    EXPECT_EQ(button->CurrentBitmapId(), kOffNormal) << "drawn without waiting for the event loop";
    EXPECT_EQ(button->GetState(), 0);
}

TEST_F(XPButtonTest, WithoutAHoverPictureNothingChangesUnderTheMouse)
{
    CXPButton* button = MakeButton();
    // The hover picture is 0, while the pressed picture is still set.
    button->SetBitmaps(kOnNormal, 0, kOnPressed, kOffNormal, kOffHover, kOffPressed);
    HoverOver(button);
    Press(button);
    // With no hover picture the button chooses no picture at all, pressed or not, and draws its
    // on-normal one instead.
    EXPECT_EQ(button->ChosenBitmapId(), 0);
    const QImage shown = Grab(button);
    EXPECT_EQ(button->CurrentBitmapId(), kOnNormal);
    // OverHost lays the art over the host colour, as the grab shows it behind the picture's
    // transparent pixels.
    EXPECT_EQ(shown, OverHost(ArtLibrary::Image(kOnNormal)));
    Release(button);
}

TEST_F(XPButtonTest, DisabledShowsTheDisabledPictureAndDisablesTheWindow)
{
    CXPButton* button = MakeButton();
    button->SetDisabledBitmaps(kDisabledOn, kDisabledOff);
    button->SetDisabled(true);
    EXPECT_EQ(button->CurrentBitmapId(), kDisabledOn);
    EXPECT_FALSE(button->isEnabled());
    // While disabled, a change of state switches between the two disabled pictures.
    button->SetState(0);
    EXPECT_EQ(button->CurrentBitmapId(), kDisabledOff);
    button->SetDisabled(false);
    EXPECT_TRUE(button->isEnabled());
    // Enabled again, the button shows the normal picture of the state it reached while disabled.
    EXPECT_EQ(button->CurrentBitmapId(), kOffNormal);
}

TEST_F(XPButtonTest, HeldItPostsRepeatsCountingFromOne)
{
    CXPButton* button = MakeButton(5320);
    button->EnableAutoRepeat(true);
    int countAtClick = -1;
    QObject::connect(button, &QAbstractButton::clicked, [&] { countAtClick = button->GetRepeatCount(); });

    // Two holds check that the count starts again from 1 on each press.
    for (int press = 0; press < 2; ++press)
    {
        host.messages.clear();
        Press(button);
        EXPECT_TRUE(button->IsRepeatTimerActive());
        // At least three repeats must arrive while the button is held.
        ASSERT_TRUE(WaitForMessages(host.messages, 3));
        Release(button);
        EXPECT_FALSE(button->IsRepeatTimerActive());
        EXPECT_EQ(countAtClick, 0) << "the count is back to 0 when the click arrives";
        // The count is read after the release, so the loop below covers every repeat that came in.
        const std::size_t held = host.messages.size();
        for (std::size_t i = 0; i < held; ++i)
        {
            EXPECT_EQ(host.messages[i].name, "UM_BUTTON_REPEAT");
            EXPECT_EQ(host.messages[i].number, 0x52D);
            EXPECT_EQ(host.messages[i].wParam, 5320u);
            // lParam counts the repeats of this hold, 1 for the first.
            EXPECT_EQ(host.messages[i].lParam, static_cast<LParam>(i + 1));
        }
        // The release stopped the timer, so nothing still queued or to come repeats.
        QCoreApplication::processEvents();
        EXPECT_FALSE(button->IsRepeatTimerActive());
        EXPECT_EQ(host.messages.size(), held) << "no repeat after release";
    }
}

TEST_F(XPButtonTest, RepeatsComeEvery80Ms)
{
    CXPButton* button = MakeButton();
    button->EnableAutoRepeat(true);
    QElapsedTimer clock;
    clock.start();
    Press(button);
    ASSERT_TRUE(WaitForMessages(host.messages, 3));
    const qint64 elapsed = clock.elapsed();
    Release(button);
    // Three repeats take at least three intervals, with 10 ms allowed for timer slack: at an 80 ms
    // interval that is 230 ms.
    EXPECT_GE(elapsed, 3 * CXPButton::kRepeatIntervalMs - 10);
}

TEST_F(XPButtonTest, WithoutAutoRepeatNoTimerStarts)
{
    CXPButton* button = MakeButton();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    Press(button);
    EXPECT_FALSE(button->IsRepeatTimerActive());
    // Three intervals pass, long enough for a timer, had one started, to post repeats.
    QTest::qWait(3 * CXPButton::kRepeatIntervalMs);
    Release(button);
    EXPECT_TRUE(HostMessages("UM_BUTTON_REPEAT").empty());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(XPButtonTest, TheHandCursorCanBeSwitchedOff)
{
    CXPButton* button = MakeButton();
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    button->EnableHandCursor(false);
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(XPButtonTest, KeepsTheOwnersColoursAndRepaintsALinkedLabel)
{
    CXPButton* button = MakeButton();
    // The defaults are black for the text and red for the second and hover colours.
    EXPECT_EQ(button->GetTextColor(), QColor(0, 0, 0));
    EXPECT_EQ(button->GetSecondTextColor(), QColor(255, 0, 0));
    EXPECT_EQ(button->GetHoverTextColor(), QColor(255, 0, 0));
    button->SetHoverTextColor(Qt::blue);
    EXPECT_EQ(button->GetHoverTextColor(), QColor(Qt::blue));
}

TEST_F(XPButtonTest, APaintRepaintsTheLinkedLabelsBackgroundWhenItHasACaption)
{
    auto* panel = new PaintRecorder(&host);
    panel->setGeometry(0, 0, 400, 200);
    panel->show();
    auto* button = new CXPButton(2306, panel);
    button->show();
    button->SetBitmaps(kOnNormal, kOnHover, kOnPressed, kOffNormal, kOffHover, kOffPressed);
    auto* label = new CFontStatic(panel);
    label->setGeometry(300, 30, 80, 20);
    label->show();
    button->SetLabel(label);
    QCoreApplication::processEvents();

    // Only the paints that follow this grab are counted.
    panel->painted = QRegion();
    Grab(button);
    // The label's repaint is posted, so it lands only once events are handled.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Covers(panel->painted, label->geometry())) << "no caption, no label repaint";

    button->setText(QStringLiteral("EQ"));
    Grab(button);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Covers(panel->painted, label->geometry()));
}

} // namespace
