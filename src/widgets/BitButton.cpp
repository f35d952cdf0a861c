/*
 * An image button with three looks (normal, hover, down) for each check state, each look holding a
 * bitmap id, a text colour and an optional font, plus separate disabled and alternate bitmaps. The
 * bitmap shown comes from the enabled state, the alternate flag, the check state, hover and press,
 * in that order of precedence. Every Refresh resizes the widget to that bitmap and repaints it.
 * Painting draws the bitmap, then a caption fitted into a rectangle and alignment that depend on
 * the enabled state and the offset and indent settings. While unchecked, hover is passed on to up
 * to two linked buttons. A right click on a preset slot button posts a slot menu message to both
 * preset dialogs.
 */
#include "BitButton.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "PostUserMessage.h"
#include "PresetSlotTargets.h"
#include "UserMessages.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace
{

// The caption sits 10 px left of centre, or 20 px in from the left with the indent on.
constexpr int kCaptionShiftLeft = 10;
constexpr int kCaptionIndent = 20;

// The preset buttons of the save dialog (2401..2406) and of the load dialog (2419..2424).
constexpr int kFirstSaveSlotId = 2401;
constexpr int kFirstLoadSlotId = 2419;
constexpr int kSlots = 6;

} // namespace

CBitButton::CBitButton(int controlId, QWidget* parent) : QAbstractButton(parent)
{
    SetControlId(this, controlId);
    // Default text colours: black for normal and hover, white when pressed and for every checked
    // look.
    m_Unchecked[kNormal].colour = QColor(0, 0, 0);
    m_Unchecked[kHover].colour = QColor(0, 0, 0);
    m_Unchecked[kDown].colour = QColor(255, 255, 255);
    for (Look& look : m_Checked)
        look.colour = QColor(255, 255, 255);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CBitButton::SetBitmaps(int normal, int hover, int down, int checkedNormal, int checkedHover,
                            int checkedDown)
{
    m_Unchecked[kNormal].bitmap = normal;
    m_Unchecked[kHover].bitmap = hover;
    m_Unchecked[kDown].bitmap = down;
    // A checked id of 0 falls back to the unchecked counterpart, so a button with only three
    // bitmaps looks the same checked or not.
    m_Checked[kNormal].bitmap = checkedNormal != 0 ? checkedNormal : normal;
    m_Checked[kHover].bitmap = checkedHover != 0 ? checkedHover : hover;
    m_Checked[kDown].bitmap = checkedDown != 0 ? checkedDown : down;
    Refresh();
}

void CBitButton::SetDisabledBitmaps(int unchecked, int checked)
{
    m_DisabledUnchecked = unchecked;
    m_DisabledChecked = checked;
    Refresh();
}

// Makes no call to Refresh, so the new ids show at the next Refresh or repaint.
void CBitButton::SetAlternateBitmaps(int unchecked, int checked)
{
    m_AlternateUnchecked = unchecked;
    m_AlternateChecked = checked;
}

void CBitButton::UseAlternateBitmaps(bool on)
{
    // Skips the resize and repaint when nothing changes.
    if (m_Alternate == on)
        return;
    m_Alternate = on;
    Refresh();
}

void CBitButton::SetTextColors(const QColor& normal, const QColor& hover, const QColor& down,
                               const QColor& checkedNormal, const QColor& checkedHover,
                               const QColor& checkedDown)
{
    // Unlike bitmaps and fonts, checked colours are taken as given, with no fallback, and nothing
    // repaints until the next update.
    m_Unchecked[kNormal].colour = normal;
    m_Unchecked[kHover].colour = hover;
    m_Unchecked[kDown].colour = down;
    m_Checked[kNormal].colour = checkedNormal;
    m_Checked[kHover].colour = checkedHover;
    m_Checked[kDown].colour = checkedDown;
}

void CBitButton::SetFonts(const std::optional<QFont>& normal, const std::optional<QFont>& hover,
                          const std::optional<QFont>& down, const std::optional<QFont>& checkedNormal,
                          const std::optional<QFont>& checkedHover, const std::optional<QFont>& checkedDown)
{
    m_Unchecked[kNormal].font = normal;
    m_Unchecked[kHover].font = hover;
    m_Unchecked[kDown].font = down;
    // An empty checked font falls back to the unchecked one; if both are empty, CurrentFont uses
    // the widget's font at draw time.
    m_Checked[kNormal].font = checkedNormal ? checkedNormal : normal;
    m_Checked[kHover].font = checkedHover ? checkedHover : hover;
    m_Checked[kDown].font = checkedDown ? checkedDown : down;
}

void CBitButton::SetDisabledTextColor(const QColor& colour)
{
    m_DisabledColour = colour;
}

void CBitButton::SetDisabledFont(const std::optional<QFont>& font)
{
    m_DisabledFont = font;
}

void CBitButton::SetDisabledTextFormat(Qt::Alignment horizontal)
{
    // Only the horizontal bits are kept; CaptionFlags always adds vertical centring.
    m_DisabledAlignment = horizontal & Qt::AlignHorizontal_Mask;
}

void CBitButton::SetDisabledTextOffset(int pixels)
{
    m_DisabledOffset = pixels;
}

void CBitButton::SetTextOffset(bool on, int pixels)
{
    m_TextOffsetOn = on;
    m_TextOffset = pixels;
}

void CBitButton::SetTextIndent(bool on)
{
    m_TextIndent = on;
}

void CBitButton::SetCheck(int state)
{
    m_Check = state;
    // Any nonzero state counts as checked. Unchecking clears hover on the linked buttons, since
    // PassHoverToLinked acts only when unchecked.
    if (state == 0)
        PassHoverToLinked(false);
    Refresh();
}

void CBitButton::SetHover(bool hover)
{
    m_Hover = hover;
    Refresh();
}

void CBitButton::SetLinkedButtons(CBitButton* first, CBitButton* second)
{
    m_FirstLinked = first;
    m_SecondLinked = second;
}

void CBitButton::ShowWindow(bool show)
{
    // A hidden button drops its links and its hover and press flags, so when shown again it starts
    // in the normal look and drives no old partners.
    if (!show)
    {
        m_FirstLinked = nullptr;
        m_SecondLinked = nullptr;
        m_Hover = false;
        m_Down = false;
    }
    setVisible(show);
}

int CBitButton::CurrentVariant() const
{
    if (!m_Hover)
        return kNormal;
    // Press counts only while hovered: pressing and then dragging off the button shows the normal
    // look.
    return m_Down ? kDown : kHover;
}

const CBitButton::Look& CBitButton::CurrentLook() const
{
    return (m_Check != 0 ? m_Checked : m_Unchecked)[CurrentVariant()];
}

int CBitButton::CurrentBitmapId() const
{
    if (!isEnabled())
        return m_Check != 0 ? m_DisabledChecked : m_DisabledUnchecked;
    // The alternate bitmap replaces only the normal variant; hover and down still use the regular
    // looks.
    if (CurrentVariant() == kNormal && m_Alternate)
        return m_Check != 0 ? m_AlternateChecked : m_AlternateUnchecked;
    return CurrentLook().bitmap;
}

QColor CBitButton::CurrentTextColor() const
{
    return isEnabled() ? CurrentLook().colour : m_DisabledColour;
}

QFont CBitButton::CurrentFont() const
{
    const std::optional<QFont>& chosen = isEnabled() ? CurrentLook().font : m_DisabledFont;
    return chosen ? *chosen : font();
}

QRect CBitButton::CaptionRect() const
{
    QRect area = rect();
    // The disabled offset wins, then the text offset, then the indent, then the leftward shift. On
    // a 100 px wide button the default rect spans -10 to 99, so its centre moves from 49 to 44.
    if (!isEnabled())
        area.setLeft(area.left() + m_DisabledOffset);
    else if (m_TextOffsetOn)
        area.setTop(area.top() + m_TextOffset);
    else if (m_TextIndent)
        area.setLeft(area.left() + kCaptionIndent);
    else
        area.setLeft(area.left() - kCaptionShiftLeft);
    return area;
}

int CBitButton::CaptionFlags() const
{
    if (!isEnabled())
        return static_cast<int>(m_DisabledAlignment) | Qt::AlignVCenter | Qt::TextSingleLine;
    // With the offset on, the caption is one line at the top of the lowered rectangle.
    if (m_TextOffsetOn)
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
}

FittedText CBitButton::Caption() const
{
    return TextFit::FitWithin(size(), text(), CurrentFont(), CaptionRect(), CaptionFlags());
}

int CBitButton::PresetSlotOf(int controlId)
{
    // 2403 gives slot 3 and 2424 gives slot 6; 2407, outside both ranges, gives 0.
    for (int first : {kFirstSaveSlotId, kFirstLoadSlotId})
    {
        if (controlId >= first && controlId < first + kSlots)
            return controlId - first + 1;
    }
    return 0;
}

void CBitButton::FitToBitmap()
{
    const QSize size = ArtLibrary::Size(CurrentBitmapId());
    // An empty size leaves the button as it is, and an unchanged size avoids a needless resize.
    if (!size.isEmpty() && size != this->size())
        resize(size);
}

void CBitButton::Refresh()
{
    FitToBitmap();
    update();
}

void CBitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage image = ArtLibrary::Image(CurrentBitmapId());
    if (image.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else
        painter.drawImage(rect(), image);

    const FittedText caption = Caption();
    // An empty fitted caption draws no text, but the bitmap stays painted.
    TextFit::OfferWholeTexts(*this, {caption});
    if (caption.whole.isEmpty())
        return;
    painter.setPen(CurrentTextColor());
    TextFit::Draw(painter, caption);
}

void CBitButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Down = true;
        Refresh();
    }
    else if (event->button() == Qt::RightButton)
    {
        PostPresetSlotMenu();
    }
    // The base class still gets every press, so clicks and their signals keep working.
    QAbstractButton::mousePressEvent(event);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        m_Down = false;
        Refresh();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CBitButton::mouseMoveEvent(QMouseEvent* event)
{
    // Hover can begin on a move as well as on enter; BeginHover ignores repeats.
    BeginHover();
    const QPoint point = event->position().toPoint();
    if (m_PointTracking && point != m_LastPoint)
        m_LastPoint = point;
    QAbstractButton::mouseMoveEvent(event);
}

void CBitButton::enterEvent(QEnterEvent* event)
{
    BeginHover();
    QAbstractButton::enterEvent(event);
}

void CBitButton::leaveEvent(QEvent* event)
{
    m_Hover = false;
    Refresh();
    PassHoverToLinked(false);
    QAbstractButton::leaveEvent(event);
}

void CBitButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Enabling or disabling switches to the disabled bitmap, whose size may differ, so the button
    // is refitted.
    if (event->type() == QEvent::EnabledChange)
        Refresh();
}

void CBitButton::BeginHover()
{
    if (m_Hover)
        return;
    m_Hover = true;
    PassHoverToLinked(true);
    Refresh();
}

void CBitButton::PassHoverToLinked(bool hover)
{
    // A checked button does not drive its partners' hover; missing links are skipped.
    if (m_Check != 0)
        return;
    for (CBitButton* linked : {m_FirstLinked.data(), m_SecondLinked.data()})
    {
        if (linked != nullptr)
            linked->SetHover(hover);
    }
}

void CBitButton::PostPresetSlotMenu() const
{
    const int slot = PresetSlotOf(ControlId(this));
    if (slot == 0)
        return;
    // Both dialogs get the 1-based slot; a control outside the slot ranges posts nothing.
    PostUserMessage(g_PresetLoadDlg, UM_PRESET_SLOT_MENU, static_cast<WParam>(slot), 0);
    PostUserMessage(g_PresetSaveDlg, UM_PRESET_SLOT_MENU, static_cast<WParam>(slot), 0);
}
