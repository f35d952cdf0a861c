#pragma once

// The up-down control beside a numeric field (its buddy). It gives the field its range, steps the
// value one unit per arrow step, or from one point of the frequency grid to the next when the
// field showed a frequency mode at the moment the range was set, and tells its owner through
// Command (the spin's WM_COMMAND): at once for a keyboard step, every 400 ms while an arrow button
// is held and on its release, then only if the value changed. It handles Up and Down typed in the
// buddy, which is how the hidden spins of the system are used.

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class CNumEdit;

class CNumSpin : public QWidget
{
    Q_OBJECT
public:
    explicit CNumSpin(QWidget* parent = nullptr);

    CNumEdit* SetBuddy(CNumEdit* buddy);
    CNumEdit* GetBuddy() const { return m_Buddy; }
    void GetRange32(int& lower, int& upper) const;
    void SetRange32(int minimum, int maximum);
    int GetPos();
    void SetPos(int value);
    bool IsModified() const;
    // One arrow step: +1 up, -1 down; fromKeyboard notifies at once.
    void Step(int delta, bool fromKeyboard);

signals:
    void Command(int controlId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SnapFrequency();
    void Notify();

    QPointer<CNumEdit> m_Buddy;
    int m_Pos = 0;
    int m_Min = 0;
    int m_Max = 0;
    int m_RepeatInterval = 400;
    bool m_ButtonDown = false;
    bool m_Changed = false;
    int m_BuddyMode = 0;
    int m_HeldDelta = 0;
    QBasicTimer m_NotifyTimer;
    QBasicTimer m_AutoRepeat;
};
