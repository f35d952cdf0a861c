#include "NumSpin.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "MessageSink.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "Tables.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace
{
// The held-arrow auto-repeat of the platform: a first pause, then a steady rate.
constexpr int kAutoRepeatDelayMs = 250;
constexpr int kAutoRepeatRateMs = 50;
constexpr int kLastFreqIndex = kFreqPoints - 1;
} // namespace

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

CNumEdit* CNumSpin::SetBuddy(CNumEdit* buddy)
{
    CNumEdit* previous = m_Buddy;
    if (previous != nullptr)
        previous->removeEventFilter(this);
    m_Buddy = buddy;
    if (buddy != nullptr)
        buddy->installEventFilter(this);
    return previous;
}

void CNumSpin::GetRange32(int& lower, int& upper) const
{
    lower = m_Min;
    upper = m_Max;
}

// The buddy's mode is taken now: a field given a frequency mode later steps in single units.
void CNumSpin::SetRange32(int minimum, int maximum)
{
    m_Min = minimum;
    m_Max = maximum;
    if (m_Buddy != nullptr)
    {
        m_Buddy->SetRange(minimum, maximum);
        m_BuddyMode = m_Buddy->GetMode();
    }
}

int CNumSpin::GetPos()
{
    if (m_Buddy != nullptr)
        m_Pos = m_Buddy->GetValue();
    return m_Pos;
}

void CNumSpin::SetPos(int value)
{
    if (value < m_Min || value > m_Max)
    {
        const std::string id = FormatInt(m_Buddy != nullptr ? ControlId(m_Buddy) : 0) + ":";
        ShowModelMessage(id +
                         (g_MsgLanguage ? "\xE6\x95\xB0\xE6\x8D\xAE\xE9\x94\x99\xE8\xAF\xAF" : "Data err"));
        return;
    }
    m_Pos = value;
    if (m_Buddy != nullptr)
        m_Buddy->SetValue(value);
}

bool CNumSpin::IsModified() const
{
    return m_Buddy != nullptr && m_Buddy->IsModified();
}

void CNumSpin::Step(int delta, bool fromKeyboard)
{
    // The step starts from the field's value: what was typed counts first, and a value the owner
    // gave the field directly is not lost to a stale position of the spin.
    GetPos();
    const int a = std::max(std::min(m_Pos + delta, m_Max), m_Min);
    if (a != m_Pos)
    {
        m_Pos = a;
        m_Changed = true;
    }
    if (m_BuddyMode == 4 || m_BuddyMode == 8)
        SnapFrequency();
    if (m_Buddy != nullptr)
        m_Buddy->SetValue(m_Pos);
    if (fromKeyboard)
        Notify();
}

// A frequency moves to the next grid point beyond the one it is nearest to.
void CNumSpin::SnapFrequency()
{
    if (m_Buddy == nullptr || m_Buddy->GetValue() == m_Pos)
        return;
    const int i = FreqToTableIndex(m_Pos);
    int snapped = 0;
    if (m_Pos > m_Buddy->GetValue())
        snapped = std::min(TruncToInt(FreqTableAt(i == kLastFreqIndex ? kLastFreqIndex : i + 1)), m_Max);
    else
        snapped = std::max(TruncToInt(FreqTableAt(i <= 1 ? 1 : i - 1)), m_Min);
    SetPos(snapped);
}

void CNumSpin::Notify()
{
    if (parentWidget() != nullptr)
        emit Command(ControlId(this));
}

bool CNumSpin::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the buddy is being destroyed its events still pass here, and the
    // QPointer must not be read as the derived class then.
    if (event->type() == QEvent::KeyPress && watched == m_Buddy)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
        {
            Step(key == Qt::Key_Up ? 1 : -1, true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CNumSpin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_NotifyTimer.start(m_RepeatInterval, this);
    m_ButtonDown = true;
    m_HeldDelta = event->position().y() < height() / 2.0 ? 1 : -1;
    Step(m_HeldDelta, false);
    m_AutoRepeat.start(kAutoRepeatDelayMs, this);
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_ButtonDown = false;
    m_NotifyTimer.stop();
    m_AutoRepeat.stop();
    if (m_Changed)
    {
        m_Changed = false;
        Notify();
    }
}

void CNumSpin::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_AutoRepeat.timerId())
    {
        m_AutoRepeat.start(kAutoRepeatRateMs, this);
        Step(m_HeldDelta, false);
        return;
    }
    if (event->timerId() == m_NotifyTimer.timerId())
    {
        if (m_Changed && parentWidget() != nullptr)
        {
            m_Changed = false;
            Notify();
        }
        return;
    }
    QWidget::timerEvent(event);
}

void CNumSpin::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int half = height() / 2;
    painter.fillRect(rect(), QColor(60, 60, 64));
    painter.setPen(QColor(200, 200, 200));
    painter.drawLine(0, half, width(), half);
    const int cx = width() / 2;
    painter.drawLine(cx - 3, half - 3, cx, half - 6);
    painter.drawLine(cx, half - 6, cx + 3, half - 3);
    painter.drawLine(cx - 3, half + 3, cx, half + 6);
    painter.drawLine(cx, half + 6, cx + 3, half + 3);
}
