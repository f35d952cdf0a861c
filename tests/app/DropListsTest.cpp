// Every drop-down list of the program as the user opens it in the real window, in both languages:
// the main view's crossover and input lists and the mix window's attack-time list. Each popup
// shows all its rows whole, with no scroll bar, when its height holds them, and the ink of every
// row's text inside its row, the tails below the baseline too; it opens on its first row; a click
// on a row, after the pointer came to it, picks that row; and the button then shows the row's text
// whole.

#include "MainViewFixture.h"
#include "TextFaults.h"

#include "ComBoxBtn.h"
#include "DropListBox.h"
#include "DropWnd.h"
#include "LimiterDlg.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>

#include <vector>

namespace
{

enum class Window
{
    MainView,
    MixWindow,
};

struct ListCase
{
    const char* name;
    Window window;
    int id;
    int rowHeight; // the cell height of the list's font
};

const ListCase kLists[] = {
    {"high-pass family", Window::MainView, 5510, 14}, {"high-pass slope", Window::MainView, 5511, 14},
    {"low-pass family", Window::MainView, 5512, 14},  {"low-pass slope", Window::MainView, 5513, 14},
    {"input source", Window::MainView, 2400, 13},     {"attack time", Window::MixWindow, 2398, 14},
};

class DropListsTest : public MainViewFixture
{
protected:
    CComBoxBtn* Button(const ListCase& list)
    {
        if (list.window == Window::MainView)
            return At<CComBoxBtn>(list.id);
        view->OnMixWindowButton();
        for (CComBoxBtn* button : view->MixWindow()->findChildren<CComBoxBtn*>())
        {
            if (ControlId(button) == list.id)
                return button;
        }
        ADD_FAILURE() << "no list " << list.id;
        return nullptr;
    }

    // A click on a button the window shows; the list the mix window keeps hidden is opened the
    // way the click opens it.
    static void OpenPopup(CComBoxBtn* button)
    {
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        else
            button->ShowList();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button->Popup()));
    }

    // Everything a user sees of the open popup: each row whole inside it, its text whole in the
    // font and room its paint uses, no scroll bar, the first row at the top.
    static void ExpectAllRowsWhole(const ListCase& list, CComBoxBtn* button)
    {
        CDropListBox* rows = button->List();
        const int count = rows->GetCount();
        ASSERT_GT(count, 0) << list.name;
        EXPECT_EQ(rows->GetItemHeight(), list.rowHeight) << list.name;
        ASSERT_LE(count * rows->GetItemHeight(), CComBoxBtn::kMaxPopupHeight) << list.name;
        EXPECT_EQ(button->Popup()->height(), count * list.rowHeight + 1) << list.name;
        EXPECT_FALSE(rows->verticalScrollBar()->isVisible()) << list.name;
        EXPECT_EQ(rows->verticalScrollBar()->value(), 0) << list.name << ": opened scrolled";
        const QRect inside = rows->viewport()->rect();
        for (int row = 0; row < count; ++row)
        {
            const FittedText text = rows->RowText(row);
            EXPECT_TRUE(inside.contains(rows->ItemRect(row))) << list.name << " row " << row;
            EXPECT_TRUE(inside.contains(text.room)) << list.name << " row " << row;
            EXPECT_EQ(text.shown.toStdString(), rows->GetText(row).toStdString()) << list.name;
            EXPECT_LE(QFontMetrics(text.font).horizontalAdvance(text.shown), text.room.width())
                << list.name << ": " << text.shown.toStdString();
        }
        ExpectRowInkWhole(list, *rows);
    }

    // What the rows' paint draws: each row's whole text, every glyph of it inside the row, from
    // the tops of its letters to the tails below its baseline (the next row paints over whatever
    // hangs out of a row, and the popup's edge cuts the last), in a legible size.
    static void ExpectRowInkWhole(const ListCase& list, CDropListBox& rows)
    {
        const std::vector<DrawnTextItem> drawn = TextInkRecorder::Record(*rows.viewport());
        for (int row = 0; row < rows.GetCount(); ++row)
        {
            const QRectF place = rows.ItemRect(row);
            QString shown;
            for (const DrawnTextItem& item : drawn)
            {
                // A text belongs to the row its line stands in.
                const double middle = item.ink.center().y();
                if (middle < place.top() || middle >= place.top() + place.height())
                    continue;
                shown += item.text;
                EXPECT_EQ(GlyphFault(item, place), "") << list.name << " row " << row;
                EXPECT_GE(QFontInfo(item.font).pixelSize(), TextFit::kMinimumPixelSize)
                    << list.name << ": " << item.text.toStdString();
            }
            EXPECT_EQ(shown.toStdString(), rows.GetText(row).toStdString()) << list.name << " row " << row;
        }
    }

    // The pointer comes down the rows to the one wanted and clicks it there.
    static void PickRow(CComBoxBtn* button, int wanted)
    {
        QWidget* rows = button->List()->viewport();
        for (int row = 0; row <= wanted; ++row)
            QTest::mouseMove(rows, button->List()->ItemRect(row).center());
        const QPoint at = button->List()->ItemRect(wanted).center();
        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(DropListsTest, EveryListShowsItsRowsWholeOpensOnTheFirstAndPicksTheRowClicked)
{
    OpenAndRead();
    for (const int language : {0, 1})
    {
        if (g_Language != language)
            view->OnLanguageMenu();
        for (const ListCase& list : kLists)
        {
            CComBoxBtn* button = Button(list);
            ASSERT_NE(button, nullptr);
            const int count = button->List()->GetCount();
            // Down the list and back to the first row, so every row is once picked from a popup
            // that opened on another entry.
            for (int wanted = 0; wanted <= count; ++wanted)
            {
                const int row = wanted % count;
                SCOPED_TRACE(std::string(list.name) + (language != 0 ? " (zh)" : " (en)") + ", row " +
                             std::to_string(row));
                OpenPopup(button);
                ExpectAllRowsWhole(list, button);
                const QString text = button->List()->GetText(row);
                PickRow(button, row);
                ASSERT_TRUE(PumpUntil([&] { return !button->Popup()->isVisible(); }));
                QApplication::processEvents();
                EXPECT_EQ(button->List()->GetCommittedSel(), row);
                // The input source also shows what the amplifier reports, and a report sent
                // before the pick may still be on its way.
                EXPECT_TRUE(PumpUntil([&] { return button->text() == text; }))
                    << button->text().toStdString() << " instead of " << text.toStdString();
                EXPECT_EQ(TextFault(*button), "") << "the button showing the pick";
            }
        }
    }
}
