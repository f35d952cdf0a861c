#pragma once

// An on/off state button whose face is a picture chosen from its state, the mouse and a press:
// normal, hover and pressed pictures for on and for off, plus disabled and selected pictures. The
// owner switches the state and the button shows it at once. The pictures carry their own
// lettering; the caption is not drawn. While held, the button can post UM_BUTTON_REPEAT to its
// parent every 80 ms.
//
// A missing hover, pressed or normal picture stops the paint: the button keeps showing what it
// showed before, so a button without hover pictures does not change under the mouse.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>

class CFontStatic;

class CXPButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kRepeatIntervalMs = 80;

    explicit CXPButton(int controlId = 0, QWidget* parent = nullptr);

    void SetBitmaps(int onNormal, int onHover, int onPressed, int offNormal, int offHover, int offPressed);
    void SetState(int state);
    int GetState() const { return m_State; }
    void SetSelectedBitmaps(int on, int off);
    void SetSelected(bool selected);
    bool GetSelected() const { return m_Selected; }
    void SetDisabledBitmaps(int on, int off);
    void SetDisabled(bool disabled);
    void EnableAutoRepeat(bool on) { m_AutoRepeat = on; }
    int GetRepeatCount() const { return m_RepeatCount; }
    bool IsRepeatTimerActive() const { return m_RepeatTimer.isActive(); }
    void EnableHoverSound(bool on) { m_HoverSound = on; }
    bool IsHoverSoundEnabled() const { return m_HoverSound; }
    // Mode 0 keeps the button silent; with an empty name the pointer's arrival beeps.
    void SetHoverSound(bool mode, const QString& name);
    bool IsHovering() const { return m_Hover; }
    bool IsPressed() const { return m_Pressed; }
    void EnableHandCursor(bool on);
    void SetTextColor(const QColor& colour);
    QColor GetTextColor() const { return m_TextColour; }
    void SetSecondTextColor(const QColor& colour);
    QColor GetSecondTextColor() const { return m_SecondTextColour; }
    void SetHoverTextColor(const QColor& colour);
    QColor GetHoverTextColor() const { return m_HoverTextColour; }
    void SetLabel(CFontStatic* label) { m_Label = label; }

    // The picture the rules choose now; 0 when the paint would stop (a missing picture).
    int ChosenBitmapId() const;
    // The picture the button shows, from its last paint; 0 before the first.
    int CurrentBitmapId() const { return m_DrawnId; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum Variant
    {
        kNormal,
        kHover,
        kPressed,
    };

    void Paint();
    void BeginHover();
    void PlayHoverSound() const;
    void OnRepeatTimer();
    int OfState(const std::array<int, 2>& pair) const { return pair[m_State != 0 ? 1 : 0]; }

    QColor m_TextColour{0, 0, 0};
    QColor m_SecondTextColour{255, 0, 0};
    QColor m_HoverTextColour{255, 0, 0};
    // Index 0 the off state, 1 the on state.
    std::array<std::array<int, 2>, 3> m_Bitmaps{};
    std::array<int, 2> m_DisabledBitmaps{};
    std::array<int, 2> m_SelectedBitmaps{};
    bool m_HoverSound = false;
    int m_State = 1;
    bool m_Selected = false;
    bool m_HandCursor = true;
    bool m_Hover = false;
    bool m_Pressed = false;
    QString m_HoverSoundName;
    bool m_HoverSoundMode = false;
    bool m_Disabled = false;
    bool m_AutoRepeat = false;
    QPointer<CFontStatic> m_Label;
    int m_RepeatCount = 0;
    QTimer m_RepeatTimer;
    int m_DrawnId = 0;
};
