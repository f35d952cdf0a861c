/*
 * Checks drop lists at two levels. The DropListRules tests drive pure functions with tables:
 * PopupRect places a popup below or above a button inside a work area, PopupRectBelow always
 * places it below, and Wheel turns wheel deltas into single steps using a carried accumulator. The
 * DropListTest fixture checks CComBoxBtn with its CDropListBox and popup on the host window,
 * covering size, placement, scrolling, picks by mouse, keys and wheel, cancelling, tooltips for
 * cut rows, focus, heading rows and the activation hand-back on leave. DropListBoxTest checks
 * group bookkeeping with no window shown.
 */
#include "ComBoxBtn.h"
#include "DropListBox.h"
#include "DropListRules.h"
#include "DropWnd.h"
#include "UserMessages.h"
#include "WidgetTest.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

namespace
{

struct PlacementCase
{
    const char* name;
    QRect button;
    int entries;
    QRect expected;
};

// Work area 0,0 800x550; rows 14 px; popup 100 wide; at most 130 tall.
const PlacementCase kPlacements[] = {
    {"three rows below", QRect(10, 100, 100, 20), 3, QRect(10, 119, 100, 43)},
    {"no entries take the full height", QRect(10, 100, 100, 20), 0, QRect(10, 119, 100, 131)},
    {"many entries stop at the maximum", QRect(10, 100, 100, 20), 40, QRect(10, 119, 100, 131)},
    {"nine rows are exactly below the maximum", QRect(10, 100, 100, 20), 9, QRect(10, 119, 100, 127)},
    {"ending on the work area's last row stays below", QRect(10, 400, 100, 20), 10, QRect(10, 419, 100, 131)},
    {"one row past it goes above", QRect(10, 401, 100, 20), 10, QRect(10, 271, 100, 130)},
    {"short list above", QRect(30, 530, 100, 20), 2, QRect(30, 502, 100, 28)},
    {"pushed back from the right edge", QRect(760, 100, 100, 20), 2, QRect(700, 119, 100, 29)},
    {"pushed back from the left edge", QRect(-30, 100, 100, 20), 2, QRect(0, 119, 100, 29)},
    {"above but no room there: down to the top edge", QRect(10, 60, 100, 500), 9, QRect(10, 0, 100, 126)},
};

// Below a button, the popup's top is the button's bottom row and its height is rows × 14 + 1.
// Button 10,100, 20 high, ends on row 119: three rows give 42 + 1 = 43, and nine rows give 126 + 1
// = 127. No entries and 40 entries both take the cap, 130 + 1 = 131.
TEST(DropListRulesTest, PopupRectangles)
{
    // A button at y 400 ends on 419, and 419 + 131 ends on 549, the last row, so the popup stays
    // below. At y 401 it would overrun, so it goes above at 401 - 130 = 271, with no extra row.
    // The short list at 530 goes above to 530 - 28 = 502. An x of 760 is pulled back to 700, and
    // -30 to 0. The 500-high button has room nowhere, so its 126-high popup is moved down to top
    // 0.
    const QRect workArea(0, 0, 800, 550);
    for (const PlacementCase& c : kPlacements)
        EXPECT_EQ(DropListRules::PopupRect(c.button, 100, c.entries, 14, 130, workArea), c.expected)
            << c.name;
}

TEST(DropListRulesTest, BelowIgnoresTheWorkArea)
{
    // Rows 15 px, at most 100 tall; a button at the very bottom of any screen still opens below.
    const PlacementCase cases[] = {
        {"three rows", QRect(10, 100, 120, 24), 3, QRect(10, 123, 120, 46)},
        {"twenty rows stop at the maximum", QRect(10, 100, 120, 24), 20, QRect(10, 123, 120, 101)},
        {"far below any work area", QRect(10, 5000, 120, 24), 3, QRect(10, 5023, 120, 46)},
    };
    // Button 10,100, 24 high, ends on row 123. Three rows give 45 + 1 = 46, and twenty rows stop
    // at 100 + 1 = 101. At y 5000 the popup simply starts at 5023.
    for (const PlacementCase& c : cases)
        EXPECT_EQ(DropListRules::PopupRectBelow(c.button, 120, c.entries, 15, 100), c.expected) << c.name;
}

struct WheelCase
{
    const char* name;
    int accumulator;
    int delta;
    int count;
    int current;
    int accumulatorAfter;
    int step; // -2: no step
};

const WheelCase kWheel[] = {
    {"notch towards the user steps down", 0, -120, 5, 2, 0, 3},
    {"notch away steps up", 0, 120, 5, 2, 0, 1},
    {"at the last entry stays and still steps", 0, -120, 5, 4, 0, 4},
    {"at the first entry stays and still steps", 0, 120, 5, 0, 0, 0},
    {"half a notch waits", 0, -60, 5, 2, -60, -2},
    {"second half completes it", -60, -60, 5, 2, 0, 3},
    {"a large delta is one step", 0, -480, 5, 1, 0, 2},
    {"opposite halves cancel", 60, -60, 5, 2, 0, -2},
    {"held part beyond a notch is clamped", 100, 100, 5, 2, 0, 1},
    {"empty list takes no step and keeps nothing", 0, -120, 0, -1, 0, -2},
    {"no selection steps to the first entry", 0, -120, 3, -1, 0, 0},
};

// The delta is added to the held accumulator. A full notch of 120 either way gives one step and
// clears the accumulator, with a negative delta stepping to the next index, and even -480 is a
// single step. At either end the step names the same index. Less than a notch is held and gives no
// step. An empty list gives no step and keeps nothing. No selection, -1, steps down to index 0.
TEST(DropListRulesTest, WheelTable)
{
    for (const WheelCase& c : kWheel)
    {
        const DropListRules::WheelResult result =
            DropListRules::Wheel(c.accumulator, c.delta, c.count, c.current);
        EXPECT_EQ(result.accumulator, c.accumulatorAfter) << c.name;
        // value_or(-2) turns an empty optional into the table's marker for no step.
        EXPECT_EQ(result.step.value_or(-2), c.step) << c.name;
    }
}

class DropListTest : public WidgetTest
{
protected:
    static constexpr int kNotifyId = 4711;

    void SetUp() override
    {
        WidgetTest::SetUp();
        button = new CComBoxBtn(2390, &host);
        button->move(20, 20);
        button->SetBitmaps(463, 459);
        button->show();
        // CreateList must succeed before entries are added through the button.
        ASSERT_TRUE(button->CreateList(&host, kNotifyId));
        for (const char* text : {"Butterworth", "Bessel", "Linkwitz-Riley"})
            button->AddString(QString::fromLatin1(text));
    }
    void TearDown() override
    {
        if (button->Popup() != nullptr)
            button->Popup()->hide();
        delete button;
        WidgetTest::TearDown();
    }

    // The ASSERTs end only this helper on failure, since it returns void.
    void Open()
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(button->Popup()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button->Popup()));
    }

    QPoint RowCentre(int index) const { return button->List()->ItemRect(index).center(); }

    // Sends one vertical wheel event, with angle delta 0,delta and no pixel delta, straight to the
    // button at its centre.
    void Wheel(int delta)
    {
        const QPoint at = button->rect().center();
        QWheelEvent event(at, button->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(button, &event);
    }

    // Processes pending events first, so posted selection messages have reached the host.
    std::vector<RecordedMessage> Selections()
    {
        QCoreApplication::processEvents();
        return HostMessages("UM_LIST_SELECT");
    }

    CComBoxBtn* button = nullptr;
};

TEST_F(DropListTest, TakesTheSizeOfItsPicture)
{
    // The button is expected to take the size of its picture, 132 by 30.
    EXPECT_EQ(button->size(), QSize(132, 30));
}

TEST_F(DropListTest, OpensBelowTheButtonOverlappingItsEdge)
{
    Open();
    const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    const int rows = 3 * button->List()->GetItemHeight();
    // The popup is as wide as the button and overlaps its bottom row by one pixel, hence rows + 1.
    EXPECT_EQ(button->Popup()->geometry(), QRect(global.left(), global.bottom(), 132, rows + 1));
}

TEST_F(DropListTest, ScrollBarOnlyWhenTheRowsDoNotFit)
{
    Open();
    EXPECT_FALSE(button->List()->verticalScrollBar()->isVisible());
    EXPECT_EQ(button->List()->ItemAt(RowCentre(2)), 2);
    button->Popup()->hide();

    // This makes twenty entries, more than the popup can show at once.
    for (int i = 0; i < 17; ++i)
        button->AddString(QStringLiteral("entry %1").arg(i));
    Open();
    EXPECT_TRUE(button->List()->verticalScrollBar()->isVisible());
    // With too many rows, the popup stops at the capped height of 131.
    EXPECT_EQ(button->Popup()->height(), 131);
}

TEST_F(DropListTest, OpensAboveAtTheBottomOfTheWorkArea)
{
    const QRect work = button->screen()->availableGeometry();
    // Moves the host so its bottom is the work area's last row, with the button 5 pixels above the
    // host's bottom.
    host.move(host.x(), work.bottom() - host.height() + 1);
    QCoreApplication::processEvents();
    button->move(20, host.height() - button->height() - 5);
    Open();
    const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    const int rows = 3 * button->List()->GetItemHeight();
    // Above the button, the popup is exactly rows high and ends on the row above the button's top.
    EXPECT_EQ(button->Popup()->geometry(), QRect(global.left(), global.top() - rows, 132, rows));
}

TEST_F(DropListTest, PickShowsTheEntryAndPostsNotifyIdAndIndex)
{
    Open();
    QTest::mouseMove(button->List()->viewport(), RowCentre(2));
    QTest::mouseClick(button->List()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Linkwitz-Riley"));
    EXPECT_EQ(button->GetCurSel(), 2);
    EXPECT_EQ(button->List()->GetCommittedSel(), 2);
    const auto messages = Selections();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].number, 0x400 + 802);
    EXPECT_EQ(messages[0].wParam, static_cast<WParam>(kNotifyId));
    EXPECT_EQ(messages[0].lParam, 2);
}

TEST_F(DropListTest, HotTrackingMovesTheBarWithoutNotifying)
{
    // Hovering row 1 moves the current index to 1, but posts nothing until a pick.
    button->SetCurSel(0);
    Open();
    QTest::mouseMove(button->List()->viewport(), RowCentre(1));
    EXPECT_EQ(button->GetCurSel(), 1);
    EXPECT_TRUE(Selections().empty());
}

TEST_F(DropListTest, TheRowCutByTheBottomEdgeStaysUnderThePointerAndIsTheOnePicked)
{
    for (int i = 0; i < 17; ++i)
        button->AddString(QStringLiteral("entry %1").arg(i));
    button->SetCurSel(0);
    Open();
    CDropListBox* list = button->List();
    const int height = list->viewport()->height();
    // Whole rows fit into the viewport, so this quotient is the index of the partly shown row. For
    // example, a viewport 129 high with 14-pixel rows gives 9, with 3 pixels of row 9 visible.
    const int cut = height / list->GetItemHeight();
    ASSERT_NE(height % list->GetItemHeight(), 0) << "the popup's last row must be cut for this case";
    // Two pixels above the viewport's bottom, inside the cut row.
    const QPoint onCutRow(RowCentre(cut).x(), height - 2);
    ASSERT_EQ(list->ItemAt(onCutRow), cut);

    QTest::mouseMove(list->viewport(), onCutRow);
    // Hovering the cut row must not scroll it into full view, or the click would land on another
    // entry.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the list scrolled under the pointer";
    EXPECT_EQ(list->ItemAt(onCutRow), cut);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onCutRow);
    const auto messages = Selections();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].lParam, cut);
    EXPECT_EQ(button->text(), list->GetText(cut));
}

TEST_F(DropListTest, OpensOnTheFirstRowScrolledOnlyAsFarAsTheShownEntryNeeds)
{
    for (int i = 0; i < 17; ++i)
        button->AddString(QStringLiteral("entry %1").arg(i));
    CDropListBox* list = button->List();
    button->SetCurSel(15);
    Open();
    // Whole rows are counted by the same division. With 9 of them, the expected scroll is 15 - 9 +
    // 1 = 7, showing rows 7 to 15 with entry 15 as the last whole row.
    const int whole = list->viewport()->height() / list->GetItemHeight();
    EXPECT_EQ(list->verticalScrollBar()->value(), 15 - whole + 1) << "the shown entry is the last whole row";
    // Escape closes the popup before it is opened again.
    QTest::keyClick(list, Qt::Key_Escape);

    button->SetCurSel(2);
    Open();
    // Entry 2 is visible from the top, so the list does not scroll at all.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(DropListTest, ARowTooLongEvenInTheSmallestSizeIsCutAndOffersItsWholeTextAsATooltip)
{
    const QString longText = QStringLiteral("Linkwitz-Riley 48 dB per octave, phase aligned");
    button->AddString(longText);
    button->AddString(QStringLiteral("Bessel 12"));
    Open();
    CDropListBox* list = button->List();
    // Row 3 is the long text, after the three entries from SetUp. Even at
    // TextFit::kMinimumPixelSize it must be cut and end in an ellipsis that fits the row's room.
    const FittedText cut = list->RowText(3);
    EXPECT_TRUE(cut.Elided());
    EXPECT_TRUE(cut.shown.endsWith(QChar(0x2026))) << cut.shown.toStdString();
    EXPECT_EQ(cut.font.pixelSize(), TextFit::kMinimumPixelSize);
    EXPECT_LE(QFontMetrics(cut.font).horizontalAdvance(cut.shown), cut.room.width());
    const FittedText whole = list->RowText(4);
    EXPECT_FALSE(whole.Elided());
    // A text that fits must keep the same font as row 0.
    EXPECT_EQ(whole.font, list->RowText(0).font) << "a text that fits keeps the list's font";

    // Sends a tooltip help event at the row's centre to the viewport and returns the tooltip's
    // text if one is shown, or an empty string if not.
    const auto tipAt = [list](int row)
    {
        const QPoint at = list->ItemRect(row).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(4).toStdString(), "") << "a whole row offers nothing";
    EXPECT_EQ(tipAt(3), longText);
}

TEST_F(DropListTest, EscapeCancelsAndRestoresTheShownEntry)
{
    button->SetCurSel(1);
    Open();
    QTest::mouseMove(button->List()->viewport(), RowCentre(2));
    // Escape after hot-tracking to row 2 must put back entry 1 and its caption, with no message.
    QTest::keyClick(button->List(), Qt::Key_Escape);
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->GetCurSel(), 1);
    EXPECT_EQ(button->text(), QStringLiteral("Bessel"));
    EXPECT_TRUE(Selections().empty());
}

TEST_F(DropListTest, ClickOutsideCancels)
{
    button->SetCurSel(0);
    Open();
    QTest::mouseMove(button->List()->viewport(), RowCentre(2));
    // A click far outside the popup cancels the pick and restores entry 0.
    QTest::mouseClick(button->Popup(), Qt::LeftButton, {}, QPoint(-200, -200));
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->GetCurSel(), 0);
    EXPECT_TRUE(Selections().empty());
}

TEST_F(DropListTest, KeysMoveTheBarAndEnterPicks)
{
    button->SetCurSel(0);
    Open();
    QTest::keyClick(button->List(), Qt::Key_Down);
    QTest::keyClick(button->List(), Qt::Key_Return);
    EXPECT_EQ(button->text(), QStringLiteral("Bessel"));
    const auto messages = Selections();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].lParam, 1);
}

TEST_F(DropListTest, SetCurSelShowsWithoutNotifying)
{
    button->SetCurSel(2);
    EXPECT_EQ(button->text(), QStringLiteral("Linkwitz-Riley"));
    EXPECT_EQ(button->List()->GetCommittedSel(), 0);
    // Index 7 is past the end and is ignored.
    button->SetCurSel(7);
    EXPECT_EQ(button->GetCurSel(), 2);
    EXPECT_TRUE(Selections().empty());
}

TEST_F(DropListTest, WheelStepsAndPostsEvenAtTheEnd)
{
    // Starting at 1: the first notch steps to 2 and posts 2. The second notch stays at the last
    // entry and still posts 2. The half notch is only held. That makes two messages.
    button->SetCurSel(1);
    Wheel(-120);
    Wheel(-120);
    Wheel(-60);
    EXPECT_EQ(button->text(), QStringLiteral("Linkwitz-Riley"));
    const auto messages = Selections();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].lParam, 2);
    EXPECT_EQ(messages[1].lParam, 2);
    EXPECT_EQ(messages[1].wParam, static_cast<WParam>(kNotifyId));
}

TEST_F(DropListTest, WheelOnAnEmptyListDoesNothing)
{
    // With the list empty, the wheel must neither change the caption nor post anything.
    button->ResetContent();
    button->setText(QStringLiteral("kept"));
    Wheel(-120);
    EXPECT_EQ(button->text(), QStringLiteral("kept"));
    EXPECT_TRUE(Selections().empty());
}

TEST_F(DropListTest, HiddenPopupNeverTakesTheKeyboardFromAField)
{
    auto* field = new QLineEdit(&host);
    field->move(300, 20);
    field->show();
    host.activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // Even with hover focus on, moving over the button must leave the field its keyboard focus and
    // the popup closed.
    button->EnableHoverFocus(true);
    QTest::mouseMove(button, QPoint(5, 5));
    QTest::mouseMove(button, QPoint(9, 9));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(button->Popup()->isVisible());
    delete field;
}

TEST_F(DropListTest, RecreatingTheListEmptiesIt)
{
    // Creating the list again empties it and takes the new notify id.
    ASSERT_TRUE(button->CreateList(&host, 12));
    EXPECT_EQ(button->List()->GetCount(), 0);
    EXPECT_EQ(button->NotifyId(), 12);
}

TEST_F(DropListTest, HeadingRowsAreNotPicked)
{
    button->ResetContent();
    CDropListBox* list = button->List();
    // On an empty list, the first entry of group 1 becomes a heading at index 0.
    EXPECT_EQ(list->AddGroupString(QStringLiteral("Level"), 1, Qt::yellow, Qt::white), 0);
    list->AddGroupString(QStringLiteral("-10 dB"), 1, Qt::white, Qt::white);
    list->AddGroupString(QStringLiteral("0 dB"), 1, Qt::white, Qt::white);
    Open();
    QTest::mouseMove(list->viewport(), RowCentre(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(0));
    EXPECT_TRUE(button->Popup()->isVisible());
    EXPECT_TRUE(Selections().empty());
    QTest::mouseMove(list->viewport(), RowCentre(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_FALSE(button->Popup()->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("-10 dB"));
}

TEST_F(DropListTest, HeadingRowIsBoldWithARuleAndUnlitUnderTheBar)
{
    button->ResetContent();
    CDropListBox* list = button->List();
    list->AddGroupString(QStringLiteral("Lvl"), 1, QColor(255, 255, 0), Qt::white);
    list->AddGroupString(QStringLiteral("x"), 1, Qt::white, Qt::white);
    list->SetCurSel(0);
    Open();
    const QImage shot = list->viewport()->grab().toImage();
    const QRect row = list->ItemRect(0);
    // The rule runs to the right of the text at its middle (top plus half the height, rounded
    // down), in the heading's colour; the bar is not drawn.
    const int middle = row.top() + row.height() / 2;
    EXPECT_EQ(QColor(shot.pixel(row.right() - 6, middle)), QColor(255, 255, 0));
    // No pixel of the selection bar's blue may show on the heading row.
    EXPECT_EQ(InkCount(shot.copy(row), QColor(0, 120, 215)), 0);
    // The row's left side shows the list's dark background.
    EXPECT_EQ(QColor(shot.pixel(2, row.center().y())), QColor(50, 50, 50));
}

TEST_F(DropListTest, SelectedPlainRowShowsTheBlueBar)
{
    button->SetCurSel(1);
    Open();
    const QImage shot = button->List()->viewport()->grab().toImage();
    // The selected row shows the blue bar at x 3, while the row above keeps the dark background.
    EXPECT_EQ(QColor(shot.pixel(3, button->List()->ItemRect(1).center().y())), QColor(0, 120, 215));
    EXPECT_EQ(QColor(shot.pixel(3, button->List()->ItemRect(0).center().y())), QColor(50, 50, 50));
}

struct LeaveCase
{
    const char* name;
    int controlId;
    bool justOpened;
    // Whether the first leave hands the activation back to the button's window.
    bool activatesOnFirstLeave;
};

// The mix matrix's attack-time list gives its dialog the activation back as the pointer leaves it,
// except for the one leave that follows the click that opened it (the pointer going down into the
// popup). Every button drops its hover look on leaving.
TEST_F(DropListTest, AttackTimeListHandsBackTheActivationOnLeave)
{
    const LeaveCase cases[] = {
        {"attack list, not just opened", CComBoxBtn::kAttackListId, false, true},
        {"attack list, just opened", CComBoxBtn::kAttackListId, true, false},
        {"any other list", 2390, false, false},
        {"any other list, just opened", 2390, true, false},
    };
    // A second top-level window takes the activation away, so a hand-back to host can be seen.
    QWidget other;
    other.setGeometry(700, 500, 80, 60);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    for (const LeaveCase& c : cases)
    {
        auto* list = new CComBoxBtn(c.controlId, &host);
        list->move(20, 80);
        list->SetBitmaps(463, 459);
        list->show();
        ASSERT_TRUE(list->CreateList(&host, kNotifyId));
        list->AddString(QStringLiteral("1 ms"));
        if (c.justOpened)
        {
            // Opening and hiding the popup is the click that marks the list as just opened.
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(list->Popup()->isVisible()) << c.name;
            list->Popup()->hide();
        }
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000)) << c.name;
        for (const bool second : {false, true})
        {
            HoverOver(list);
            ASSERT_TRUE(list->IsHovering()) << c.name;
            MoveAwayFrom(list);
            EXPECT_FALSE(list->IsHovering()) << c.name;
            // The mark lasts one leave: the second leave of the attack list always activates.
            const bool activates =
                second ? c.controlId == CComBoxBtn::kAttackListId : c.activatesOnFirstLeave;
            const char* which = second ? ", second leave" : ", first leave";
            if (activates)
            {
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &host; }, 5000))
                    << c.name << which;
            }
            else
            {
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeWindow(), &other) << c.name << which;
            }
            // Other is made active again, so each pass starts with the activation away from host.
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000))
                << c.name;
        }
        delete list;
    }
    // Host becomes the active window again once all cases are done.
    host.activateWindow();
}

struct GroupCase
{
    const char* name;
    int deleteIndex;
    int result;
    int groupsAfter;
    std::vector<QString> left;
};

TEST(DropListBoxTest, GroupsAndDeletion)
{
    // The groups passed are 1, 1, 1, 2, 2, 1, which per these results make A and B headings with
    // b2 kept under B. Deleting a heading removes everything up to the next heading or the end.
    // DeleteString returns the count left, or -1 for an index past the end.
    const GroupCase cases[] = {
        {"plain entry", 1, 5, 2, {"A", "a2", "B", "b1", "b2"}},
        {"heading takes its group", 3, 3, 1, {"A", "a1", "a2"}},
        {"first heading stops at the next", 0, 3, 1, {"B", "b1", "b2"}},
        {"beyond the end", 6, -1, 2, {"A", "a1", "a2", "B", "b1", "b2"}},
    };
    for (const GroupCase& c : cases)
    {
        CDropListBox list;
        list.AddGroupString(QStringLiteral("A"), 1, Qt::white, Qt::white);
        list.AddGroupString(QStringLiteral("a1"), 1, Qt::white, Qt::white);
        list.AddGroupString(QStringLiteral("a2"), 1, Qt::white, Qt::white);
        list.AddGroupString(QStringLiteral("B"), 2, Qt::white, Qt::white);
        list.AddGroupString(QStringLiteral("b1"), 2, Qt::white, Qt::white);
        list.AddGroupString(QStringLiteral("b2"), 1, Qt::white, Qt::white);
        // Group 4 right after group 2 is refused with -1 and adds nothing.
        EXPECT_EQ(list.AddGroupString(QStringLiteral("skip"), 4, Qt::white, Qt::white), -1);
        EXPECT_EQ(list.DeleteString(c.deleteIndex), c.result) << c.name;
        EXPECT_EQ(list.GetGroupCount(), c.groupsAfter) << c.name;
        std::vector<QString> left;
        for (int i = 0; i < list.GetCount(); ++i)
            left.push_back(list.GetText(i));
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(DropListBoxTest, FirstPlainEntryOpensGroupOne)
{
    CDropListBox list;
    // A plain entry on an empty list counts as group one, so the next group number, 2, opens a
    // heading at index 1.
    list.AddString(QStringLiteral("x"));
    EXPECT_EQ(list.GetGroupCount(), 1);
    EXPECT_EQ(list.AddGroupString(QStringLiteral("Second"), 2, Qt::white, Qt::white), 1);
    EXPECT_TRUE(list.GetRecord(1)->heading);
    // ResetContent clears the groups and puts the committed selection back to 0.
    list.ResetContent();
    EXPECT_EQ(list.GetGroupCount(), 0);
    EXPECT_EQ(list.GetCommittedSel(), 0);
}

} // namespace
