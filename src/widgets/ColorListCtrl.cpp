/*
 * Runs a QTreeWidget as a flat report list with per-cell colours. Colours are entries keyed by row
 * and column index in m_Colors, and ApplyColors writes them onto the items, so every change to
 * rows, columns or entries reapplies them.
 */
#include "ColorListCtrl.h"

#include <QHeaderView>

#include <algorithm>

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setColumnCount(0);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The report's columns are laid out for their contents; a dragged divider would hide them.
    header()->setSectionResizeMode(QHeaderView::Fixed);
}

int CColorListCtrl::InsertColumn(int column, const QString& title, int width)
{
    const int count = columnCount();
    // An out-of-range column is clamped: with two columns, asking for column 5 appends at 2.
    column = std::clamp(column, 0, count);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << headerItem()->text(i);
    titles.insert(column, title);
    setColumnCount(count + 1);
    setHeaderLabels(titles);
    setColumnWidth(column, width);
    ApplyColors();
    return column;
}

int CColorListCtrl::InsertItem(int item, const QString& text)
{
    // Colour entries stay keyed by index, so rows from here down take the colours recorded for
    // their new indices.
    item = std::clamp(item, 0, GetItemCount());
    auto* row = new QTreeWidgetItem;
    row->setText(0, text);
    insertTopLevelItem(item, row);
    // Rows above the new one keep their places and so their colours.
    ApplyColors(item);
    return item;
}

bool CColorListCtrl::SetItemText(int item, int subitem, const QString& text)
{
    QTreeWidgetItem* row = topLevelItem(item);
    if (row == nullptr || subitem < 0 || subitem >= columnCount())
        return false;
    row->setText(subitem, text);
    return true;
}

void CColorListCtrl::SetItemColor(int item, int subitem, const QColor& text, const QColor& background)
{
    // Entries are appended, not replaced; CellColors takes the last match, so a later colour for
    // the same cell wins.
    m_Colors.push_back({item, subitem, text, background});
    ApplyColors();
    viewport()->repaint();
}

void CColorListCtrl::SetRowColor(int item, const QColor& text, const QColor& background)
{
    for (int column = 0; column < columnCount(); ++column)
        SetItemColor(item, column, text, background);
}

void CColorListCtrl::ClearColors()
{
    m_Colors.clear();
    ApplyColors();
    viewport()->repaint();
}

void CColorListCtrl::DeleteAllItems()
{
    clear();
    ClearColors();
}

bool CColorListCtrl::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    delete takeTopLevelItem(item);
    // Entries for later rows keep their indices, so the rows that move up take the colours
    // recorded for their new places.
    std::erase_if(m_Colors, [item](const ListCellColor& c) { return c.item == item; });
    ApplyColors();
    return true;
}

std::pair<QColor, QColor> CColorListCtrl::CellColors(int item, int subitem) const
{
    // Cells without an entry get the palette's text and base colours.
    std::pair<QColor, QColor> colours{palette().color(QPalette::Text), palette().color(QPalette::Base)};
    for (const ListCellColor& c : m_Colors)
    {
        if (c.item == item && c.subitem == subitem)
            colours = {c.text, c.background};
    }
    return colours;
}

void CColorListCtrl::ApplyColors(int fromItem)
{
    // Entries for rows that do not exist yet stay stored and apply once such a row appears.
    for (int item = std::max(fromItem, 0); item < GetItemCount(); ++item)
    {
        QTreeWidgetItem* row = topLevelItem(item);
        for (int column = 0; column < columnCount(); ++column)
        {
            const auto [text, background] = CellColors(item, column);
            row->setForeground(column, text);
            row->setBackground(column, background);
        }
    }
}
