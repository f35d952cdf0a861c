/*
 * Checks CDropBtn, a framed button that paints a caption and a downward triangle and opens a popup
 * holding a CDropListBox. The tests cover the exact pixels of the arrow and frame, normal and
 * hover fills with default or given colours, how the caption is fitted through TextFit, where the
 * popup is placed, and how picks, SetCurSel, focus and held pointer moves act. Make creates each
 * button on the host window, initialises it with kNotifyId and three entries, and records it in
 * made. TearDown hides any popup and deletes every button in made, including the one SetUp
 * creates.
 */
#include "DropBtn.h"
#include "DropListBox.h"
#include "DropWnd.h"
#include "ProgramFont.h"
#include "TextFit.h"
#include "UserMessages.h"
#include "WidgetTest.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace
{

// The id each button is initialised with; a pick posts it as the wParam of the selection message.
constexpr int kNotifyId = 5150;
const QSize kButtonSize(140, 24);
// These are the fills and arrow colour a button shows when Initialize gets invalid colours, as the
// "defaults" look case expects. The caption is also drawn in kGreen.
const QColor kNormal(255, 217, 205);
const QColor kHover(233, 229, 255);
const QColor kGreen(0, 255, 0);
const QColor kBlack(0, 0, 0);

// The extent of "M" in the button's own font, which places the arrow and ends the caption.
QSize Em()
{
    // Arial at 15 pixels is also the font the caption test fits its reference text with.
    const QFontMetrics metrics(ProgramFont::Arial(15));
    return QSize(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
}

class DropBtnTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        button = Make();
    }
    // Hides each open popup before deleting its button, so no popup is left shown after its button
    // is gone.
    void TearDown() override
    {
        for (CDropBtn* each : made)
        {
            if (each->Popup() != nullptr)
                each->Popup()->hide();
            delete each;
        }
        WidgetTest::TearDown();
    }

    // Invalid colours by default let Initialize choose its own. The value at is in host
    // coordinates, and every button gets the entries ms, cm and inch.
    CDropBtn* Make(const QColor& background = QColor(), const QColor& hover = QColor(),
                   const QColor& arrow = QColor(), const QPoint& at = QPoint(20, 20))
    {
        auto* made = new CDropBtn(2450, &host);
        made->setGeometry(QRect(at, kButtonSize));
        made->show();
        // EXPECT rather than ASSERT, because googletest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(made->Initialize(kNotifyId, background, hover, arrow));
        for (const char* text : {"ms", "cm", "inch"})
            made->AddString(QString::fromLatin1(text));
        this->made.push_back(made);
        return made;
    }

    // A failed ASSERT here returns only from Open, and the test continues after the call.
    void Open(CDropBtn* which)
    {
        QTest::mouseClick(which, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(which->Popup()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(which->Popup()));
    }

    QPoint RowCentre(int index) const { return button->List()->ItemRect(index).center(); }

    CDropBtn* button = nullptr;
    std::vector<CDropBtn*> made;
};

struct PixelCase
{
    const char* name;
    QPoint at;
    bool arrow;
};

TEST_F(DropBtnTest, ArrowIsTheTriangleUnderTheExtentOfM)
{
    const QSize em = Em();
    // For example, if M measures 12 by 17 pixels: v = (24 - 17) / 2 = 3, x = 140 - 12 - 5 = 123, y
    // = 17 / 3 + 3 = 8 and half = 6. The base then runs from 123 to 134 on row 8, and the apex is
    // at 129,14.
    const int v = (kButtonSize.height() - em.height()) / 2;
    const int x = kButtonSize.width() - em.width() - 5;
    const int y = em.height() / 3 + v;
    const int half = em.width() / 2;
    // The corners, the middle of the base, the apex and one row inside must all be arrow colour.
    // Each pixel one step beyond a side, the base or the apex must be fill. Two rows under a base
    // corner is already outside, because the triangle narrows one pixel per row on each side.
    const PixelCase cases[] = {
        {"left base corner", {x, y}, true},
        {"right base corner", {x + em.width() - 1, y}, true},
        {"apex", {x + half, y + half}, true},
        {"middle of the base", {x + half, y}, true},
        {"inside, one row down", {x + half, y + 1}, true},
        {"left of the base", {x - 1, y}, false},
        {"right of the base", {x + em.width(), y}, false},
        {"above the base", {x + half, y - 1}, false},
        {"below the apex", {x + half, y + half + 1}, false},
        {"under the left corner", {x, y + 2}, false},
        {"under the right corner", {x + em.width() - 1, y + 2}, false},
    };
    const QImage shot = Grab(button);
    for (const PixelCase& c : cases)
        EXPECT_EQ(QColor(shot.pixel(c.at)), c.arrow ? kGreen : kNormal) << c.name;
    // Nothing of the arrow colour outside the triangle's bounding box while there is no caption.
    const QRect box(x, y, em.width(), half + 1);
    // The green count in the whole shot must equal the count inside the box, which holds the base
    // row and all half rows down to the apex.
    EXPECT_EQ(InkCount(shot, kGreen), InkCount(shot.copy(box), kGreen));
}

struct LookCase
{
    const char* name;
    QColor background;
    QColor hoverBackground;
    QColor arrow;
    QColor normalFill;
    QColor hoverFill;
    QColor arrowShown;
};

TEST_F(DropBtnTest, BlackFrameAroundTheNormalAndHoverFills)
{
    // The third case shows that a valid hover colour with an invalid background still gets both
    // default fills.
    const LookCase cases[] = {
        {"defaults", QColor(), QColor(), QColor(), kNormal, kHover, kGreen},
        {"own colours", QColor(10, 20, 30), QColor(40, 50, 60), QColor(200, 0, 0), QColor(10, 20, 30),
         QColor(40, 50, 60), QColor(200, 0, 0)},
        {"an invalid background ignores the hover colour", QColor(), QColor(40, 50, 60), QColor(), kNormal,
         kHover, kGreen},
    };
    const int w = kButtonSize.width();
    const int h = kButtonSize.height();
    // The frame points are the four corners and two edge midpoints on the outermost pixels. The
    // fill points sit one pixel inside the frame.
    const QPoint frame[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 0}, {0, h / 2}};
    const QPoint fill[] = {{1, 1}, {w - 2, h - 2}, {w / 2, h - 2}, {w - 2, 1}};
    for (const LookCase& c : cases)
    {
        CDropBtn* look = Make(c.background, c.hoverBackground, c.arrow, QPoint(20, 100));
        // The third point of ArrowTriangle is taken as the apex and sampled in both looks.
        const QPoint apex = look->ArrowTriangle().at(2);
        for (const bool hover : {false, true})
        {
            if (hover)
                HoverOver(look);
            else
                MoveAwayFrom(look);
            ASSERT_EQ(look->IsHoverLook(), hover) << c.name;
            const QImage shot = Grab(look);
            for (const QPoint& p : frame)
                EXPECT_EQ(QColor(shot.pixel(p)), kBlack) << c.name << " hover " << hover;
            for (const QPoint& p : fill)
                EXPECT_EQ(QColor(shot.pixel(p)), hover ? c.hoverFill : c.normalFill)
                    << c.name << " hover " << hover;
            EXPECT_EQ(QColor(shot.pixel(apex)), c.arrowShown) << c.name;
        }
        // Each case ends unhovered, so the next button is not judged while the pointer still sits
        // on this one.
        MoveAwayFrom(look);
        EXPECT_FALSE(look->IsHoverLook()) << c.name;
        // Only hidden here; TearDown deletes it through made.
        look->hide();
    }
}

struct CaptionCase
{
    const char* text;
    bool elided;
};

// A caption too long for the button even at the smallest legible size ends in an ellipsis.
TEST_F(DropBtnTest, CaptionIsLeftAlignedAndFittedIntoItsRoom)
{
    const CaptionCase cases[] = {
        {"ms", false},
        {"Linkwitz-Riley 24 dB per octave, both sides", true},
    };
    const QSize em = Em();
    // The caption box starts 5 in from the left and stops 10 pixels before the arrow. With M 12
    // wide, its width is 140 - 12 - 10 - 5 = 113, covering x 5 to 117, and the arrow starts at
    // 123. The compared area then runs from x 1 to 122, ending just before the arrow.
    const QRect caption(5, 0, kButtonSize.width() - em.width() - 10 - 5, kButtonSize.height());
    const QFont font = ProgramFont::Arial(15);
    for (const CaptionCase& c : cases)
    {
        button->setText(QString::fromLatin1(c.text));
        // The reference is fitted with the same call the button is expected to use. A caption that
        // must be cut also drops to TextFit::kMinimumPixelSize, while one that fits keeps 15
        // pixels.
        const FittedText fitted =
            TextFit::Fit(button->text(), font, caption, Qt::AlignLeft | Qt::AlignVCenter);
        const QString shown = fitted.shown;
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.elided) << c.text;
        EXPECT_EQ(fitted.font.pixelSize(), c.elided ? TextFit::kMinimumPixelSize : font.pixelSize())
            << c.text;
        // The reference image is the normal fill with only the fitted text drawn, in kGreen, into
        // the same box.
        QImage expected(kButtonSize, QImage::Format_RGB32);
        expected.fill(kNormal);
        {
            QPainter painter(&expected);
            painter.setFont(fitted.font);
            painter.setPen(kGreen);
            painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        const QImage shot = Grab(button);
        // Inside the frame, from the left edge up to the arrow, the button shows just that text.
        const QRect compared(1, 1, caption.right() + 5, kButtonSize.height() - 2);
        EXPECT_EQ(shot.copy(compared), expected.copy(compared)) << c.text;
        EXPECT_GT(TextInk(shot.copy(caption), kGreen), 0) << c.text;
        // Left-aligned: the text starts at the left inset whatever its length.
        int firstInk = -1;
        // Scans column by column from x 1, skipping the top and bottom frame rows, for the first
        // pixel that differs from the normal fill.
        for (int x = 1; x < shot.width() && firstInk < 0; ++x)
            for (int y = 1; y < shot.height() - 1 && firstInk < 0; ++y)
                firstInk = QColor(shot.pixel(x, y)) != kNormal ? x : -1;
        // Ink must begin within the first four columns of the box, which allows for a glyph's side
        // bearing.
        EXPECT_GE(firstInk, caption.left()) << c.text;
        EXPECT_LT(firstInk, caption.left() + 4) << c.text;
    }
}

struct PlacementCase
{
    const char* name;
    int entries;
    bool atScreenBottom;
    int rowsTall; // -1: the maximum height
};

TEST_F(DropBtnTest, PopupGoesBelowUpToTheMaximumHeightAndAboveWhereTheScreenEnds)
{
    // A rowsTall of -1 stands for 100 pixels, the popup's maximum height here.
    const PlacementCase cases[] = {
        {"three rows", 3, false, 3},
        {"twenty rows stop at 100 pixels", 20, false, -1},
        {"above the button at the bottom of the screen", 3, true, 3},
        {"an empty list takes the full height", 0, false, -1},
    };
    for (const PlacementCase& c : cases)
    {
        QPoint at(20, 100);
        if (c.atScreenBottom)
        {
            const QRect work = host.screen()->availableGeometry();
            // Places the button so that its bottom row is the work area's last row, leaving no
            // room below.
            at = host.mapFromGlobal(QPoint(work.left() + 20, work.bottom() - kButtonSize.height() + 1));
        }
        CDropBtn* placed = Make(QColor(), QColor(), QColor(), at);
        // ResetContent drops the three entries Make added, so the list holds exactly entries rows.
        placed->List()->ResetContent();
        for (int i = 0; i < c.entries; ++i)
            placed->AddString(QStringLiteral("%1 ms").arg(i));
        const int row = placed->List()->GetItemHeight();
        ASSERT_EQ(row, QFontMetrics(ProgramFont::Arial(15)).height()) << c.name;
        // For example, three rows of 17 pixels give tall = 51, and twenty rows or an empty list
        // give 100.
        const int tall = c.rowsTall < 0 ? 100 : c.rowsTall * row;
        placed->ShowList();
        // Below, the popup's top is the button's bottom row, so it is tall + 1 high. A button at
        // global y 100 ends on row 123, and with tall 51 the popup covers 123 to 174. Above, it is
        // exactly tall high and ends on the row above the button.
        const QRect global(placed->mapToGlobal(QPoint(0, 0)), placed->size());
        // One pixel over the button's bottom row, then the rows; above, the rows end at its top.
        const QRect expected = c.atScreenBottom
                                   ? QRect(global.left(), global.top() - tall, kButtonSize.width(), tall)
                                   : QRect(global.left(), global.bottom(), kButtonSize.width(), tall + 1);
        EXPECT_EQ(placed->Popup()->geometry(), expected) << c.name;
        // PopupRect must report the same rectangle the popup actually took.
        EXPECT_EQ(placed->PopupRect(), expected) << c.name;
        placed->Popup()->hide();
        placed->hide();
    }
}

TEST_F(DropBtnTest, PickShowsTheEntryCommitsItAndPostsNotifyIdAndIndex)
{
    Open(button);
    // The pointer moves onto row 2 before the click, as a real pointer would.
    QTest::mouseMove(button->List()->viewport(), RowCentre(2));
    QTest::mouseClick(button->List()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("inch"));
    EXPECT_EQ(button->List()->GetCommittedSel(), 2);
    EXPECT_GT(TextInk(Grab(button).copy(button->CaptionRect()), kGreen), 0);
    // Lets the posted selection message reach the host before HostMessages reads what it received.
    QCoreApplication::processEvents();
    const auto messages = HostMessages("UM_LIST_SELECT");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].number, 0x400 + 802);
    EXPECT_EQ(messages[0].wParam, static_cast<WParam>(kNotifyId));
    EXPECT_EQ(messages[0].lParam, 2);
}

TEST_F(DropBtnTest, SetCurSelShowsWithoutNotifying)
{
    // SetCurSel changes the caption and the current index but leaves the committed selection at 0,
    // and posts nothing.
    button->SetCurSel(1);
    EXPECT_EQ(button->text(), QStringLiteral("cm"));
    EXPECT_EQ(button->GetCurSel(), 1);
    EXPECT_EQ(button->List()->GetCommittedSel(), 0);
    // An index past the three entries is ignored, so the current index stays 1.
    button->SetCurSel(9);
    EXPECT_EQ(button->GetCurSel(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(HostMessages("UM_LIST_SELECT").empty());
}

TEST_F(DropBtnTest, ClickTakesTheHoverLookAndOpensTheList)
{
    HoverOver(button);
    ASSERT_TRUE(button->IsHoverLook());
    Open(button);
    // Opening the list drops the hover look, which the normal fill at 1,1 confirms.
    EXPECT_FALSE(button->IsHoverLook());
    EXPECT_EQ(QColor(Grab(button).pixel(1, 1)), kNormal);
    EXPECT_TRUE(button->List()->hasFocus());
}

TEST_F(DropBtnTest, FocusGainMovesIntoTheListOnlyWhileItIsOpen)
{
    auto* field = new QLineEdit(&host);
    field->move(300, 20);
    field->show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 5000));
    // First with the list closed, tab focus must stay on the button; then, with it open, focus
    // must pass on into the list.
    for (const bool open : {false, true})
    {
        if (open)
            Open(button);
        // Focus is put on the field first, so the button's setFocus is a real change of focus.
        field->setFocus(Qt::OtherFocusReason);
        button->setFocus(Qt::TabFocusReason);
        QWidget* expected = open ? static_cast<QWidget*>(button->List()) : button;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, 5000))
            << "open " << open << " focus on "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
    }
    button->Popup()->hide();
    delete field;
}

struct HeldMoveCase
{
    const char* name;
    bool intoThePopup;
    bool stillOpen;
};

TEST_F(DropBtnTest, MoveOffButtonAndPopupClosesIt)
{
    const HeldMoveCase cases[] = {
        {"into the popup", true, true},
        {"away from both", false, false},
    };
    for (const HeldMoveCase& c : cases)
    {
        Open(button);
        // Either the popup's centre, or a point 80 pixels right of the button and 40 above it,
        // which lies outside both.
        const QPoint global = c.intoThePopup ? button->Popup()->geometry().center()
                                             : button->mapToGlobal(QPoint(kButtonSize.width() + 80, -40));
        const QPointF local = button->mapFromGlobal(QPointF(global));
        // NoButton as the event's button with LeftButton held in its buttons makes this a drag
        // move, not a press.
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // The move goes to the button, which must judge where the held pointer went relative to
        // both itself and the popup.
        QApplication::sendEvent(button, &move);
        EXPECT_EQ(button->Popup()->isVisible(), c.stillOpen) << c.name;
        button->Popup()->hide();
    }
}

} // namespace
