// An item view's cells drawn through the fitting delegate: what each cell's paint draws (its text,
// its font, where it lies) and what a tooltip request over it shows.

#include "FittedItemDelegate.h"
#include "ProgramFont.h"
#include "TextFit.h"
#include "TextInkRecorder.h"
#include "WidgetTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QToolTip>

namespace
{
// The column is narrow, so the long test texts cannot fit at the table's own font size.
constexpr int kColumnWidth = 120;
const QString kEllipsis(QChar(0x2026));

class FittedItemDelegateTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A one-column table with both headers hidden and no word wrap, so every row is a single
        // cell whose text stays on one line.
        table = new QTableWidget(0, 1, &host);
        table->setFont(ProgramFont::Arial(16));
        table->setItemDelegate(new FittedItemDelegate(table));
        table->setWordWrap(false);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setColumnWidth(0, kColumnWidth);
        // The table is a little wider than the column, so the cell's whole width is visible.
        table->setGeometry(0, 0, kColumnWidth + 4, 200);
        table->show();
    }
    void TearDown() override
    {
        // Hiding the tooltip keeps a tip shown in one test from counting as visible in the next.
        QToolTip::hideText();
        WidgetTest::TearDown();
    }

    // Appends a row and returns its index; an empty ownTip leaves the item without a tooltip of
    // its own.
    int AddRow(const QString& text, const QString& ownTip = QString())
    {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* item = new QTableWidgetItem(text);
        if (!ownTip.isEmpty())
            item->setToolTip(ownTip);
        table->setItem(row, 0, item);
        return row;
    }
    // What the row's cell draws: its one text.
    DrawnTextItem Drawn(int row)
    {
        // Keeps the recorded texts whose ink centre falls inside this row's cell and expects
        // exactly one. A default item is returned when none is found, so the test can go on after
        // the failed expectation.
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        std::vector<DrawnTextItem> inCell;
        for (const DrawnTextItem& item : TextInkRecorder::Record(*table->viewport()))
            if (cell.contains(item.ink.center().toPoint()))
                inCell.push_back(item);
        EXPECT_EQ(inCell.size(), 1u) << "row " << row;
        return inCell.empty() ? DrawnTextItem{} : inCell.front();
    }
    QString TipAt(int row)
    {
        // Sends a tooltip help event at the cell's centre and returns the text only if a tooltip
        // actually appeared, otherwise an empty string.
        const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QTableWidget* table = nullptr;
};

TEST_F(FittedItemDelegateTest, ACellShrinksItsTextToFitAndCutsAtTheSmallestSizeOfferingItsWholeText)
{
    enum class Shown
    {
        InItsFont,
        Smaller,
        CutAtTheSmallestSize,
    };
    struct Case
    {
        const char* what;
        QString text;
        Shown shown;
        QString ownTip;
        QString tip;
    };
    // Even at the smallest pixel size this text overflows the column, so it must be cut.
    const QString tooLong = QStringLiteral("A name far too long for this narrow column of names, even small");
    // Only a cut text gets a tooltip, and that tooltip is the full text. An item's own tooltip
    // replaces it, while a text that fits or shrinks shows none.
    const Case cases[] = {
        {"a text that fits", QStringLiteral("Bank 1"), Shown::InItsFont, {}, {}},
        {"a wide one", QStringLiteral("WWWWWWWWWWWW"), Shown::Smaller, {}, {}},
        {"one too wide even at the smallest size", tooLong, Shown::CutAtTheSmallestSize, {}, tooLong},
        {"a cell's own tooltip", tooLong, Shown::CutAtTheSmallestSize, QStringLiteral("own"),
         QStringLiteral("own")},
    };
    // All rows are added before anything is read, so every cell is drawn in the same final table.
    for (const Case& c : cases)
        AddRow(c.text, c.ownTip);
    const int ownSize = QFontInfo(table->font()).pixelSize();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row)
    {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        const DrawnTextItem drawn = Drawn(row);
        const int size = QFontInfo(drawn.font).pixelSize();
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        switch (c.shown)
        {
        case Shown::InItsFont:
            EXPECT_EQ(drawn.text, c.text);
            EXPECT_EQ(size, ownSize);
            break;
        case Shown::Smaller:
            EXPECT_EQ(drawn.text, c.text);
            EXPECT_LT(size, ownSize);
            EXPECT_GE(size, TextFit::kMinimumPixelSize);
            break;
        case Shown::CutAtTheSmallestSize:
            EXPECT_TRUE(drawn.text.endsWith(kEllipsis)) << drawn.text.toStdString();
            // Apart from the ellipsis, the drawn text is a prefix of the full text.
            EXPECT_TRUE(c.text.startsWith(drawn.text.chopped(1)));
            EXPECT_EQ(size, TextFit::kMinimumPixelSize);
            break;
        }
        // The drawn ink may reach half a pixel past the cell's left edge and one and a half past
        // its right edge.
        EXPECT_GE(drawn.ink.left(), cell.left() - 0.5);
        EXPECT_LE(drawn.ink.right(), cell.right() + 1.5);
        EXPECT_EQ(TipAt(row).toStdString(), c.tip.toStdString());
    }
}
} // namespace
