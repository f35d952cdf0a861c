/*
 * Draws a skinned button whose face picture is picked by state (disabled, pressed or checked,
 * hover, focus) and drawn copied, stretched or tiled, with an optional mask that both cuts the
 * widget's shape and makes the masked pixels of the face transparent. Paint draws the face, an
 * optional shaded border, a dotted focus frame and the fitted caption, in that order. The mouse
 * and key handlers keep m_Captured, m_Hover and m_Checked, and paint reads them. Radio buttons
 * clear their siblings through posted UM_SKIN_UNCHECK messages, which event() consumes. Two timers
 * run the rest: a repeating one posts UM_SKIN_REPEAT to the parent while the left button is held,
 * and a single-shot one shows the tooltip window once the pointer rests.
 */
#include "xSkinButton.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "PostUserMessage.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace
{

// The tip appears below the pointer's hot spot, clear of the arrow.
constexpr int kToolTipBelowPointer = 20;

// Art ids of 0 or below give a null image, which SetSkin and DrawFace treat as no picture.
QImage ArtOrNothing(int id)
{
    return id > 0 ? ArtLibrary::Image(id) : QImage();
}

// The image with the pixels that the mask leaves white made transparent.
QImage Masked(const QImage& image, const QImage& mask, const QSize& size, bool stretch)
{
    // In stretch mode the image is scaled before the cut, so image and mask line up pixel for
    // pixel; ARGB32 is needed for the 0 pixel to come out fully transparent.
    QImage picture = (stretch ? image.scaled(size) : image).convertToFormat(QImage::Format_ARGB32);
    const QImage cut = stretch ? mask.scaled(size) : mask;
    // Only the overlap is cut: where the mask is smaller than the picture, the rest of the picture
    // stays opaque.
    for (int y = 0; y < picture.height() && y < cut.height(); ++y)
        for (int x = 0; x < picture.width() && x < cut.width(); ++x)
            if (QColor(cut.pixel(x, y)) == QColor(Qt::white))
                picture.setPixel(x, y, 0);
    return picture;
}

} // namespace

CxSkinButton::CxSkinButton(int controlId, Kind kind, QWidget* parent)
    : QAbstractButton(parent), m_Kind(kind), m_CaptionFont(ProgramFont::Arial(18, 500))
{
    SetControlId(this, controlId);
    setCursor(Qt::PointingHandCursor);
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to restart the
    // tooltip wait.
    setMouseTracking(true);
    // The first repeat posts only after one full interval of holding, not at the press itself.
    m_RepeatTimer.setInterval(kRepeatIntervalMs);
    connect(&m_RepeatTimer, &QTimer::timeout, this, &CxSkinButton::OnRepeat);
    m_ToolTipTimer.setSingleShot(true);
    m_ToolTipTimer.setInterval(kToolTipDelayMs);
    connect(&m_ToolTipTimer, &QTimer::timeout, this, &CxSkinButton::ShowToolTip);
}

void CxSkinButton::SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode,
                           int border, int focusMargin)
{
    // The disabled picture falls back to the normal id here, and the other overload falls back
    // again to the normal image if the result is still null.
    const Skin skin{ArtOrNothing(normal), ArtOrNothing(down),
                    ArtOrNothing(over),   ArtOrNothing(disabled > 0 ? disabled : normal),
                    ArtOrNothing(focus),  ArtOrNothing(mask)};
    SetSkin(skin, drawMode, border, focusMargin);
}

void CxSkinButton::SetSkin(const Skin& skin, int drawMode, int border, int focusMargin)
{
    m_Skin = skin;
    if (m_Skin.disabled.isNull())
        m_Skin.disabled = m_Skin.normal;
    // Out-of-range modes are clamped, so 5 draws as kTile and -1 as kCopy.
    m_DrawMode = std::clamp(drawMode, 0, 2);
    m_Border = border;
    m_FocusMargin = std::max(focusMargin, 0);
    // A skin without a mask leaves the region and widget mask from an earlier skin as they are.
    if (!skin.mask.isNull())
    {
        m_Region = RegionFromMask(skin.mask, Qt::white);
        // An all-white mask gives an empty region, and the widget mask is only set from a
        // non-empty one.
        if (!m_Region.isEmpty())
            setMask(m_Region);
        // Copy mode draws the picture at its natural size from the top-left, so the widget takes
        // the mask's size to match.
        if (m_DrawMode == kCopy)
            resize(skin.mask.size());
    }
    // The parent repaints as well, because the pixels the mask cuts away now show what lies behind
    // the button.
    if (parentWidget() != nullptr)
        parentWidget()->update();
    update();
}

QRegion CxSkinButton::RegionFromMask(const QImage& mask, const QColor& transparent)
{
    QRegion region;
    // Alpha is forced opaque on both sides of each comparison, so only RGB decides, and a white
    // pixel with any alpha counts as transparent.
    const QRgb clear = transparent.rgb() | 0xFF000000U;
    // For a row reading white, white, black, black, white, black, the runs added start at x 2 with
    // width 2 and at x 5 with width 1; the rows are scanned bottom-up, but the union does not
    // depend on order.
    for (int y = mask.height() - 1; y >= 0; --y)
    {
        int x = 0;
        while (x < mask.width())
        {
            while (x < mask.width() && (mask.pixel(x, y) | 0xFF000000U) == clear)
                ++x;
            const int start = x;
            while (x < mask.width() && (mask.pixel(x, y) | 0xFF000000U) != clear)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

void CxSkinButton::Tile(QPainter& painter, const QImage& image, const QRect& target)
{
    // A null image has width and height 0, and the loops below would then never advance.
    if (image.isNull())
        return;
    painter.save();
    // The clip cuts the last images at the target's right and bottom edges; save and restore give
    // the caller back its own clip.
    painter.setClipRect(target);
    for (int y = target.top(); y < target.top() + target.height(); y += image.height())
        for (int x = target.left(); x < target.left() + target.width(); x += image.width())
            painter.drawImage(x, y, image);
    painter.restore();
}

QColor CxSkinButton::SetTextColor(const QColor& colour)
{
    const QColor previous = m_TextColour;
    m_TextColour = colour;
    return previous;
}

void CxSkinButton::SetToolTipText(const QString& text)
{
    if (m_ToolTip == nullptr)
    {
        // QToolTip has one palette for the whole program; a window of the button's own keeps its
        // colours apart from every other button's.
        m_ToolTip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_ToolTip->setTextFormat(Qt::PlainText);
        m_ToolTip->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_ToolTip->setLineWidth(1);
        m_ToolTip->setMargin(2);
        m_ToolTip->setFont(ProgramFont::Arial(14));
        // The tip starts from the program-wide tooltip colours; SetToolTipColor then overrides the
        // text and window roles for this button only.
        m_ToolTip->setPalette(QToolTip::palette());
        m_ToolTip->setAutoFillBackground(true);
        // Mouse events pass through the tip window to whatever lies under it.
        m_ToolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_ToolTip->setText(text);
    // The window is resized to the new text at once; ShowToolTip does it again before each show.
    m_ToolTip->adjustSize();
}

void CxSkinButton::SetToolTipColor(const QColor& text, const QColor& back)
{
    if (m_ToolTip == nullptr)
        return;
    // Copying the current palette keeps every other role as SetToolTipText set it.
    QPalette palette = m_ToolTip->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, back);
    m_ToolTip->setPalette(palette);
}

void CxSkinButton::RestToolTip(const QPoint& globalPointer)
{
    // The tip shows once the pointer has rested for the delay: every move starts the wait anew.
    if (m_ToolTip == nullptr || m_ToolTipDismissed || m_ToolTip->isVisible())
        return;
    m_ToolTipPointer = globalPointer;
    m_ToolTipTimer.start();
}

void CxSkinButton::ShowToolTip()
{
    // Nothing shows for an empty text, or for a button that was hidden while the wait ran.
    if (m_ToolTip == nullptr || m_ToolTip->text().isEmpty() || !isVisible())
        return;
    m_ToolTip->adjustSize();
    // The pointer is passed as a zero-size rect with a 20-pixel gap, which places the tip below
    // the arrow, or above it where the available screen area has no room below.
    m_ToolTip->move(ScreenPlacement::BelowOrAbove(QRect(m_ToolTipPointer, QSize(0, 0)), kToolTipBelowPointer,
                                                  m_ToolTip->size(), ScreenPlacement::AvailableArea(this))
                        .topLeft());
    m_ToolTip->show();
}

void CxSkinButton::HideToolTip()
{
    // Stopping the timer keeps a pending wait from showing the tip after a leave, press or hide.
    m_ToolTipTimer.stop();
    if (m_ToolTip != nullptr)
        m_ToolTip->hide();
}

void CxSkinButton::EnableRepeat(qintptr value)
{
    // The value goes out as the last parameter of every UM_SKIN_REPEAT.
    m_Repeat = true;
    m_RepeatValue = value;
}

void CxSkinButton::SetCheck(int check)
{
    // Push buttons never keep a check: SetCheck(1) on one leaves it unchecked.
    m_Checked = check != 0 && m_Kind != kPushButton;
    // Only checking clears the group, so SetCheck(0) on a radio button leaves its siblings alone.
    if (m_Checked && m_Kind == kRadioButton)
        UncheckGroup();
    update();
}

void CxSkinButton::UncheckGroup()
{
    if (parentWidget() == nullptr)
        return;
    // Only direct children of the same parent are searched. Every sibling skin button with an
    // equal group number, of whatever kind, is sent the message, and buttons never given a group
    // all share group 0.
    for (CxSkinButton* other : parentWidget()->findChildren<CxSkinButton*>(Qt::FindDirectChildrenOnly))
    {
        if (other != this && other->m_Group == m_Group)
            PostUserMessage(other, UM_SKIN_UNCHECK, 0, 0);
    }
}

void CxSkinButton::ClearCheck()
{
    // Dropping the capture as well makes the next paint use the normal text colour.
    m_Checked = false;
    m_Captured = false;
    update();
}

void CxSkinButton::ReleaseButton()
{
    if (isDown())
        setDown(false);
    m_Captured = false;
    update();
}

bool CxSkinButton::event(QEvent* event)
{
    // The uncheck message is consumed whatever the button's kind, and a repaint is asked for only
    // when the check really changes.
    if (UserMessageEvent::From(event, UM_SKIN_UNCHECK) != nullptr)
    {
        if (m_Checked)
        {
            m_Checked = false;
            update();
        }
        return true;
    }
    return QAbstractButton::event(event);
}

const QImage& CxSkinButton::FaceImage(bool pressedLook) const
{
    // Priority runs disabled, then pressed, then hover over focus. A null normal picture returns
    // at once, so hover and focus pictures show only over a normal one, and a null result makes
    // DrawFace fill the face.
    if (!isEnabled())
        return m_Skin.disabled;
    if (pressedLook)
        return m_Skin.down;
    if (m_Skin.normal.isNull())
        return m_Skin.normal;
    if (m_Hover && !m_Skin.over.isNull())
        return m_Skin.over;
    if (hasFocus() && !m_Skin.focus.isNull())
        return m_Skin.focus;
    return m_Skin.normal;
}

void CxSkinButton::DrawFace(QPainter& painter, const QImage& image) const
{
    if (image.isNull())
    {
        painter.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    // Tiling ignores the mask and repeats the picture from the top-left across the whole rect.
    if (m_DrawMode == kTile)
        return Tile(painter, image, rect());
    const bool stretch = m_DrawMode == kStretch;
    // With a mask, the cut picture is already scaled to the widget when stretching, so it is drawn
    // unscaled at the origin.
    const QImage shown = m_Skin.mask.isNull() ? image : Masked(image, m_Skin.mask, size(), stretch);
    if (stretch && m_Skin.mask.isNull())
        painter.drawImage(rect(), shown);
    else
        painter.drawImage(0, 0, shown);
}

void CxSkinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A checked check box or radio button looks pressed like a held one, but a disabled button
    // never looks pressed.
    const bool pressedLook = isEnabled() && (isDown() || m_Checked);
    DrawFace(painter, FaceImage(pressedLook));
    if (m_Border != 0)
        qDrawShadePanel(&painter, rect(), palette(), pressedLook, 1);
    if (isEnabled() && hasFocus() && m_FocusMargin > 0)
    {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // The -1 on right and bottom keeps the frame symmetric: at width 100 and margin 3 the rect
        // spans x 3 to 95, a 1-pixel pen covers 3 to 96, and three pixels stay clear on each side.
        painter.drawRect(
            rect().adjusted(m_FocusMargin, m_FocusMargin, -m_FocusMargin - 1, -m_FocusMargin - 1));
    }
    DrawCaption(painter, pressedLook);
}

FittedText CxSkinButton::Caption() const
{
    // The room keeps the full height and loses the focus margin plus 2 on each side: width 100
    // with margin 3 leaves x 5 to 94.
    return TextFit::Fit(text(), m_CaptionFont, rect().adjusted(m_FocusMargin + 2, 0, -(m_FocusMargin + 2), 0),
                        Qt::AlignCenter | Qt::TextSingleLine);
}

void CxSkinButton::DrawCaption(QPainter& painter, bool pressedLook)
{
    FittedText caption = Caption();
    // A button with a tooltip window of its own shows that one, never a second.
    if (m_ToolTip == nullptr)
        TextFit::OfferWholeTexts(*this, {caption});
    if (!isEnabled())
    {
        // Engraved: a light copy below right of the grey text.
        caption.room.translate(m_Checked ? 1 : 0, m_Checked ? 1 : 0);
        painter.setPen(palette().color(QPalette::Light));
        TextFit::Draw(painter, caption);
        caption.room.translate(-1, -1);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        TextFit::Draw(painter, caption);
        return;
    }
    if (pressedLook)
        caption.room.translate(1, 1);
    // A captured press keeps the hover colour even after the pointer leaves the button.
    painter.setPen(m_Hover || m_Captured ? m_HoverTextColour : m_TextColour);
    TextFit::Draw(painter, caption);
}

void CxSkinButton::mousePressEvent(QMouseEvent* event)
{
    HideToolTip();
    // The tip stays off until the pointer leaves and enters again, because RestToolTip checks this
    // flag.
    m_ToolTipDismissed = true;
    if (event->button() == Qt::LeftButton)
    {
        // Only the left button captures and starts the repeat; the release handler undoes both.
        m_Captured = true;
        if (m_Repeat)
            m_RepeatTimer.start();
    }
    QAbstractButton::mousePressEvent(event);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const bool over = rect().contains(event->position().toPoint());
        // A release on a radio button checks it even when the press began elsewhere, while a check
        // box toggles only when m_Captured shows the press began on it.
        if (over && m_Kind == kRadioButton)
            SetCheck(1);
        // A click toggles a check box as the space bar does.
        else if (over && m_Kind == kCheckBox && m_Captured)
            SetCheck(m_Checked ? 0 : 1);
        m_Captured = false;
        // Stopping the timer here ends the parent's UM_SKIN_REPEAT stream as soon as the left
        // button comes up, even when the release is off the button.
        m_RepeatTimer.stop();
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second press is a press of its own: the start page's buttons are hit in bursts.
    mousePressEvent(event);
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with a button held, as in a drag, do not restart the tooltip wait.
    if (event->buttons() == Qt::NoButton)
        RestToolTip(event->globalPosition().toPoint());
    QAbstractButton::mouseMoveEvent(event);
}

void CxSkinButton::keyPressEvent(QKeyEvent* event)
{
    // Check boxes toggle on the space press rather than its release; auto-repeats are ignored, so
    // one hold toggles once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
    {
        if (m_Kind == kCheckBox)
            SetCheck(m_Checked ? 0 : 1);
        else if (m_Kind == kRadioButton)
            SetCheck(1);
    }
    QAbstractButton::keyPressEvent(event);
}

void CxSkinButton::focusOutEvent(QFocusEvent* event)
{
    // Losing focus while held ends the capture and the repeat, so no UM_SKIN_REPEAT follows once
    // another widget has focus.
    m_Captured = false;
    m_RepeatTimer.stop();
    QAbstractButton::focusOutEvent(event);
}

void CxSkinButton::enterEvent(QEnterEvent* event)
{
    // Coming back onto the button lifts the press dismissal and starts the rest wait from the
    // entry point.
    m_ToolTipDismissed = false;
    RestToolTip(event->globalPosition().toPoint());
    m_Hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CxSkinButton::leaveEvent(QEvent* event)
{
    HideToolTip();
    // The flag is reset here too, so a dismissal lasts only while the pointer stays on the button.
    m_ToolTipDismissed = false;
    m_Hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CxSkinButton::hideEvent(QHideEvent* event)
{
    // The tip window is hidden and its pending wait stopped together with the button.
    HideToolTip();
    QAbstractButton::hideEvent(event);
}

void CxSkinButton::OnRepeat()
{
    // Each tick posts the button's control id and the value from EnableRepeat to the parent.
    PostUserMessage(parentWidget(), UM_SKIN_REPEAT, static_cast<WParam>(ControlId(this)), m_RepeatValue);
}
