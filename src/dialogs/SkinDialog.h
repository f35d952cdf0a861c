#pragma once

// A skinned dialog: it paints the background picture chosen for its language at its client
// origin, in the picture's own size, on the program's dialog colour, and keeps Enter and Escape
// from closing it. Each dialog chooses its picture, size and key rule when it is set up; the
// texts and pictures it picks from g_Language then stay until it closes unless it changes them.
// A borderless window may name a band of its client area by which the mouse drags it, and a
// dialog may keep Tab from moving the focus between its controls.

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QRect>

class CSkinDialog : public QDialog
{
    Q_OBJECT

public:
    // What Enter and Escape do while the dialog has the focus.
    enum class KeyRule
    {
        Keep,          // the dialog never sees them: nothing closes it
        FocusThenKeep, // the focus moves to the dialog itself first, so a field commits its value
        Default,       // QDialog's own handling (Enter accepts, Escape rejects)
    };

    // The program's dialog background colour, RGB(227,228,238).
    static const QColor kDialogColour;

    explicit CSkinDialog(QWidget* parent = nullptr);

    // The picture drawn at the origin; 0 draws none. The dialog does not resize for it.
    void SetBackground(int pictureId);
    int Background() const { return m_Background; }
    // English picture when g_Language is 0, else the Chinese one.
    static int ForLanguage(int englishId, int chineseId);
    void SetKeyRule(KeyRule rule) { m_KeyRule = rule; }
    // Tab and Backtab move the focus between the controls unless this is turned off.
    void SetTabMovesFocus(bool moves) { m_bTabMovesFocus = moves; }

    // The band, in client coordinates, in which a left press starts dragging the window: it
    // follows the mouse until the button is released. Empty (the default): no drag. Setting the
    // band ends a drag in progress.
    void SetDragBand(const QRect& band);
    QRect DragBand() const { return m_DragBand; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int m_Background = 0;
    KeyRule m_KeyRule = KeyRule::Keep;
    bool m_bTabMovesFocus = true;
    QRect m_DragBand;
    bool m_bDragging = false;
    // Where in the window the drag took hold.
    QPoint m_DragAnchor;
};
