/*
 * Tests the CEnTabCtrl tab strip and the order of drawing calls in its base class, CBaseTabCtrl.
 * The fixture turns on the custom look and a display depth of 32, both through static calls, then
 * builds ten fixed-width tabs with tab 7 selected. Because the depth is shared by every control,
 * TearDown puts it back to 0. Most tests grab the control and read pixels inside each tab's
 * GetItemRect, comparing them with the colour constants. Others check the cursor, clicks, tooltips
 * and the colour helpers, and a recording subclass captures the drawing calls each mode makes.
 */
#include "EnTabCtrl.h"
#include "ProgramFont.h"
#include "WidgetTest.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <cstdlib>

namespace
{

// kLight is what Lighten makes of kUnselectedTop at 1.5, as the colour-function test checks; tab
// edges are drawn in kLight or kDark.
constexpr int kTabWidth = 60;
const QColor kBackground(227, 228, 238);
const QColor kUnselectedTop(114, 151, 199);
const QColor kUnselectedBottom(158, 159, 166);
const QColor kLight(171, 226, 255);
const QColor kDark(85, 113, 149);

// Records the order in which the base class hands out its drawing calls.
class RecordingTabCtrl : public CBaseTabCtrl
{
public:
    using CBaseTabCtrl::CBaseTabCtrl;
    // Each DrawItem call as (item index, selected), in call order; panes counts the DrawPaneEdge
    // calls.
    std::vector<std::pair<int, bool>> items;
    int panes = 0;

protected:
    // The overrides only record and draw nothing, so a grab here shows the call order, not pixels.
    void DrawItem(const TabDrawRecord& record) override { items.emplace_back(record.item, record.selected); }
    void DrawPaneEdge(const TabDrawRecord&) override { ++panes; }
};

// True when each of the red, green and blue channels differs by at most tolerance; alpha is not
// compared.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class TabCtrlTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Custom look and display depth are static, so they apply to every CEnTabCtrl, including
        // those a test builds later.
        CEnTabCtrl::EnableCustomLook(true, 31);
        CEnTabCtrl::SetDisplayDepth(32);
        tabs = new CEnTabCtrl(&host);
        tabs->SetBkgndColor(kBackground);
        tabs->SetDrawMode(2);
        tabs->SetFixedTabWidth(kTabWidth);
        // The strip is 630 wide, which leaves background to the right of the ten 60-pixel tabs;
        // tab 7 is the selected one throughout the cases.
        tabs->setGeometry(0, 0, 630, 200);
        for (int i = 0; i < 10; ++i)
            tabs->InsertItem(i, QStringLiteral("T%1").arg(i));
        tabs->SetCurSel(7);
        tabs->show();
    }
    void TearDown() override
    {
        delete tabs;
        // Resetting the depth keeps ShallowDisplayFillsFlat's value of 8 from reaching later
        // tests.
        CEnTabCtrl::SetDisplayDepth(0);
        WidgetTest::TearDown();
    }

    QColor At(const QImage& shot, int x, int y) const { return QColor(shot.pixel(x, y)); }

    // Two tabs, the second (unselected) one under test, at the size given.
    CEnTabCtrl* MakePictureTabs(const QString& text, int tabWidth)
    {
        auto* made = new CEnTabCtrl(&host);
        made->SetBkgndColor(kBackground);
        made->SetDrawMode(2);
        made->SetFixedTabWidth(tabWidth);
        made->InsertItem(0, QStringLiteral("x"));
        made->InsertItem(1, text);
        made->SetCurSel(0);
        // At y 210 these tabs sit below the fixture's 200-high strip, so the two never overlap;
        // the extra 40 pixels leave pane beside the two tabs.
        made->setGeometry(0, 210, 2 * tabWidth + 40, 80);
        made->show();
        return made;
    }

    // 16 by 16, opaque magenta with a see-through 4 by 4 block at (8, 8).
    static QImage Picture()
    {
        // ARGB32 makes the cleared block truly transparent and the fill fully opaque.
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(kPictureColour);
        for (int y = 8; y < 12; ++y)
            for (int x = 8; x < 12; ++x)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        return picture;
    }

    static inline const QColor kPictureColour{200, 0, 200};

    CEnTabCtrl* tabs = nullptr;
};

TEST_F(TabCtrlTest, DrawModeOutsideTheRangeIsRefused)
{
    for (const int bad : {3, -1})
    {
        // A refused mode returns false and leaves the earlier mode, 2, in place.
        EXPECT_FALSE(tabs->SetDrawMode(bad));
        EXPECT_EQ(tabs->GetDrawMode(), 2);
    }
    EXPECT_TRUE(tabs->SetDrawMode(0));
    EXPECT_EQ(tabs->GetDrawMode(), 0);
}

TEST_F(TabCtrlTest, UnselectedTabsRunFromBlueToTheDarkenedBackground)
{
    const QImage shot = Grab(tabs);
    const QRect tab = tabs->GetItemRect(1);
    const int x = tab.center().x();
    EXPECT_EQ(At(shot, x, tab.top() + 1), kUnselectedTop);
    // The last band is one gradient step short of the end colour.
    const int step = 2 * (kUnselectedBottom.red() - kUnselectedTop.red()) / tab.height() + 1;
    EXPECT_TRUE(Near(At(shot, x, tab.bottom()), kUnselectedBottom, step))
        << At(shot, x, tab.bottom()).name().toStdString();
    // Unselected caption ink is 229 grey, the value Darken gives white at 0.9.
    EXPECT_GT(TextInk(shot.copy(tab), QColor(229, 229, 229)), 0);
}

TEST_F(TabCtrlTest, SelectedTabRunsFromBlackToTheFaceWithRedText)
{
    const QImage shot = Grab(tabs);
    const QRect tab = tabs->GetItemRect(7);
    const QColor face = tabs->palette().color(QPalette::Button);
    const int x = tab.center().x();
    // The selected tab's gradient starts one row above its item rectangle in black and ends one
    // row below it at the Button colour. Its caption ink is 229 red, so the text check widens the
    // rectangle by 2 rows up and down.
    EXPECT_EQ(At(shot, x, tab.top() - 1), QColor(0, 0, 0));
    const int step = 2 * face.red() / tab.height() + 1;
    EXPECT_TRUE(Near(At(shot, x, tab.bottom() + 1), face, step))
        << At(shot, x, tab.bottom() + 1).name().toStdString() << face.name().toStdString();
    EXPECT_GT(TextInk(shot.copy(tab.adjusted(0, -2, 0, 2)), QColor(229, 0, 0)), 0);
}

TEST_F(TabCtrlTest, SpacerTabIsBackgroundColouredWithoutEdges)
{
    const QImage shot = Grab(tabs);
    // Tab 3 draws as a spacer here: its top row, in the middle and one pixel in from each side, is
    // plain background with no edge line.
    const QRect tab = tabs->GetItemRect(3);
    EXPECT_EQ(At(shot, tab.center().x(), tab.top()), kBackground);
    EXPECT_EQ(At(shot, tab.left() + 1, tab.top()), kBackground);
    EXPECT_EQ(At(shot, tab.right() - 1, tab.top()), kBackground);
}

struct EdgeCase
{
    int tab;
    QColor left;  // at (left + 1, middle)
    QColor right; // at (right - 1, middle); invalid: the fill, not an edge
};

TEST_F(TabCtrlTest, EdgesOfUnselectedTabsByIndex)
{
    // Tabs 0 and 4 (4 follows the spacer) have a dark left edge, and tabs 1, 2 and 9 a light one.
    // The last tab, 9, has no dark right edge. The middle of each tab's top row takes the same
    // light or dark as its left edge.
    const EdgeCase cases[] = {
        {0, kDark, kDark}, {1, kLight, kDark}, {2, kLight, kDark}, {4, kDark, kDark}, {9, kLight, QColor()},
    };
    const QImage shot = Grab(tabs);
    for (const EdgeCase& c : cases)
    {
        const QRect tab = tabs->GetItemRect(c.tab);
        const int y = tab.center().y();
        EXPECT_EQ(At(shot, tab.left() + 1, y), c.left) << c.tab;
        if (c.right.isValid())
            EXPECT_EQ(At(shot, tab.right() - 1, y), c.right) << c.tab;
        else
            EXPECT_NE(At(shot, tab.right() - 1, y), kDark) << c.tab;
        EXPECT_EQ(At(shot, tab.center().x(), tab.top()), c.left == kDark ? kDark : kLight) << c.tab;
    }
}

TEST_F(TabCtrlTest, ShallowDisplayFillsFlat)
{
    // At a depth of 8 the tab is filled in one colour, so its bottom row is still kUnselectedTop.
    CEnTabCtrl::SetDisplayDepth(8);
    const QImage shot = Grab(tabs);
    const QRect tab = tabs->GetItemRect(1);
    EXPECT_EQ(At(shot, tab.center().x(), tab.bottom()), kUnselectedTop);
}

TEST_F(TabCtrlTest, AroundTheTabsShowsTheBackgroundColour)
{
    const QImage shot = Grab(tabs);
    EXPECT_EQ(At(shot, 0, 10), kBackground);
    // Ten 60-pixel tabs from x 2 end at 601, so x 607 at height 10 lies beside them on the
    // background.
    EXPECT_EQ(At(shot, 2 + 10 * kTabWidth + 5, 10), kBackground);
}

TEST_F(TabCtrlTest, LongTextEndsInsideTheTab)
{
    auto* narrow = new CEnTabCtrl(&host);
    narrow->SetDrawMode(2);
    narrow->SetFixedTabWidth(50);
    narrow->InsertItem(0, QStringLiteral("Crossover and equaliser"));
    narrow->InsertItem(1, QStringLiteral("x"));
    narrow->SetCurSel(1);
    narrow->setGeometry(0, 0, 200, 80);
    narrow->show();
    const QImage shot = Grab(narrow);
    const QRect tab = narrow->GetItemRect(0);
    const QColor text(229, 229, 229);
    EXPECT_GT(TextInk(shot.copy(tab), text), 0);
    // The last three columns of the 50-pixel tab hold no caption ink, so the long text is cut
    // short of the right edge.
    EXPECT_EQ(InkCount(shot.copy(QRect(tab.right() - 2, tab.top(), 3, tab.height())), text), 0);

    // The cut tab offers its whole text where the pointer rests; the whole one offers nothing.
    const auto restOn = [narrow](int item)
    {
        const QPoint at = narrow->GetItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, narrow->mapToGlobal(at));
        QApplication::sendEvent(narrow, &help);
    };
    // A ToolTip help event goes to each tab's centre. Tab 1's "x" fits and shows nothing; tab 0
    // was cut and shows its full text. The tip is hidden again before the control is deleted.
    restOn(1);
    EXPECT_FALSE(QToolTip::isVisible());
    restOn(0);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Crossover and equaliser");
    QToolTip::hideText();
    delete narrow;
}

TEST_F(TabCtrlTest, TabPictureSitsAtTheTextCornerAndLetsTheTabShowThrough)
{
    CEnTabCtrl* pictured = MakePictureTabs(QString(), 80);
    // The pane edge takes the fill of the tab drawn last in the paint before.
    Grab(pictured);
    const QImage plain = Grab(pictured);
    pictured->SetImageList({Picture()});
    pictured->SetItemImage(1, 0);
    const QImage shot = Grab(pictured);
    // The text room of an unselected tab starts 3 pixels in and 3 down from its corner.
    const QRect tab = pictured->GetItemRect(1);
    const QRect square(tab.left() + 3, tab.top() + 3, 16, 16);
    EXPECT_EQ(At(shot, square.left() + 5, square.top() + 5), kPictureColour);
    EXPECT_EQ(At(shot, square.right(), square.bottom()), kPictureColour);
    // Every magenta pixel in the whole grab lies inside the 16 by 16 square.
    EXPECT_EQ(InkCount(shot, kPictureColour), InkCount(shot.copy(square), kPictureColour));
    // Everywhere but the picture's opaque part the tab looks as it does without a picture.
    const QRect seeThrough(square.topLeft() + QPoint(8, 8), QSize(4, 4));
    int changed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
        {
            const bool opaquePart = square.contains(x, y) && !seeThrough.contains(x, y);
            // Counts pixels that differ from the plain grab outside the opaque part, so the
            // transparent 4 by 4 block must show the tab unchanged.
            changed += !opaquePart && shot.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        }
    EXPECT_EQ(changed, 0);
    delete pictured;
}

struct PictureCase
{
    const char* name;
    bool list;
    int image;
    bool picture;
    bool textMoves;
};

TEST_F(TabCtrlTest, TabPictureTakesNineteenPixelsFromTheText)
{
    // A picture is drawn only with both a list and a valid index. An index past the list's single
    // image draws none yet still moves the text. With no list, or no index, the grab must equal
    // the plain one exactly.
    const PictureCase cases[] = {
        {"no list, no index", false, -1, false, false},
        {"a list, no index", true, -1, false, false},
        {"an index, no list", false, 0, false, false},
        {"a list and an index", true, 0, true, true},
        {"an index beyond the list keeps the room", true, 3, false, true},
    };
    const QString text = QStringLiteral("Crossover");
    // Room for the whole text without a picture (6 pixels of margins), too little beside one.
    const int tabWidth = QFontMetrics(ProgramFont::Arial(20)).horizontalAdvance(text) + 10;
    const QColor ink(229, 229, 229);
    auto inkSpan = [&](const QImage& shot, const QRect& tab)
    {
        // Finds the leftmost and rightmost columns of caption ink, looking only from 4 pixels
        // inside each side so the tab's edges are not counted.
        int first = shot.width();
        int last = -1;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left() + 4; x < tab.right() - 4; ++x)
                if (At(shot, x, y) == ink)
                {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    CEnTabCtrl* baseline = MakePictureTabs(text, tabWidth);
    Grab(baseline);
    const QImage plain = Grab(baseline);
    const QRect tab = baseline->GetItemRect(1);
    const auto [plainFirst, plainLast] = inkSpan(plain, tab);
    // The plain text must start left of where the picture's 3 + 19 pixels end, or a move could not
    // be seen.
    ASSERT_LT(plainFirst, tab.left() + 3 + 19);
    delete baseline;
    for (const PictureCase& c : cases)
    {
        CEnTabCtrl* pictured = MakePictureTabs(text, tabWidth);
        if (c.list)
            pictured->SetImageList({Picture()});
        pictured->SetItemImage(1, c.image);
        // The first grab is thrown away because the pane edge takes its fill from the paint
        // before, as in the previous test.
        Grab(pictured);
        const QImage shot = Grab(pictured);
        EXPECT_EQ(InkCount(shot, kPictureColour) > 0, c.picture) << c.name;
        if (!c.textMoves)
        {
            EXPECT_EQ(shot, plain) << c.name;
        }
        else
        {
            const auto [first, last] = inkSpan(shot, tab);
            EXPECT_GE(first, tab.left() + 3 + 19) << c.name;
            EXPECT_LE(last, tab.right() - 3) << c.name;
            // Shortened with an ellipsis to what is left: narrower than the whole word.
            EXPECT_LT(last - first, plainLast - plainFirst) << c.name;
        }
        delete pictured;
    }
}

struct CursorCase
{
    const char* name;
    int tab; // -1: the pane
    Qt::CursorShape shape;
};

TEST_F(TabCtrlTest, HandOnlyOverTabsThatCanBeChosen)
{
    // Only tabs a click could choose show the hand. The spacer 3, the selected 7 and the pane at
    // (100, 150), below the strip, keep the arrow; processEvents lets each cursor change land
    // before it is read.
    const CursorCase cases[] = {
        {"plain tab", 1, Qt::PointingHandCursor},
        {"spacer tab", 3, Qt::ArrowCursor},
        {"selected tab", 7, Qt::ArrowCursor},
        {"last tab", 9, Qt::PointingHandCursor},
        {"pane", -1, Qt::ArrowCursor},
    };
    for (const CursorCase& c : cases)
    {
        const QPoint at = c.tab >= 0 ? tabs->GetItemRect(c.tab).center() : QPoint(100, 150);
        QTest::mouseMove(tabs, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(tabs->cursor().shape(), c.shape) << c.name;
    }
}

TEST_F(TabCtrlTest, ClickChoosesATab)
{
    QSignalSpy chosen(tabs, &CBaseTabCtrl::SelChanged);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->GetItemRect(2).center());
    EXPECT_EQ(tabs->GetCurSel(), 2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    // Clicking the tab already chosen changes nothing, so SelChanged stays at one.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->GetItemRect(2).center());
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(TabCtrlTest, ColourFunctionsTruncateAndClamp)
{
    // 255 * 0.9 = 229.5 truncates to 229. A factor going the wrong way, 1.5 for Darken or 0.5 for
    // Lighten, leaves the colour unchanged. Lighten gives 1.5 * 151 = 226.5, which truncates to
    // 226, and 199 * 1.5 = 298.5, which clamps to 255, giving kLight.
    EXPECT_EQ(CEnTabCtrl::Darken(QColor(255, 0, 0), 0.9F), QColor(229, 0, 0));
    EXPECT_EQ(CEnTabCtrl::Darken(QColor(100, 100, 100), 1.5F), QColor(100, 100, 100));
    EXPECT_EQ(CEnTabCtrl::Lighten(QColor(114, 151, 199), 1.5F), kLight);
    EXPECT_EQ(CEnTabCtrl::Lighten(QColor(100, 100, 100), 0.5F), QColor(100, 100, 100));
}

TEST_F(TabCtrlTest, ModesHandOutTheirDrawingCalls)
{
    RecordingTabCtrl ctrl(0, &host);
    ctrl.setGeometry(0, 0, 300, 100);
    for (int i = 0; i < 4; ++i)
        ctrl.InsertItem(i, QStringLiteral("t"));
    ctrl.SetCurSel(1);
    ctrl.show();
    Grab(&ctrl);
    // Before SetDrawMode(2) the base class hands no items to DrawItem.
    EXPECT_TRUE(ctrl.items.empty());
    ctrl.SetDrawMode(2);
    Grab(&ctrl);
    // Mode 2 draws from the last item down, holds the selected one back to draw it last, and calls
    // DrawPaneEdge once per paint.
    const std::vector<std::pair<int, bool>> lastDownSelectedLast{
        {3, false}, {2, false}, {0, false}, {1, true}};
    EXPECT_EQ(ctrl.items, lastDownSelectedLast);
    EXPECT_EQ(ctrl.panes, 1);
    ctrl.items.clear();
    ctrl.DeleteAllItems();
    Grab(&ctrl);
    EXPECT_TRUE(ctrl.items.empty());
    // With no items left, DrawItem gets nothing, yet the pane edge is drawn again.
    EXPECT_EQ(ctrl.panes, 2);
}

} // namespace
