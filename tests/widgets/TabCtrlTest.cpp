#include "EnTabCtrl.h"
#include "WidgetTest.h"

#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace
{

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
    std::vector<std::pair<int, bool>> items;
    int panes = 0;

protected:
    void DrawItem(const TabDrawRecord& record) override { items.emplace_back(record.item, record.selected); }
    void DrawPaneEdge(const TabDrawRecord&) override { ++panes; }
};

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
        CEnTabCtrl::EnableCustomLook(true, 31);
        CEnTabCtrl::SetDisplayDepth(32);
        tabs = new CEnTabCtrl(&host);
        tabs->SetBkgndColor(kBackground);
        tabs->SetDrawMode(2);
        tabs->SetFixedTabWidth(kTabWidth);
        tabs->setGeometry(0, 0, 630, 200);
        for (int i = 0; i < 10; ++i)
            tabs->InsertItem(i, QStringLiteral("T%1").arg(i));
        tabs->SetCurSel(7);
        tabs->show();
    }
    void TearDown() override
    {
        delete tabs;
        CEnTabCtrl::EnableCustomLook(false, 0);
        CEnTabCtrl::SetDisplayDepth(0);
        WidgetTest::TearDown();
    }

    QColor At(const QImage& shot, int x, int y) const { return QColor(shot.pixel(x, y)); }

    CEnTabCtrl* tabs = nullptr;
};

TEST_F(TabCtrlTest, DrawModeOutsideTheRangeIsRefused)
{
    for (const int bad : {3, -1})
    {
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
    EXPECT_GT(InkCount(shot.copy(tab), QColor(229, 229, 229)), 0);
}

TEST_F(TabCtrlTest, SelectedTabRunsFromBlackToTheFaceWithRedText)
{
    const QImage shot = Grab(tabs);
    const QRect tab = tabs->GetItemRect(7);
    const QColor face = tabs->palette().color(QPalette::Button);
    const int x = tab.center().x();
    EXPECT_EQ(At(shot, x, tab.top() - 1), QColor(0, 0, 0));
    const int step = 2 * face.red() / tab.height() + 1;
    EXPECT_TRUE(Near(At(shot, x, tab.bottom() + 1), face, step))
        << At(shot, x, tab.bottom() + 1).name().toStdString() << face.name().toStdString();
    EXPECT_GT(InkCount(shot.copy(tab.adjusted(0, -2, 0, 2)), QColor(229, 0, 0)), 0);
}

TEST_F(TabCtrlTest, SpacerTabIsBackgroundColouredWithoutEdges)
{
    const QImage shot = Grab(tabs);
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
    CEnTabCtrl::SetDisplayDepth(8);
    const QImage shot = Grab(tabs);
    const QRect tab = tabs->GetItemRect(1);
    EXPECT_EQ(At(shot, tab.center().x(), tab.bottom()), kUnselectedTop);
}

TEST_F(TabCtrlTest, AroundTheTabsShowsTheBackgroundColour)
{
    const QImage shot = Grab(tabs);
    EXPECT_EQ(At(shot, 0, 10), kBackground);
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
    EXPECT_GT(InkCount(shot.copy(tab), text), 0);
    EXPECT_EQ(InkCount(shot.copy(QRect(tab.right() - 2, tab.top(), 3, tab.height())), text), 0);
    delete narrow;
}

struct CursorCase
{
    const char* name;
    int tab; // -1: the pane
    Qt::CursorShape shape;
};

TEST_F(TabCtrlTest, HandOnlyOverTabsThatCanBeChosen)
{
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
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->GetItemRect(2).center());
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(TabCtrlTest, ColourFunctionsTruncateAndClamp)
{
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
    EXPECT_TRUE(ctrl.items.empty());
    ctrl.SetDrawMode(2);
    Grab(&ctrl);
    const std::vector<std::pair<int, bool>> lastDownSelectedLast{
        {3, false}, {2, false}, {0, false}, {1, true}};
    EXPECT_EQ(ctrl.items, lastDownSelectedLast);
    EXPECT_EQ(ctrl.panes, 1);
    ctrl.items.clear();
    ctrl.DeleteAllItems();
    Grab(&ctrl);
    EXPECT_TRUE(ctrl.items.empty());
    EXPECT_EQ(ctrl.panes, 2);
}

} // namespace
