#pragma once

// A report-style list in which every cell can have its own text and background colour, and whose
// columns cannot be resized by dragging. Colours belong to row and column numbers, not to rows:
// after a deletion the rows that move up take the colours of the places they move into. When one
// cell is coloured more than once, the last colouring shows.

#include <QColor>
#include <QTreeWidget>

#include <utility>
#include <vector>

struct ListCellColor
{
    int item = -1;
    int subitem = -1;
    QColor text;
    QColor background;
};

class CColorListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    int InsertColumn(int column, const QString& title, int width);
    int InsertItem(int item, const QString& text);
    bool SetItemText(int item, int subitem, const QString& text);
    int GetItemCount() const { return topLevelItemCount(); }

    void SetItemColor(int item, int subitem, const QColor& text, const QColor& background);
    // Every column of the header; nothing without columns.
    void SetRowColor(int item, const QColor& text, const QColor& background);
    void ClearColors();
    void DeleteAllItems();
    bool DeleteItem(int item);

    const std::vector<ListCellColor>& Colors() const { return m_Colors; }
    // Text and background of a cell: the last matching colouring, else the window's colours.
    std::pair<QColor, QColor> CellColors(int item, int subitem) const;

private:
    // Gives every cell from row fromItem on the colours of its place.
    void ApplyColors(int fromItem = 0);

    std::vector<ListCellColor> m_Colors;
};
