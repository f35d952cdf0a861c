#pragma once

// The numeric field: one integer with a range, shown and read by its display mode
// (NumEditFormat). Typing sets the edited flag; losing the focus reads the text, writes the
// value's text back and tells the owner; the owner's GetValue re-reads an edited text silently.
// The owner hears of the field through Command, emitted at once (the field's WM_COMMAND), with the
// field's control id: after a focus-loss reading and on every mouse press.
//
// While it has the focus the field is highlighted (black on light blue); otherwise it draws white
// text over its owner's background. Its buddy slider shows the highlight together with it.
//
// A read-only field shows its value without a caret and without drag selection; on focus gain it
// keeps whatever selection it has, where any other field selects its whole text for overtyping.
//
// The field shows its whole text: one wider than its room is drawn in a smaller size of the
// field's own font (FontFit's rule, down to the smallest legible size), and in the font again once
// it fits. A text that fits is never scrolled; one that not even the smallest size holds shows its
// beginning when the program sets it.

#include "NumEditFormat.h"

#include <QFont>
#include <QLineEdit>
#include <QPointer>

class CBitmapSlider;

class CNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    void SetMode(int mode, const QString& suffix = QString());
    int GetMode() const { return m_Format.mode; }
    void SetValue(int value);
    int GetValue();
    // Only the spin sets the range; the value becomes the minimum, the text stays until next shown.
    void SetRange(int minimum, int maximum);
    void SetScale(double step) { m_Format.step = step; }
    void SetOffset(double offset) { m_Format.offset = offset; }
    bool IsModified() const { return m_Edited; }
    void SetActive(bool on);
    bool IsActive() const { return m_Active; }
    void SetBuddySlider(CBitmapSlider* slider);
    // Off: the field keeps the owner's colours instead of its own highlight and transparency.
    void SetColorEnable(bool enable);
    bool UpdateText();
    void CommitText();
    const NumEditFormat& Format() const { return m_Format; }

signals:
    void Command(int controlId);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitText();
    int TextRoomWidth() const;
    void FocusGained();
    void ApplyLook();
    void RepaintOwner();
    void Notify();

    QPointer<CBitmapSlider> m_BuddySlider;
    NumEditFormat m_Format;
    int m_Value = 0;
    bool m_Edited = false;
    QString m_Suffix;
    bool m_Active = false;
    bool m_ColorEnable = true;
    bool m_PressTookFocus = false;
    QFont m_OwnFont;
    bool m_FittingFont = false;
};
