/*
 * Checks CColorListCtrl's cell and row colouring on a four-row, two-column list. It covers the
 * colours shown where none are set, a later colouring of a cell replacing an earlier one, a row
 * colour reaching every column, what deleting rows does to stored colours, and fixed column
 * widths. SetUp builds the list on the host window, and TearDown deletes it before the fixture's
 * own teardown runs. ShownAt reads the painted pixel, while Background reads the brush stored on
 * the item.
 */
#include "ColorListCtrl.h"
#include "WidgetTest.h"

#include <QHeaderView>
#include <QTest>

namespace
{

class ColorListTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        list = new CColorListCtrl(&host);
        list->setGeometry(0, 0, 400, 200);
        list->InsertColumn(0, QStringLiteral("Band"), 80);
        list->InsertColumn(1, QStringLiteral("Gain"), 80);
        for (int i = 0; i < 4; ++i)
        {
            list->InsertItem(i, QStringLiteral("r%1").arg(i));
            list->SetItemText(i, 1, QStringLiteral("x"));
        }
        list->show();
    }
    void TearDown() override
    {
        delete list;
        WidgetTest::TearDown();
    }
    QColor Background(int item, int column) const
    {
        return list->topLevelItem(item)->background(column).color();
    }
    // Samples two pixels left of the cell's right edge at mid-height, away from the short text
    // drawn from the left. The pixel therefore shows the cell's background.
    QColor ShownAt(int item, int column)
    {
        const QImage shot = Grab(list->viewport());
        const QRect cell = list->visualRect(list->model()->index(item, column));
        return QColor(shot.pixel(cell.right() - 2, cell.center().y()));
    }
    CColorListCtrl* list = nullptr;
};

TEST_F(ColorListTest, WithoutColouringTheWindowColoursShow)
{
    EXPECT_EQ(ShownAt(2, 1), list->palette().color(QPalette::Base));
    EXPECT_EQ(list->CellColors(2, 1).first, list->palette().color(QPalette::Text));
}

TEST_F(ColorListTest, LastColouringOfACellWins)
{
    list->SetItemColor(1, 1, Qt::white, QColor(200, 0, 0));
    list->SetItemColor(1, 1, Qt::black, QColor(0, 150, 0));
    // Both colourings stay as entries, two in all, yet the later one is what paints.
    EXPECT_EQ(list->Colors().size(), 2U);
    EXPECT_EQ(ShownAt(1, 1), QColor(0, 150, 0));
    EXPECT_EQ(ShownAt(1, 0), list->palette().color(QPalette::Base));
}

TEST_F(ColorListTest, RowColourCoversEveryColumn)
{
    list->SetRowColor(2, Qt::white, QColor(0, 0, 180));
    EXPECT_EQ(ShownAt(2, 0), QColor(0, 0, 180));
    EXPECT_EQ(ShownAt(2, 1), QColor(0, 0, 180));
    // A list without rows stores nothing for a row colour.
    CColorListCtrl bare;
    bare.SetRowColor(0, Qt::white, Qt::blue);
    EXPECT_TRUE(bare.Colors().empty());
}

struct DeleteCase
{
    const char* name;
    int deleted;
    bool result;
    std::vector<QColor> backgrounds; // rows 0..n-1 after the deletion, column 0
};

TEST_F(ColorListTest, DeletionDropsTheRowsColoursAndLaterColoursStayByIndex)
{
    const QColor base = list->palette().color(QPalette::Base);
    const QColor red(200, 0, 0);
    const QColor green(0, 150, 0);
    // Row 1 is red and row 3 green before each deletion. Deleting row 1 drops red, and green is
    // gone with row 3, so three base rows remain. Deleting row 0 leaves red at index 1 on what was
    // row 2, because colours keep their indexes rather than following rows, and index 3 no longer
    // exists. Index 9 fails and changes nothing.
    const DeleteCase cases[] = {
        {"coloured row", 1, true, {base, base, base}},
        {"plain row: the coloured places stay", 0, true, {base, red, base}},
        {"beyond the end keeps everything", 9, false, {base, red, base, green}},
    };
    for (const DeleteCase& c : cases)
    {
        // Each case rebuilds the four rows and their colours, so no case sees another's deletion.
        list->DeleteAllItems();
        for (int i = 0; i < 4; ++i)
            list->InsertItem(i, QStringLiteral("r%1").arg(i));
        list->SetItemColor(1, 0, Qt::white, red);
        list->SetItemColor(3, 0, Qt::white, green);
        EXPECT_EQ(list->DeleteItem(c.deleted), c.result) << c.name;
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(c.backgrounds.size())) << c.name;
        for (int i = 0; i < list->GetItemCount(); ++i)
            EXPECT_EQ(Background(i, 0), c.backgrounds[i]) << c.name << " row " << i;
    }
}

TEST_F(ColorListTest, DeleteAllItemsForgetsColours)
{
    list->SetItemColor(0, 0, Qt::white, Qt::red);
    list->DeleteAllItems();
    EXPECT_TRUE(list->Colors().empty());
    list->InsertItem(0, QStringLiteral("new"));
    EXPECT_EQ(Background(0, 0), list->palette().color(QPalette::Base));
}

TEST_F(ColorListTest, DraggingADividerDoesNothing)
{
    QHeaderView* header = list->header();
    // This is the last pixel of section 0, where its divider to section 1 lies. The drag then
    // pulls it 60 pixels to the right.
    const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(header->viewport(), QPoint(divider + 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider + 60, y));
    // The width stays at the 80 given to InsertColumn.
    EXPECT_EQ(header->sectionSize(0), 80);
}

} // namespace
