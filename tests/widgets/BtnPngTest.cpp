/*
 * Exercises CBtnPng, a button that keeps a picture for each state, composed from the sets loaded
 * by LoadPngs, LoadCheckedPngs, LoadDisabledPngs and LoadLanguagePngs. The tests grab the button
 * to make it paint before reading CurrentState and CurrentImageId, because the picture is chosen
 * at paint time. Other tests cover the sizing from the first picture, the hover that begins only
 * after a timer, and the language set read through LanguageSource. They also cover the pointer
 * messages sent to the host, linked buttons, clicks and rotation.
 */
#include "BtnPng.h"
#include "ArtLibrary.h"
#include "LanguageSource.h"
#include "ParamName.h"
#include "WidgetTest.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace
{

constexpr int kNormal = 432;
constexpr int kHover = 431;
constexpr int kDown = 434;
constexpr int kCheckedNormal = 433;
constexpr int kCheckedHover = 575;
constexpr int kCheckedDown = 576;
constexpr int kDisabled = 574;
constexpr int kDisabledChecked = 739;

class BtnPngTest : public WidgetTest
{
protected:
    CBtnPng* MakeButton(int id = 2703)
    {
        auto* button = new CBtnPng(id, &host);
        button->move(40, 40);
        button->LoadPngs(kNormal, kHover, kDown);
        button->show();
        return button;
    }
    // The plain set is loaded last, so the button ends at the size of kNormal's picture.
    static void LoadEverySet(CBtnPng* button)
    {
        button->LoadCheckedPngs(kCheckedNormal, kCheckedHover, kCheckedDown);
        button->LoadDisabledPngs(kDisabled, kDisabledChecked);
        button->LoadPngs(kNormal, kHover, kDown);
    }
    static void Rest(CBtnPng* button)
    {
        HoverOver(button);
        // The hover look comes from a timer; on a loaded machine it may fire late. A disabled
        // button never hovers, so the wait ends at its time limit there.
        (void)QTest::qWaitFor([button] { return button->IsHovering(); }, button->isEnabled() ? 5000 : 50);
    }
};

// The state to set up, the StateImage the button should report and the picture id that goes with
// it.
struct PngCase
{
    bool enabled;
    bool checked;
    bool hover;
    bool down;
    CBtnPng::StateImage state;
    int expected;
};

class BtnPngLook : public BtnPngTest, public testing::WithParamInterface<PngCase>
{
};

TEST_P(BtnPngLook, ShowsTheComposedPictureOfItsState)
{
    const PngCase& look = GetParam();
    CBtnPng* button = MakeButton();
    LoadEverySet(button);
    button->SetCheck(look.checked ? 1 : 0);
    button->setEnabled(look.enabled);
    // Rest waits for the hover timer before any press.
    if (look.hover)
        Rest(button);
    if (look.down)
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
    // The grab makes the button paint, which is when it settles its state and picture.
    Grab(button);
    EXPECT_EQ(button->CurrentState(), look.state);
    EXPECT_EQ(button->CurrentImageId(), look.expected);
    if (look.down)
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
}

// The two disabled rows set no hover or press; their pictures depend on the check state alone.
INSTANTIATE_TEST_SUITE_P(
    EveryState, BtnPngLook,
    testing::Values(PngCase{true, false, false, false, CBtnPng::kNormal, kNormal},
                    PngCase{true, false, true, false, CBtnPng::kHover, kHover},
                    PngCase{true, false, true, true, CBtnPng::kDown, kDown},
                    PngCase{true, true, false, false, CBtnPng::kCheckedNormal, kCheckedNormal},
                    PngCase{true, true, true, false, CBtnPng::kCheckedHover, kCheckedHover},
                    PngCase{true, true, true, true, CBtnPng::kCheckedDown, kCheckedDown},
                    PngCase{false, false, false, false, CBtnPng::kDisabledUnchecked, kDisabled},
                    PngCase{false, true, false, false, CBtnPng::kDisabledChecked, kDisabledChecked}),
    NameBy(
        [](const PngCase& c)
        {
            // Enabled cases carry no prefix, which gives names such as Checked_Hover_Down and
            // Disabled_Unchecked.
            return std::string(c.enabled ? "" : "Disabled_") + (c.checked ? "Checked" : "Unchecked") +
                   (c.hover ? "_Hover" : "") + (c.down ? "_Down" : "");
        }));

TEST_F(BtnPngTest, TakesTheSizeOfTheNormalPictureWhateverItsOwn)
{
    auto* button = new CBtnPng(2700, &host);
    button->resize(5, 90);
    // The first picture of a set fixes the size, here kDown's.
    button->LoadPngs(kDown, kHover, kHover);
    EXPECT_EQ(button->size(), ArtLibrary::Size(kDown));
    // Loading the disabled set resizes the button too, to that set's first picture.
    button->LoadDisabledPngs(kNormal, kNormal);
    EXPECT_EQ(button->size(), ArtLibrary::Size(kNormal));
}

TEST_F(BtnPngTest, AFirstPictureThatFailsKeepsTheSize)
{
    auto* button = new CBtnPng(2700, &host);
    button->resize(17, 19);
    // An unknown first id keeps the 17 by 19 size even though the other two ids load; the missing
    // id is then cleared from the library's list.
    button->LoadPngs(99999, kHover, kHover);
    EXPECT_EQ(button->size(), QSize(17, 19));
    ArtLibrary::ForgetMissing();
}

TEST_F(BtnPngTest, WithoutACheckedSetTheCheckedStatesShowWhatCameBefore)
{
    // MakeButton loads only the plain set.
    CBtnPng* button = MakeButton();
    button->SetCheck(1);
    Grab(button);
    EXPECT_EQ(button->CurrentState(), CBtnPng::kCheckedNormal);
    EXPECT_EQ(button->CurrentImageId(), kDown) << "the last state composed before the checked ones";
}

TEST_F(BtnPngTest, TransparentPixelsShowTheParentsBackground)
{
    CBtnPng* button = MakeButton();
    const QImage shown = Grab(button);
    // The check relies on kNormal's corner pixel being fully transparent: the host colour must
    // show there, and not at the centre.
    ASSERT_EQ(qAlpha(ArtLibrary::Image(kNormal).pixel(0, 0)), 0);
    EXPECT_EQ(QColor(shown.pixel(0, 0)), kHostColour);
    EXPECT_NE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), kHostColour);
}

TEST_F(BtnPngTest, TheChineseSetShowsAtTheNextPaintWithoutReloading)
{
    CBtnPng* button = MakeButton();
    // The three ids for the unchecked states come first: here kCheckedNormal shows for unchecked
    // normal, and kDisabled for every checked state.
    button->LoadLanguagePngs(kCheckedNormal, kCheckedHover, kCheckedDown, kDisabled, kDisabled, kDisabled);
    Grab(button);
    EXPECT_FALSE(button->UsesLanguageSet());
    EXPECT_EQ(button->CurrentImageId(), kNormal);
    int language = 1;
    // The source is read at each paint, so changing the language switches the set with no reload.
    LanguageSource::Set([&] { return language; });
    const QImage chinese = Grab(button);
    EXPECT_TRUE(button->UsesLanguageSet());
    EXPECT_EQ(button->CurrentImageId(), kCheckedNormal);
    button->SetCheck(1);
    Grab(button);
    EXPECT_EQ(button->CurrentImageId(), kDisabled);
    language = 0;
    Grab(button);
    EXPECT_EQ(button->CurrentImageId(), kDown) << "no checked set: the last unchecked one carried on";
}

TEST_F(BtnPngTest, HoverBeginsOnlyWhenThePointerRests)
{
    CBtnPng* button = MakeButton();
    // The move itself only starts the hover timer: delivered alone, without the event loop (whose
    // timers may already be due on a loaded machine), it leaves the button not hovering.
    const QPoint at(3, 3);
    QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    EXPECT_FALSE(button->IsHovering());
    // The hover then arrives once the timer runs in the event loop, within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->IsHovering(); }, 5000));
    // Leaving ends the hover at once; the pointer first really comes in, so that it can leave.
    Rest(button);
    MoveAwayFrom(button);
    EXPECT_FALSE(button->IsHovering());
}

TEST_F(BtnPngTest, APictureLoadedAfterThePaintShowsAtTheNextOne)
{
    CBtnPng* button = MakeButton();
    // The first paint is checked but has no checked set to show. Loading the set afterwards is
    // enough for the next paint to use it.
    button->SetCheck(1);
    Grab(button);
    button->LoadCheckedPngs(kCheckedNormal, kCheckedHover, kCheckedDown);
    Grab(button);
    EXPECT_EQ(button->CurrentImageId(), kCheckedNormal);
}

TEST_F(BtnPngTest, TracksThePointerForItsParentWhenAsked)
{
    CBtnPng* button = MakeButton(2705);
    QTest::mouseMove(button, QPoint(2, 2));
    // Without tracking, a move sends the host no message.
    EXPECT_TRUE(HostMessages("UM_PNGBTN_MOUSEMOVE").empty());
    button->EnableMouseTracking(true);
    QTest::mouseMove(button, QPoint(3, 4));
    const auto sent = HostMessages("UM_PNGBTN_MOUSEMOVE");
    ASSERT_EQ(sent.size(), 1u) << "sent, so it is there before the move returns";
    EXPECT_EQ(sent.front().number, 0x65A);
    // lParam carries the control id, here 2705, and wParam is 0.
    EXPECT_EQ(sent.front().lParam, 2705);
    EXPECT_EQ(sent.front().wParam, 0u);
}

TEST_F(BtnPngTest, CheckLinksAndHiding)
{
    CBtnPng* button = MakeButton();
    CBtnPng* linked = MakeButton();
    linked->move(200, 40);
    button->SetLinkedButtons(linked, nullptr);
    Rest(button);
    EXPECT_TRUE(linked->IsHovering());
    MoveAwayFrom(button);
    EXPECT_FALSE(linked->IsHovering());

    // Checking keeps a link's hover, and unchecking clears it.
    linked->SetHover(true);
    button->SetCheck(1);
    EXPECT_TRUE(linked->IsHovering());
    button->SetCheck(0);
    EXPECT_FALSE(linked->IsHovering());

    // After hiding and showing again, a resting pointer no longer lights the former link.
    button->ShowWindow(false);
    EXPECT_FALSE(button->isVisible());
    button->ShowWindow(true);
    Rest(button);
    EXPECT_FALSE(linked->IsHovering()) << "hiding forgot the link";
}

TEST_F(BtnPngTest, ClicksReachTheOwner)
{
    CBtnPng* button = MakeButton();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(BtnPngTest, RotateFlipTurnsThePictures)
{
    auto* plain = new CBtnPng(1, &host);
    plain->LoadPngs(478, 478, 478);
    plain->show();
    auto* turned = new CBtnPng(2, &host);
    // The rotate-flip mode is set before the pictures load; the result must equal the plain
    // button's grab mirrored left to right.
    turned->SetRotateFlip(4);
    turned->LoadPngs(478, 478, 478);
    // Moved below the first button so that the two do not overlap.
    turned->move(0, 100);
    turned->show();
    const QImage a = Grab(plain);
    const QImage b = Grab(turned);
    EXPECT_EQ(b, a.mirrored(true, false));
}

} // namespace
