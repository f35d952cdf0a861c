#pragma once

// The list inside the drop-down popup: fixed-height dark rows, a blue selection bar that follows
// the pointer, and group heading rows that cannot be picked. The committed selection is the entry
// last picked through the popup; hot tracking and keys move only the current selection, so a
// cancelled popup can put the committed one back.
//
// A mouse release on a plain row or Enter is a pick (Picked); Escape is a cancel (Cancelled). The
// rows are as tall as the font's cell; each row's text shows its every glyph inside the row, the
// tails below the baseline too. Hot tracking never scrolls: the row under the pointer stays under
// it, so the row released on is the row picked.

#include "DropListItem.h"
#include "TextFit.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QFont>
#include <QString>

#include <vector>

class CDropListBox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kDefaultRowHeight = 16;

    explicit CDropListBox(QWidget* parent = nullptr);

    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    // group == group count + 1 opens a new group with a heading; a larger group adds nothing (-1).
    int AddGroupString(const QString& text, int group, const QColor& textColour, const QColor& selected);
    // The number of entries left, or -1 for an index beyond the list. Deleting a heading takes its
    // group's entries with it.
    int DeleteString(int index);
    void ResetContent();
    // Only the first font counts: the rows are laid out for it, rowHeight tall (the cell height
    // the owner asked the font for).
    void SetFont(const QFont& font, int rowHeight);
    void SetBkColor(const QColor& colour);
    void SetSelColor(const QColor& colour);
    void SetCommittedSel(int index) { m_Committed = index; }
    int GetCommittedSel() const { return m_Committed; }

    int GetCount() const { return static_cast<int>(m_Texts.size()); }
    QString GetText(int index) const;
    const DropListItem* GetRecord(int index) const;
    int GetCurSel() const { return m_Current; }
    // Selects without notifying anybody and scrolls the entry into view; -1 clears the selection.
    void SetCurSel(int index);
    // The list as it opens: from its first row, scrolled only as far as the current entry needs.
    void ScrollForOpening();
    int GetItemHeight() const { return m_RowHeight; }
    int GetGroupCount() const { return m_Groups; }
    // The row's rectangle in viewport coordinates.
    QRect ItemRect(int index) const;
    int ItemAt(const QPoint& viewportPoint) const;
    // The row's text as its paint draws it, in viewport coordinates.
    FittedText RowText(int index) const;

signals:
    void Picked(int index);
    void Cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int InsertRecord(int index, const QString& text, const DropListItem& record);
    void OpenFirstGroup();
    void EraseRange(int first, int last);
    void UpdateScrollRange();
    void DrawRow(QPainter& painter, int index) const;
    void MoveSelection(int step);
    void Select(int index, bool scrollIntoView);
    void ScrollIntoView(int index);
    int FirstRowInView() const;
    int LastRowInView() const;

    std::vector<QString> m_Texts;
    std::vector<DropListItem> m_Records;
    int m_Groups = 0;
    int m_Committed = 0;
    int m_Current = -1;
    int m_RowHeight = kDefaultRowHeight;
    bool m_FontSet = false;
    QFont m_Font;
    QFont m_HeadingFont;
    QColor m_Background{50, 50, 50};
    QColor m_Selection{0, 120, 215};
};
