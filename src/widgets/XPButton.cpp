/*
 * Shows a picture chosen by ChosenBitmapId from the on/off state, the disabled and selected flags,
 * hover and press. Setters store ids or flags and call Paint, which sizes the button to the chosen
 * picture and repaints at once. Mouse events set m_Hover and m_Pressed and schedule a paint. With
 * auto repeat, a held left button drives a timer that posts counted repeat messages to the parent.
 */
#include "XPButton.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "FontStatic.h"
#include "PostUserMessage.h"
#include "UserMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CXPButton::CXPButton(int controlId, QWidget* parent) : QAbstractButton(parent)
{
    SetControlId(this, controlId);
    setCursor(Qt::PointingHandCursor);
    // Mouse tracking delivers moves with no button held, so a move also starts the hover.
    setMouseTracking(true);
    m_RepeatTimer.setInterval(kRepeatIntervalMs);
    connect(&m_RepeatTimer, &QTimer::timeout, this, &CXPButton::OnRepeatTimer);
}

void CXPButton::SetBitmaps(int onNormal, int onHover, int onPressed, int offNormal, int offHover,
                           int offPressed)
{
    // Each pair is stored {off, on}, since OfState picks index 1 for any nonzero state.
    m_Bitmaps[kNormal] = {offNormal, onNormal};
    m_Bitmaps[kHover] = {offHover, onHover};
    m_Bitmaps[kPressed] = {offPressed, onPressed};
    Paint();
}

void CXPButton::SetState(int state)
{
    // A refresh sets every button's state; only those that change are drawn again.
    if (state == m_State)
        return;
    m_State = state;
    Paint();
}

void CXPButton::SetSelectedBitmaps(int on, int off)
{
    m_SelectedBitmaps = {off, on};
    Paint();
}

void CXPButton::SetSelected(bool selected)
{
    if (m_Selected == selected)
        return;
    m_Selected = selected;
    Paint();
}

void CXPButton::SetDisabledBitmaps(int on, int off)
{
    // Only stored; the pictures show at the next paint.
    m_DisabledBitmaps = {off, on};
}

void CXPButton::SetDisabled(bool disabled)
{
    m_Disabled = disabled;
    // m_Disabled, not isEnabled, decides whether the disabled picture is chosen.
    Paint();
    setEnabled(!disabled);
}

void CXPButton::SetHoverSound(bool mode, const QString& name)
{
    m_HoverSoundMode = mode;
    m_HoverSoundName = name;
}

void CXPButton::EnableHandCursor(bool on)
{
    m_HandCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void CXPButton::SetTextColor(const QColor& colour)
{
    m_TextColour = colour;
    Paint();
}

void CXPButton::SetSecondTextColor(const QColor& colour)
{
    m_SecondTextColour = colour;
    Paint();
}

void CXPButton::SetHoverTextColor(const QColor& colour)
{
    m_HoverTextColour = colour;
    Paint();
}

int CXPButton::ChosenBitmapId() const
{
    // Disabled comes first, then selected, then pressed, hover or normal. State 1, hovering, not
    // pressed and not selected returns onHover.
    if (m_Disabled)
        return OfState(m_DisabledBitmaps);
    const int selected = OfState(m_SelectedBitmaps);
    if (!m_Hover)
        return m_Selected ? selected : OfState(m_Bitmaps[kNormal]);
    // Hovering an unselected button with no hover picture returns 0, even when pressed, so the
    // shown picture stays.
    if (!m_Selected && OfState(m_Bitmaps[kHover]) == 0)
        return 0;
    if (!m_Pressed)
        return m_Selected ? selected : OfState(m_Bitmaps[kHover]);
    return m_Selected ? selected : OfState(m_Bitmaps[kPressed]);
}

void CXPButton::Paint()
{
    const QSize size = ArtLibrary::Size(ChosenBitmapId());
    // The button takes the picture's size; an empty size leaves it as it is.
    if (!size.isEmpty() && size != this->size())
        resize(size);
    repaint();
}

void CXPButton::paintEvent(QPaintEvent*)
{
    const int chosen = ChosenBitmapId();
    // m_DrawnId changes only for a nonzero id whose image loads; otherwise the last picture is
    // drawn again.
    if (chosen != 0 && !ArtLibrary::Image(chosen).isNull())
        m_DrawnId = chosen;
    QPainter painter(this);
    const QImage image = ArtLibrary::Image(m_DrawnId);
    if (!image.isNull())
        painter.drawImage(rect(), image);
    if (!text().isEmpty() && m_Label)
        m_Label->InvalidateParentArea();
}

void CXPButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Pressed = true;
        if (m_AutoRepeat)
        {
            // The count restarts at 0 on each press, so the timer's first tick posts 1.
            m_RepeatCount = 0;
            m_RepeatTimer.start();
        }
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Pressed = false;
        if (m_AutoRepeat)
        {
            m_RepeatTimer.stop();
            m_RepeatCount = 0;
        }
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CXPButton::mouseMoveEvent(QMouseEvent* event)
{
    BeginHover();
    QAbstractButton::mouseMoveEvent(event);
}

void CXPButton::enterEvent(QEnterEvent* event)
{
    BeginHover();
    QAbstractButton::enterEvent(event);
}

void CXPButton::leaveEvent(QEvent* event)
{
    m_Hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CXPButton::BeginHover()
{
    // Only the first move or entry after a leave starts hovering, so the sound plays once per
    // visit.
    if (m_Hover)
        return;
    m_Hover = true;
    update();
    if (m_HoverSound)
        PlayHoverSound();
}

void CXPButton::PlayHoverSound() const
{
    // A named sound would come from the program's resources, which hold none: only the beep plays.
    if (m_HoverSoundMode && m_HoverSoundName.isEmpty())
        QApplication::beep();
}

void CXPButton::OnRepeatTimer()
{
    ++m_RepeatCount;
    // Every 80 ms while held, the parent gets the control id and the tick count: 1, 2, 3 and so
    // on.
    PostUserMessage(parentWidget(), UM_BUTTON_REPEAT, static_cast<WParam>(ControlId(this)), m_RepeatCount);
}
