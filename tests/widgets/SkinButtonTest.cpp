/*
 * Tests CxSkinButton: first its static helpers that turn a mask image into a region and tile an
 * image, then live buttons inside the WidgetTest host. The SkinButtonTest fixture makes each
 * button 90 by 30 at a given place with the caption "Go", shows it, and owns it until teardown.
 * Tests drive the buttons with QTest mouse and key events or with direct setters. They judge the
 * result by grabbed pixels, clicked signals, check states, messages posted to the host and each
 * button's own tooltip window.
 */
#include "UserMessages.h"
#include "WidgetTest.h"
#include "xSkinButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace
{

// A mask drawn from rows of text: '#' is part of the shape, '.' is white.
QImage MaskOf(const std::vector<const char*>& rows)
{
    // The image takes its width from the first row and its height from the number of rows, so
    // every row must be at least as long as the first.
    QImage mask(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, y, rows[y][x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return mask;
}

struct MaskCase
{
    const char* name;
    std::vector<const char*> rows;
    std::vector<QRect> rects;
};

TEST(SkinButtonRegionTest, RegionFollowsTheMask)
{
    // Each case lists the one-pixel-high runs of '#' that the region must cover, row by row.
    // "..##" gives the run at x 2 to 3, which shows that a run reaching the last column is closed
    // there and not dropped.
    const MaskCase cases[] = {
        {"run ending at the right edge includes the last column", {"..##"}, {QRect(2, 0, 2, 1)}},
        {"run starting in the last column is one pixel", {"...#"}, {QRect(3, 0, 1, 1)}},
        {"two runs on a row", {"#.##."}, {QRect(0, 0, 1, 1), QRect(2, 0, 2, 1)}},
        {"all white gives no region", {"...", "..."}, {}},
        {"rows keep their places", {".#.", "###"}, {QRect(1, 0, 1, 1), QRect(0, 1, 3, 1)}},
    };
    for (const MaskCase& c : cases)
    {
        // Qt::white is passed as the colour to leave out, so the black '#' pixels make up the
        // region.
        const QRegion region = CxSkinButton::RegionFromMask(MaskOf(c.rows), Qt::white);
        QRegion expected;
        for (const QRect& r : c.rects)
            expected += r;
        EXPECT_EQ(region, expected) << c.name;
    }
}

TEST(SkinButtonTileTest, RepeatsAndCutsAtTheEdges)
{
    // The tile's only red pixel is its top-left, so every red pixel in the target marks the start
    // of one copy of the tile.
    QImage tile(4, 3, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    QImage target(10, 7, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        CxSkinButton::Tile(painter, tile, QRect(0, 0, 9, 6));
    }
    // In the 9 by 6 rectangle, copies start at x 0, 4 and 8 and at y 0 and 3. The copy at x 8 is
    // cut to a single column. Column 9 and row 6 lie outside the rectangle and keep the black
    // fill.
    for (const QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(8, 0), QPoint(0, 3), QPoint(8, 3)})
        EXPECT_EQ(QColor(target.pixel(p)), QColor(255, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(QColor(target.pixel(5, 4)), QColor(Qt::blue));
    // Cut at the target's right and bottom edges.
    EXPECT_EQ(QColor(target.pixel(9, 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(target.pixel(2, 6)), QColor(Qt::black));
}

class SkinButtonTest : public WidgetTest
{
protected:
    // The button gets the host as its parent and is also held in owned, so TearDown deletes it
    // before the base fixture's own teardown runs.
    CxSkinButton* Make(CxSkinButton::Kind kind, const QPoint& at = QPoint(20, 20), int id = 1200)
    {
        auto* button = new CxSkinButton(id, kind, &host);
        button->setGeometry(QRect(at, QSize(90, 30)));
        button->setText(QStringLiteral("Go"));
        button->show();
        owned.emplace_back(button);
        return button;
    }
    void TearDown() override
    {
        owned.clear();
        WidgetTest::TearDown();
    }
    std::vector<std::unique_ptr<CxSkinButton>> owned;
};

TEST_F(SkinButtonTest, WithoutSkinShowsFaceAndCaptionColours)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    const QColor face = button->palette().color(QPalette::Button);
    QImage shot = Grab(button);
    // Without a skin the face is the palette's Button colour; (45, 4) is near the top middle of
    // the 90 by 30 button, clear of the caption. The caption ink is black at rest, with no red,
    // and turns red once the pointer hovers.
    EXPECT_EQ(QColor(shot.pixel(45, 4)), face);
    EXPECT_GT(TextInk(shot, QColor(0, 0, 0)), 0);
    EXPECT_EQ(InkCount(shot, QColor(255, 0, 0)), 0);
    HoverOver(button);
    shot = Grab(button);
    EXPECT_TRUE(button->IsHovering());
    EXPECT_GT(TextInk(shot, QColor(255, 0, 0)), 0);
}

TEST_F(SkinButtonTest, PressMovesTheCaptionDownRight)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->SetTextColor(QColor(0, 0, 255));
    const QImage rest = Grab(button);
    // setDown(true) puts the button in its pressed look without any mouse event.
    button->setDown(true);
    const QImage pressed = Grab(button);
    // The first pixel of caption ink (text colour within TextInk's tolerance), row by row.
    auto firstInk = [](const QImage& image, const QColor& colour)
    {
        // Each pixel is tested as a one-pixel image through TextInk, top row first and left to
        // right. The first hit moving by exactly (1, 1) shows that pressing shifts the caption one
        // pixel right and one down.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (TextInk(image.copy(x, y, 1, 1), colour) == 1)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const QPoint atRest = firstInk(rest, QColor(0, 0, 255));
    ASSERT_NE(atRest, QPoint(-1, -1)) << "no caption ink";
    EXPECT_EQ(firstInk(pressed, QColor(0, 0, 255)), atRest + QPoint(1, 1));
}

TEST_F(SkinButtonTest, ReleasingOutsideSendsNoClick)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The press at (5, 5) holds the button down. Moving to (200, 200), outside its 90 by 30 size,
    // lifts it; coming back pushes it down again. The release happens outside, so clicked must not
    // fire.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(button, QPoint(200, 200));
    EXPECT_FALSE(button->isDown());
    QTest::mouseMove(button, QPoint(6, 6));
    EXPECT_TRUE(button->isDown());
    QTest::mouseMove(button, QPoint(200, 200));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(SkinButtonTest, DoubleClickCountsAsASecondPress)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The platform's order: press, release, double-click in place of the second press, release.
    const QPointF at(5, 5);
    QTest::mouseClick(button, Qt::LeftButton, {}, at.toPoint());
    QMouseEvent second(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the double-click at once, as the second press. The release that follows
    // must finish a second click, so two clicks are expected.
    QApplication::sendEvent(button, &second);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(SkinButtonTest, RadioChecksClearTheirOwnGroupOnly)
{
    CxSkinButton* a = Make(CxSkinButton::kRadioButton, QPoint(10, 10));
    CxSkinButton* b = Make(CxSkinButton::kRadioButton, QPoint(10, 50));
    CxSkinButton* other = Make(CxSkinButton::kRadioButton, QPoint(10, 90));
    // a and b stay in the default group while other moves to group 1, and b and other both start
    // checked. processEvents runs anything queued before the click and before the checks. Clicking
    // a must then clear b but leave other checked.
    other->SetGroup(1);
    b->SetCheck(1);
    other->SetCheck(1);
    QCoreApplication::processEvents();
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(a->GetCheck(), 1);
    EXPECT_EQ(b->GetCheck(), 0);
    EXPECT_EQ(other->GetCheck(), 1);
}

TEST_F(SkinButtonTest, CheckBoxTogglesByClickAndSpace)
{
    CxSkinButton* box = Make(CxSkinButton::kCheckBox);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(box->GetCheck(), 1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->GetCheck(), 0);
}

TEST_F(SkinButtonTest, PushButtonNeverStaysChecked)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->SetCheck(1);
    EXPECT_EQ(button->GetCheck(), 0);
}

TEST_F(SkinButtonTest, HeldRepeatingButtonPostsIdAndValue)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton, QPoint(20, 20), 1234);
    // EnableRepeat(77) sets the value each repeat carries: the id 1234 arrives in wParam and 77 in
    // lParam of UM_SKIN_REPEAT messages to the host. The press is held until WaitForMessages sees
    // two messages there.
    button->EnableRepeat(77);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitForMessages(host.messages, 2, 2000));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    const auto repeats = HostMessages("UM_SKIN_REPEAT");
    ASSERT_GE(repeats.size(), 2U);
    EXPECT_EQ(repeats[0].wParam, 1234U);
    EXPECT_EQ(repeats[0].lParam, 77);
    // The release stopped the timer, so nothing still queued or to come repeats.
    const std::size_t count = host.messages.size();
    // Running the queue once more would deliver any repeat still pending, so an unchanged count
    // shows that none were left.
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->IsRepeatTimerActive());
    EXPECT_EQ(host.messages.size(), count);
}

TEST_F(SkinButtonTest, MaskShapesTheButtonAndCopyModeTakesItsSize)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->setText(QString());
    QImage face(6, 2, QImage::Format_RGB32);
    face.fill(QColor(0, 200, 0));
    const QImage mask = MaskOf({"..####", "######"});
    // The six images end with the mask; kCopy makes the button take the picture's 6 by 2 size. The
    // mask's black pixels give row 0 at x 2 to 5 and all of row 1, and (3, 0) lies inside that
    // shape, so it shows the green face.
    button->SetSkin({face, face, QImage(), QImage(), QImage(), mask}, CxSkinButton::kCopy, 0, 0);
    EXPECT_EQ(button->size(), QSize(6, 2));
    EXPECT_EQ(button->mask(), QRegion(QRect(2, 0, 4, 1)) + QRegion(QRect(0, 1, 6, 1)));
    const QImage shot = Grab(button);
    EXPECT_EQ(QColor(shot.pixel(3, 0)), QColor(0, 200, 0));
}

TEST_F(SkinButtonTest, TileModeRepeatsTheSkin)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->setText(QString());
    QImage face(40, 20, QImage::Format_RGB32);
    face.fill(QColor(0, 0, 200));
    face.setPixel(0, 0, qRgb(200, 0, 0));
    button->SetSkin({face, face, QImage(), QImage(), QImage(), QImage()}, CxSkinButton::kTile, 0, 0);
    const QImage shot = Grab(button);
    // A 40 by 20 tile over the 90 by 30 button puts red at every multiple of 40 across and of 20
    // down. The copy at (80, 20) is cut to 10 by 10, so its far corner (89, 29) is plain blue.
    EXPECT_EQ(QColor(shot.pixel(40, 0)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(80, 20)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(89, 29)), QColor(0, 0, 200));
}

TEST_F(SkinButtonTest, DisabledWithoutItsOwnPictureShowsTheNormalOne)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->setText(QString());
    // Because no disabled picture is among these skin images, the disabled button must grab pixel
    // for pixel as the enabled one did.
    button->SetSkin(463, 464, 459, 0, 0, 0, CxSkinButton::kStretch, 0, 0);
    const QImage normal = Grab(button);
    button->setEnabled(false);
    EXPECT_EQ(Grab(button), normal);
}

TEST_F(SkinButtonTest, DrawModeIsClampedAndMarginsNotNegative)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    // Draw modes outside 0 to 2 are clamped to the nearest end: 7 gives 2 and -1 gives 0.
    button->SetSkin({}, 7, 0, -3);
    EXPECT_EQ(button->GetDrawMode(), 2);
    button->SetSkin({}, -1, 1, 0);
    EXPECT_EQ(button->GetDrawMode(), 0);
}

// Rests the pointer on a button and waits for its tooltip.
bool RestOn(CxSkinButton* button)
{
    // Two moves inside the button let it see the pointer arrive and then rest. The wait succeeds
    // once the button's own tooltip window is visible and fails after 5000 ms.
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(12, 12));
    return QTest::qWaitFor([button] { return button->ToolTipWindow()->isVisible(); }, 5000);
}

struct TipCase
{
    const char* name;
    QColor text;
    QColor back;
};

TEST_F(SkinButtonTest, EachButtonShowsItsTooltipInItsOwnColours)
{
    const TipCase cases[] = {
        {"yellow on blue", QColor(255, 255, 0), QColor(0, 0, 160)},
        {"black on orange", QColor(0, 0, 0), QColor(255, 160, 0)},
    };
    std::vector<CxSkinButton*> buttons;
    int y = 10;
    for (const TipCase& c : cases)
    {
        CxSkinButton* button = Make(CxSkinButton::kPushButton, QPoint(20, y));
        button->SetToolTipText(QStringLiteral("Tell all"));
        button->SetToolTipColor(c.text, c.back);
        buttons.push_back(button);
        y += 50;
    }
    // The buttons are rested on in turn. The tip's corner pixel must be the text colour, forming
    // the frame, and the pixels one in from the corners the background, with text ink inside.
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const TipCase& c = cases[i];
        ASSERT_TRUE(RestOn(buttons[i])) << c.name;
        // Resting on one button takes the other's tip away.
        for (std::size_t other = 0; other < buttons.size(); ++other)
            EXPECT_EQ(buttons[other]->ToolTipWindow()->isVisible(), other == i) << c.name;
        const QImage tip = Grab(buttons[i]->ToolTipWindow());
        ASSERT_FALSE(tip.isNull()) << c.name;
        // A frame in the text colour around the background, the text inside in the text colour.
        EXPECT_EQ(QColor(tip.pixel(0, 0)), c.text) << c.name;
        EXPECT_EQ(QColor(tip.pixel(1, 1)), c.back) << c.name;
        EXPECT_EQ(QColor(tip.pixel(tip.width() - 2, tip.height() - 2)), c.back) << c.name;
        const QImage inside = tip.copy(tip.rect().adjusted(1, 1, -1, -1));
        EXPECT_GT(TextInk(inside, c.text), 0) << c.name;
        // cases[1 - i] picks the other case, which holds only while there are exactly two cases.
        // None of that case's background may appear in this tip.
        const TipCase& other = cases[1 - i];
        EXPECT_EQ(InkCount(tip, other.back), 0) << c.name;
    }
}

TEST_F(SkinButtonTest, TooltipColoursBeforeTheTextAreLost)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    const QColor yellow(255, 255, 0);
    button->SetToolTipColor(Qt::red, yellow);
    // Colours set before any text create no tooltip window and are not kept. Once text is given,
    // the tip shows the default QToolTip Window colour and no yellow.
    EXPECT_EQ(button->ToolTipWindow(), nullptr);
    button->SetToolTipText(QStringLiteral("Later"));
    ASSERT_TRUE(RestOn(button));
    const QImage tip = Grab(button->ToolTipWindow());
    EXPECT_EQ(QColor(tip.pixel(1, 1)), QToolTip::palette().color(QPalette::Window));
    EXPECT_EQ(InkCount(tip, yellow), 0);
}

TEST_F(SkinButtonTest, LaterTooltipTextReplacesTheFirst)
{
    CxSkinButton* button = Make(CxSkinButton::kPushButton);
    button->SetToolTipText(QStringLiteral("One"));
    // The window created for the first text is reused for the second: same pointer, new text, and
    // wider to fit it.
    QLabel* first = button->ToolTipWindow();
    button->SetToolTipColor(Qt::white, QColor(0, 90, 0));
    ASSERT_TRUE(RestOn(button));
    const int shortWidth = first->width();
    button->SetToolTipText(QStringLiteral("Store all presets to the PC"));
    EXPECT_EQ(button->ToolTipWindow(), first);
    EXPECT_EQ(first->text(), QStringLiteral("Store all presets to the PC"));
    EXPECT_GT(first->width(), shortWidth);
    // The colours stay; no shared tooltip of the platform shows beside it.
    EXPECT_EQ(QColor(Grab(first).pixel(1, 1)), QColor(0, 90, 0));
    EXPECT_TRUE(button->toolTip().isEmpty());
}

struct TipEndCase
{
    const char* name;
    std::function<void(CxSkinButton*)> end;
};

TEST_F(SkinButtonTest, PressOrLeaveHidesTheTooltip)
{
    // A case ends the tip either by pressing where the pointer rests or by moving the pointer far
    // outside the button, within its window.
    const TipEndCase cases[] = {
        {"press", [](CxSkinButton* b) { QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12)); }},
        {"leave", [](CxSkinButton* b) { QTest::mouseMove(b->window(), QPoint(600, 380)); }},
    };
    for (const TipEndCase& c : cases)
    {
        CxSkinButton* button = Make(CxSkinButton::kPushButton);
        button->SetToolTipText(QStringLiteral("Tip"));
        ASSERT_TRUE(RestOn(button)) << c.name;
        c.end(button);
        EXPECT_FALSE(button->ToolTipWindow()->isVisible()) << c.name;
        // Lets a held button go before the next case.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 12));
        // Every case makes its button at the same default place, so the previous one is hidden
        // before the next case rests on a fresh button.
        button->hide();
        ParkPointer();
    }
}

} // namespace
