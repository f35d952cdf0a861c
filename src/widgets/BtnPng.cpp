/*
 * Loads each state's picture from resources, and at the first paint grabs the parent's pixels
 * under the button and composes every state over them, so later paints are a single copy. Presses
 * set the down flag, moves restart a single-shot timer whose timeout starts hover, and leaving
 * ends it. While unchecked, this button passes hover on to two linked buttons. A loader only
 * clears m_Built; the parent's pixels are never taken again.
 */
#include "BtnPng.h"

#include "ControlId.h"
#include "LanguageSource.h"
#include "PostUserMessage.h"
#include "UserMessages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

namespace
{

// The mouse key flags of UM_PNGBTN_MOUSEMOVE's wParam.
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;
constexpr WParam MK_SHIFT = 0x0004;
constexpr WParam MK_CONTROL = 0x0008;
constexpr WParam MK_MBUTTON = 0x0010;

// Left button with Shift held, for example, gives MK_LBUTTON | MK_SHIFT.
WParam KeyFlags(const QMouseEvent& event)
{
    WParam flags = 0;
    if (event.buttons().testFlag(Qt::LeftButton))
        flags |= MK_LBUTTON;
    if (event.buttons().testFlag(Qt::RightButton))
        flags |= MK_RBUTTON;
    if (event.buttons().testFlag(Qt::MiddleButton))
        flags |= MK_MBUTTON;
    if (event.modifiers().testFlag(Qt::ShiftModifier))
        flags |= MK_SHIFT;
    if (event.modifiers().testFlag(Qt::ControlModifier))
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

CBtnPng::CBtnPng(int controlId, QWidget* parent) : QAbstractButton(parent)
{
    SetControlId(this, controlId);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a mouse button is held, so hover would never
    // start.
    setMouseTracking(true);
    m_HoverTimer.setSingleShot(true);
    m_HoverTimer.setInterval(kHoverTimeMs);
    connect(&m_HoverTimer, &QTimer::timeout, this, &CBtnPng::OnMouseHover);
}

CBtnPng::~CBtnPng() = default;

// The holder is returned even when the load fails; Compose treats an empty holder as no picture.
CBtnPng::Holder CBtnPng::Load(int id)
{
    auto holder = std::make_unique<CPngResourceBitmap>();
    holder->Load(id);
    return holder;
}

void CBtnPng::TakeSizeFrom(const Holder& first)
{
    // A first picture that fails to load keeps the button's size.
    if (first->IsEmpty())
        return;
    m_ImageSize = first->Image().size();
    resize(m_ImageSize);
    raise();
}

void CBtnPng::LoadPngs(int normal, int hover, int down)
{
    m_Images[kNormal] = Load(normal);
    m_Images[kHover] = Load(hover);
    m_Images[kDown] = Load(down);
    TakeSizeFrom(m_Images[kNormal]);
    m_Built = false;
}

void CBtnPng::LoadCheckedPngs(int normal, int hover, int down)
{
    m_Images[kCheckedNormal] = Load(normal);
    m_Images[kCheckedHover] = Load(hover);
    m_Images[kCheckedDown] = Load(down);
    m_Built = false;
}

void CBtnPng::LoadDisabledPngs(int unchecked, int checked)
{
    m_Images[kDisabledUnchecked] = Load(unchecked);
    m_Images[kDisabledChecked] = Load(checked);
    TakeSizeFrom(m_Images[kDisabledUnchecked]);
    m_Built = false;
}

void CBtnPng::LoadLanguagePngs(int normal, int hover, int down, int checkedNormal, int checkedHover,
                               int checkedDown)
{
    const std::array ids{normal, hover, down, checkedNormal, checkedHover, checkedDown};
    for (int i = 0; i < kLanguageStates; ++i)
        m_LanguageImages[i] = Load(ids[i]);
    m_LanguageSet = true;
    m_Built = false;
}

void CBtnPng::SetCheck(int state)
{
    if (state == m_Check)
        return;
    m_Check = state;
    // m_Check is already 0 here, so the guard in PassHoverToLinked lets the unhover through.
    if (state == 0)
        PassHoverToLinked(false);
    update();
}

void CBtnPng::SetHover(bool hover)
{
    // Not passed on to linked buttons, so two buttons linked to each other cannot bounce hover
    // back and forth.
    m_Hover = hover;
    update();
}

void CBtnPng::SetLinkedButtons(CBtnPng* first, CBtnPng* second)
{
    m_FirstLinked = first;
    m_SecondLinked = second;
}

void CBtnPng::ShowWindow(bool show)
{
    if (!show)
    {
        m_FirstLinked = nullptr;
        m_SecondLinked = nullptr;
    }
    update();
    setVisible(show);
}

CBtnPng::StateImage CBtnPng::CurrentState() const
{
    const bool checked = m_Check != 0;
    // Disabled wins first; down shows only while hovering, so a press before the timer fires still
    // shows normal.
    if (!isEnabled())
        return checked ? kDisabledChecked : kDisabledUnchecked;
    if (!m_Hover)
        return checked ? kCheckedNormal : kNormal;
    if (m_Down)
        return checked ? kCheckedDown : kDown;
    return checked ? kCheckedHover : kHover;
}

bool CBtnPng::UsesLanguageSet() const
{
    // Disabled states never use the Chinese set, which keeps the index in CurrentComposed below
    // its six entries.
    return isEnabled() && m_LanguageSet && LanguageSource::IsChinese();
}

const CBtnPng::Composed& CBtnPng::CurrentComposed() const
{
    const StateImage state = CurrentState();
    return UsesLanguageSet() ? m_LanguageStates[state] : m_States[state];
}

int CBtnPng::CurrentImageId() const
{
    return m_Built ? CurrentComposed().sourceId : 0;
}

QImage CBtnPng::CurrentStateImage() const
{
    return m_Built ? CurrentComposed().image : QImage();
}

void CBtnPng::TakeBackground()
{
    const QSize size = m_ImageSize.isEmpty() ? this->size() : m_ImageSize;
    QPixmap pixels(size);
    pixels.fill(Qt::transparent);
    // The parent's window background under the button lands at the pixmap's top-left; with no
    // parent it stays transparent.
    if (QWidget* parent = parentWidget())
        parent->render(&pixels, QPoint(), QRegion(QRect(pos(), size)), QWidget::DrawWindowBackground);
    m_Background = pixels.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_BackgroundTaken = true;
}

QImage CBtnPng::Transformed(const QImage& image) const
{
    // Bits 0-1 count quarter turns, bit 2 mirrors: 6 turns the picture 180 degrees, then mirrors
    // it.
    QImage turned = image.transformed(QTransform().rotate(90.0 * (m_RotateFlip & 3)));
    return (m_RotateFlip & 4) != 0 ? turned.mirrored(true, false) : turned;
}

void CBtnPng::Compose(const Holder& holder, QImage& context, int& contextId) const
{
    // An empty slot leaves context and contextId as they were, so this state repeats the one
    // before it.
    if (!holder || holder->IsEmpty())
        return;
    context = m_Background.copy();
    QPainter painter(&context);
    painter.drawImage(QRect(QPoint(0, 0), context.size()), Transformed(holder->Image()));
    contextId = holder->Id();
}

void CBtnPng::BuildStateImages()
{
    if (!m_BackgroundTaken)
        TakeBackground();
    // After LoadPngs alone, the checked and disabled states all repeat the down picture; a hover
    // that failed to load repeats normal.
    QImage context = m_Background.copy();
    int contextId = 0;
    for (int state = 0; state < kStates; ++state)
    {
        Compose(m_Images[state], context, contextId);
        m_States[state] = {context.copy(), contextId};
    }
    // context is not reset, so a Chinese state without a picture repeats kDisabledChecked's
    // composition or the Chinese state before it.
    for (int state = 0; state < kLanguageStates && m_LanguageSet; ++state)
    {
        Compose(m_LanguageImages[state], context, contextId);
        m_LanguageStates[state] = {context.copy(), contextId};
    }
    m_Built = true;
}

void CBtnPng::paintEvent(QPaintEvent*)
{
    if (!m_Built)
        BuildStateImages();
    QPainter painter(this);
    // Source mode copies the composed pixels, alpha included, instead of blending over the old
    // ones; each image already holds the background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), CurrentComposed().image);
}

void CBtnPng::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Down = true;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CBtnPng::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Down = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CBtnPng::mouseMoveEvent(QMouseEvent* event)
{
    // Restarting on every move means hover begins only once the pointer rests.
    m_HoverTimer.start();
    const QPoint point = event->position().toPoint();
    if (m_PointTracking && point != m_LastPoint)
    {
        m_LastPoint = point;
        SendUserMessage(parentWidget(), UM_PNGBTN_MOUSEMOVE, KeyFlags(*event), ControlId(this));
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CBtnPng::leaveEvent(QEvent* event)
{
    // Stopping the timer keeps a pending timeout from turning hover back on after the pointer has
    // left.
    m_HoverTimer.stop();
    m_Hover = false;
    update();
    PassHoverToLinked(false);
    QAbstractButton::leaveEvent(event);
}

void CBtnPng::OnMouseHover()
{
    if (!m_Hover)
    {
        update();
        PassHoverToLinked(true);
    }
    m_Hover = true;
}

void CBtnPng::PassHoverToLinked(bool hover)
{
    // A checked button neither lights nor clears its links; a destroyed linked button reads as
    // null through its QPointer.
    if (m_Check != 0)
        return;
    for (CBtnPng* linked : {m_FirstLinked.data(), m_SecondLinked.data()})
    {
        if (linked != nullptr)
            linked->SetHover(hover);
    }
}
