/*
 * An owner-drawn list of single-line rows, kept in two parallel vectors: the texts and their
 * records, where a record marks a group heading and holds the row's colours. The vertical scroll
 * bar's value is the first row in view. Every row has the same height, so row positions, hit tests
 * and the scroll range all divide by it. m_Current is the bar's row, and inserts and deletions
 * shift it so it stays on its entry. Pointer moves and arrow keys move the bar; a left release or
 * Enter on a non-heading row emits Picked, and Escape emits Cancelled.
 */
#include "DropListBox.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

CDropListBox::CDropListBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_Font = font();
    m_HeadingFont = m_Font;
    m_HeadingFont.setBold(true);
}

int CDropListBox::AddString(const QString& text)
{
    return InsertString(GetCount(), text);
}

int CDropListBox::InsertString(int index, const QString& text)
{
    // A negative or too large index appends the entry.
    if (index < 0 || index > GetCount())
        index = GetCount();
    OpenFirstGroup();
    return InsertRecord(index, text, DropListItem{});
}

void CDropListBox::OpenFirstGroup()
{
    // The first plain entry opens group 1, so that a later AddGroupString(…, 2, …) heads the
    // second group.
    if (m_Records.empty())
        ++m_Groups;
    // Before the second entry goes in, only index 0 can be in range, so a committed 0 puts the bar
    // on the first entry.
    if (m_Records.size() == 1 && m_Committed >= 0 && m_Committed < GetCount())
        SetCurSel(m_Committed);
}

int CDropListBox::AddGroupString(const QString& text, int group, const QColor& textColour,
                                 const QColor& selected)
{
    // A group may be at most one past the last: with one group, asking for group 3 gives -1.
    if (group > m_Groups + 1)
        return -1;
    DropListItem record{false, textColour, selected};
    // The next group number makes this row that group's heading. A lower number adds a plain row,
    // which always goes at the end.
    if (group == m_Groups + 1)
    {
        record.heading = true;
        m_Groups = group;
    }
    return InsertRecord(GetCount(), text, record);
}

int CDropListBox::InsertRecord(int index, const QString& text, const DropListItem& record)
{
    m_Texts.insert(m_Texts.begin() + index, text);
    m_Records.insert(m_Records.begin() + index, record);
    // The bar follows its entry: with the bar on 2, an insert at 1 moves it to 3. With no bar
    // (-1), it stays at -1.
    if (m_Current >= index)
        ++m_Current;
    UpdateScrollRange();
    viewport()->update();
    return index;
}

int CDropListBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return -1;
    int last = index;
    // Deleting a heading removes its whole group, up to the next heading. With H1, a, b, H2, c,
    // deleting 0 leaves H2 and c and returns 2.
    if (m_Records[index].heading)
    {
        --m_Groups;
        while (last + 1 < GetCount() && !m_Records[last + 1].heading)
            ++last;
    }
    EraseRange(index, last);
    return GetCount();
}

void CDropListBox::EraseRange(int first, int last)
{
    m_Texts.erase(m_Texts.begin() + first, m_Texts.begin() + last + 1);
    m_Records.erase(m_Records.begin() + first, m_Records.begin() + last + 1);
    // A bar after the erased range moves up by the range's length; a bar inside the range is
    // cleared.
    if (m_Current > last)
        m_Current -= last - first + 1;
    else if (m_Current >= first)
        m_Current = -1;
    UpdateScrollRange();
    viewport()->update();
}

void CDropListBox::ResetContent()
{
    m_Texts.clear();
    m_Records.clear();
    m_Groups = 0;
    m_Committed = 0;
    m_Current = -1;
    UpdateScrollRange();
    viewport()->update();
}

void CDropListBox::SetFont(const QFont& font, int rowHeight)
{
    // Only the first call counts. The row height is kept at 1 or more because every row
    // computation divides by it.
    if (m_FontSet)
        return;
    m_FontSet = true;
    m_Font = font;
    m_HeadingFont = font;
    m_HeadingFont.setWeight(QFont::Bold);
    m_RowHeight = std::max(1, rowHeight);
    UpdateScrollRange();
    viewport()->update();
}

void CDropListBox::SetBkColor(const QColor& colour)
{
    m_Background = colour;
    viewport()->repaint();
}

void CDropListBox::SetSelColor(const QColor& colour)
{
    m_Selection = colour;
    viewport()->repaint();
}

QString CDropListBox::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? m_Texts[index] : QString();
}

const DropListItem* CDropListBox::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Records[index] : nullptr;
}

void CDropListBox::SetCurSel(int index)
{
    Select(index, true);
}

void CDropListBox::Select(int index, bool scrollIntoView)
{
    // An index outside the list clears the bar; selecting the current index again changes nothing
    // and does not scroll.
    const int wanted = index >= 0 && index < GetCount() ? index : -1;
    if (wanted == m_Current)
        return;
    m_Current = wanted;
    if (scrollIntoView)
        ScrollIntoView(wanted);
    viewport()->update();
}

void CDropListBox::ScrollIntoView(int index)
{
    if (index < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int first = bar->value();
    // Example: with 5 rows shown and row 0 at the top, index 7 sets the value to 3, which shows
    // rows 3 to 7.
    const int shown = std::max(1, viewport()->height() / m_RowHeight);
    if (index < first)
        bar->setValue(index);
    else if (index >= first + shown)
        bar->setValue(index - shown + 1);
}

void CDropListBox::ScrollForOpening()
{
    // The range is rebuilt for the viewport as it is now. The list then starts at the top and
    // scrolls only as far as the bar needs.
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    ScrollIntoView(m_Current);
}

QRect CDropListBox::ItemRect(int index) const
{
    const int row = index - verticalScrollBar()->value();
    return QRect(0, row * m_RowHeight, viewport()->width(), m_RowHeight);
}

int CDropListBox::ItemAt(const QPoint& viewportPoint) const
{
    if (viewportPoint.y() < 0 || viewportPoint.x() < 0 || viewportPoint.x() >= viewport()->width())
        return -1;
    // A point below the last row gives an index past the end, and so -1.
    const int index = viewportPoint.y() / m_RowHeight + verticalScrollBar()->value();
    return index < GetCount() ? index : -1;
}

void CDropListBox::UpdateScrollRange()
{
    const int shown = std::max(1, viewport()->height() / m_RowHeight);
    // Example: with 12 rows and 5 in view, the values run from 0 to 7 and the page step is 5.
    verticalScrollBar()->setRange(0, std::max(0, GetCount() - shown));
    verticalScrollBar()->setPageStep(shown);
}

int CDropListBox::FirstRowInView() const
{
    return verticalScrollBar()->value();
}

// Example: a 50 pixel viewport with 15 pixel rows shows rows first to first + 3, the fourth of
// them cut.
int CDropListBox::LastRowInView() const
{
    // The row cut by the bottom edge is in view too.
    return std::min(GetCount() - 1, FirstRowInView() + (viewport()->height() - 1) / m_RowHeight);
}

FittedText CDropListBox::RowText(int index) const
{
    const QRect row = ItemRect(index);
    QRect room = row;
    room.setLeft(4);
    room.setRight(row.right() - 5);
    const bool heading = m_Records[index].heading;
    // The rows are as tall as the font's cell, which leaves no room for the line's own leading:
    // placed by its box, a line would hang its tails into the row below, which paints over them.
    return TextFit::FitGlyphs(m_Texts[index], heading ? m_HeadingFont : m_Font, room,
                              Qt::AlignHCenter | Qt::TextSingleLine);
}

void CDropListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // Below the last row the list shows its own background, never the window's.
    painter.fillRect(viewport()->rect(), m_Background);
    for (int index = FirstRowInView(); index <= LastRowInView(); ++index)
        DrawRow(painter, index);
}

void CDropListBox::DrawRow(QPainter& painter, int index) const
{
    const DropListItem& record = m_Records[index];
    const QRect row = ItemRect(index);
    // A heading never shows the bar, even when hovering has made it current.
    const bool bar = index == m_Current && !record.heading;
    // The frame is drawn in the background colour, so neighbouring rows share one dark line.
    painter.setPen(m_Background);
    painter.setBrush(bar ? m_Selection : m_Background);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
    painter.setPen(bar ? record.selectedTextColour : record.textColour);
    const FittedText text = RowText(index);
    TextFit::Draw(painter, text);
    if (record.heading)
    {
        // The heading's rule runs from the end of its text at the middle of its line.
        const QRect measured = text.Ink();
        const int y = measured.top() + measured.height() / 2;
        painter.drawLine(measured.right() + 2, y, viewport()->width() - 3, y);
    }
}

bool CDropListBox::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    // Only a row drawn cut offers its whole text.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = ItemAt(help->pos());
    TextFit::ShowWholeTextAt(*help, index >= 0 ? RowText(index) : FittedText{}, viewport());
    return true;
}

void CDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int index = ItemAt(event->position().toPoint());
    // The bar follows the pointer without scrolling, since the row under the pointer is already in
    // view.
    if (index >= 0)
        Select(index, false);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CDropListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const int index = ItemAt(event->position().toPoint());
    // A heading row keeps the popup open: it only names the group below it.
    if (index < 0 || m_Records[index].heading)
        return;
    Select(index, false);
    emit Picked(index);
}

void CDropListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Down:
        return MoveSelection(1);
    case Qt::Key_Up:
        return MoveSelection(-1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with no bar, or with the bar on a heading, emits nothing.
        if (m_Current >= 0 && !m_Records[m_Current].heading)
            emit Picked(m_Current);
        return;
    case Qt::Key_Escape:
        emit Cancelled();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// With no bar (-1), Down starts at row 0 and Up finds nothing. At either end the bar stays where
// it is.
void CDropListBox::MoveSelection(int step)
{
    // Headings are skipped: the bar never rests on a row that cannot be picked.
    for (int index = m_Current + step; index >= 0 && index < GetCount(); index += step)
    {
        if (!m_Records[index].heading)
            return SetCurSel(index);
    }
}

void CDropListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // How many rows fit depends on the viewport height, so the range is rebuilt after the base
    // class has resized.
    UpdateScrollRange();
}
