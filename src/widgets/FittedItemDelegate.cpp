#include "FittedItemDelegate.h"

#include "TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>

namespace
{
QStyle* StyleOf(const QStyleOptionViewItem& cell)
{
    return cell.widget != nullptr ? cell.widget->style() : QApplication::style();
}

// The colour group the style draws a cell's text in.
QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& cell)
{
    if (!cell.state.testFlag(QStyle::State_Enabled))
        return QPalette::Disabled;
    return cell.state.testFlag(QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

// Where the style lays a cell's text: its text rectangle less the margin it keeps at either side.
QRect TextRoom(const QStyleOptionViewItem& cell)
{
    QStyle* style = StyleOf(cell);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget)
        .adjusted(margin, 0, -margin, 0);
}

// The text of a cell whose option initStyleOption has filled, fitted into the room the style gives it.
FittedText Fitted(const QStyleOptionViewItem& cell)
{
    const int wrap =
        cell.features.testFlag(QStyleOptionViewItem::WrapText) ? Qt::TextWordWrap : Qt::TextSingleLine;
    return TextFit::Fit(cell.text, cell.font, TextRoom(cell), static_cast<int>(cell.displayAlignment) | wrap,
                        cell.textElideMode);
}
} // namespace

FittedText FittedItemDelegate::CellText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    return Fitted(cell);
}

void FittedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const FittedText text = Fitted(cell);
    // The style draws the cell's ground, selection and focus; the text is drawn fitted over them.
    cell.text.clear();
    StyleOf(cell)->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(cell.palette.color(GroupOf(cell), selected ? QPalette::HighlightedText : QPalette::Text));
    TextFit::Draw(*painter, text);
    painter->restore();
}

bool FittedItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid() ||
        index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const FittedText text = CellText(option, index);
    TextFit::ShowWholeTextAt(*event, text, view->viewport());
    return text.Elided();
}
