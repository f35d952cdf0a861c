#pragma once

// Draws the texts of an item view's cells as the program's controls draw theirs (TextFit): a text
// wider than its cell in a smaller size of the cell's font, down to the smallest legible size, and
// one too wide even then cut, with the whole text as the cell's tooltip. Qt's own drawing would cut
// it at once in the view's font and offer nothing.

#include <QStyledItemDelegate>

struct FittedText;

class FittedItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A cell drawn cut answers a tooltip request with its whole text; a tooltip the cell was given
    // shows as it would.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The text of the cell at index as paint draws it, in the cell's option.
    FittedText CellText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
