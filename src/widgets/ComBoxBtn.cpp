/*
 * A picture button that works as a drop-down list: it owns a CDropWnd popup whose CDropListBox
 * holds the entries, and it shows the current entry as its caption. Until CreateList has run, the
 * list calls return -1 or do nothing. A press places and shows the popup. A pick comes back as
 * UM_LIST_SELECT carrying the index; the button shows that entry, posts it to its parent with the
 * notify id and commits it in the list. Hover, the enabled state and the highlight choose the
 * picture, colour and font for each paint.
 */
#include "ComBoxBtn.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "DropListBox.h"
#include "DropListRules.h"
#include "DropWnd.h"
#include "PostUserMessage.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CComBoxBtn::CComBoxBtn(int controlId, QWidget* parent)
    : QAbstractButton(parent), m_NormalFont(ProgramFont::Arial(14)), m_HoverFont(ProgramFont::Arial(14))
{
    SetControlId(this, controlId);
    // Mouse tracking delivers moves without a button held, and the first of those moves is what
    // turns on the hover look in mouseMoveEvent.
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

CComBoxBtn::~CComBoxBtn()
{
    delete m_Popup;
}

void CComBoxBtn::SetBitmaps(int normal, int hover)
{
    m_NormalBitmap = normal;
    m_HoverBitmap = hover;
    // The button takes the normal picture's size at once; a hover picture of another size only
    // resizes it when a paint selects it.
    FitToBitmap(normal);
}

void CComBoxBtn::FitToBitmap(int id)
{
    const QSize size = ArtLibrary::Size(id);
    if (!size.isEmpty() && size != this->size())
        resize(size);
}

bool CComBoxBtn::CreateList(QWidget*, int notifyId)
{
    // The parent argument is not used. The popup's width is the button's width at this call, and
    // the list's font is the normal font as it is now, so a later SetFonts or resize does not
    // reach the popup.
    delete m_Popup;
    m_PopupWidth = width();
    m_Popup = new CDropWnd(this);
    m_Popup->List()->SetFont(m_NormalFont, ProgramFont::CellHeight(m_NormalFont));
    m_NotifyId = notifyId;
    return true;
}

CDropListBox* CComBoxBtn::List() const
{
    return m_Popup != nullptr ? m_Popup->List() : nullptr;
}

int CComBoxBtn::AddString(const QString& text)
{
    return List() != nullptr ? List()->AddString(text) : -1;
}

int CComBoxBtn::InsertString(int index, const QString& text)
{
    return List() != nullptr ? List()->InsertString(index, text) : -1;
}

void CComBoxBtn::ResetContent()
{
    if (List() != nullptr)
        List()->ResetContent();
}

void CComBoxBtn::SetCurSel(int index)
{
    if (List() == nullptr || index < 0 || index >= List()->GetCount())
        return;
    List()->SetCurSel(index);
    ShowEntry(index);
}

int CComBoxBtn::GetCurSel() const
{
    return List() != nullptr ? List()->GetCurSel() : -1;
}

void CComBoxBtn::ShowEntry(int index)
{
    setText(List()->GetText(index));
    repaint();
}

void CComBoxBtn::SetTextColors(const QColor& normal, const QColor& hover)
{
    m_NormalColour = normal;
    m_HoverColour = hover;
}

void CComBoxBtn::SetHighlight(bool on)
{
    if (m_Highlight == on)
        return;
    m_Highlight = on;
    update();
}

void CComBoxBtn::SetFonts(const QFont& normal, const QFont& hover)
{
    m_NormalFont = normal;
    m_HoverFont = hover;
}

void CComBoxBtn::SetTextLayout(const TextLayout& layout)
{
    m_Layout = layout;
}

int CComBoxBtn::CurrentBitmapId() const
{
    // Disabled wins over hover. With no disabled picture set the id is 0, and paint then fills the
    // button with the palette's button colour.
    if (!isEnabled())
        return m_DisabledBitmap;
    return m_Hover ? m_HoverBitmap : m_NormalBitmap;
}

QColor CComBoxBtn::CurrentTextColor() const
{
    if (!isEnabled())
        return m_DisabledColour;
    if (m_Hover)
        return m_HoverColour;
    return m_Highlight ? m_HighlightColour : m_NormalColour;
}

QFont CComBoxBtn::CurrentFont() const
{
    if (!isEnabled())
        return font();
    return m_Hover ? m_HoverFont : m_NormalFont;
}

void CComBoxBtn::paintEvent(QPaintEvent*)
{
    const int id = CurrentBitmapId();
    // The size is refitted on every paint, so the button follows the size of whichever picture the
    // state selects.
    FitToBitmap(id);
    QPainter painter(this);
    const QImage image = id != 0 ? ArtLibrary::Image(id) : QImage();
    if (image.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else
        painter.drawImage(rect(), image);
    const FittedText caption = Caption();
    TextFit::OfferWholeTexts(*this, {caption});
    if (caption.whole.isEmpty())
        return;
    painter.setPen(CurrentTextColor());
    TextFit::Draw(painter, caption);
}

FittedText CComBoxBtn::Caption() const
{
    // With the default insets, a 100 pixel wide button keeps x 5 to 89 for its text, 85 pixels.
    const QRect room = rect().adjusted(m_Layout.leftInset, 0, -m_Layout.rightInset, 0);
    return TextFit::Fit(text(), CurrentFont(), room,
                        static_cast<int>(m_Layout.alignment | Qt::AlignVCenter | Qt::TextSingleLine));
}

void CComBoxBtn::ShowList()
{
    if (m_Popup == nullptr)
        return;
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    // DropListRules places the popup from the entry count, the row height, the 130 pixel cap and
    // the work area; the result is kept for PopupRect.
    m_PopupRect = DropListRules::PopupRect(button, m_PopupWidth, List()->GetCount(), List()->GetItemHeight(),
                                           kMaxPopupHeight, ScreenPlacement::AvailableArea(this));
    m_Popup->ShowAt(m_PopupRect);
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_Popup != nullptr)
    {
        // The hover look is cleared before the popup opens. The just-opened flag lets the first
        // leave, into the popup, pass without activating the parent for the attack-time list.
        m_Hover = false;
        ShowList();
        m_JustOpened = true;
        update();
    }
    // The base handler still runs, so the parent also gets clicked().
    QAbstractButton::mousePressEvent(event);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_Hover)
    {
        m_Hover = true;
        update();
    }
    const QPoint point = event->position().toPoint();
    // Comparing with the last position makes repeated reports of the same point do nothing.
    if (m_HoverFocus && point != m_LastMouse)
    {
        m_LastMouse = point;
        // Only a popup on screen may take the keyboard: a hidden one would steal it from a field
        // that is being typed in.
        if (m_Popup != nullptr && m_Popup->isVisible() && !m_Popup->isAncestorOf(QApplication::focusWidget()))
            List()->setFocus(Qt::MouseFocusReason);
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event)
{
    // Only the attack-time list does this: the first leave after a press is swallowed, and each
    // later leave activates the parent's window.
    if (ControlId(this) == kAttackListId)
    {
        if (m_JustOpened)
            m_JustOpened = false;
        else if (parentWidget() != nullptr)
            parentWidget()->activateWindow();
    }
    m_Hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event)
{
    m_Hover = false;
    QAbstractButton::focusOutEvent(event);
}

void CComBoxBtn::wheelEvent(QWheelEvent* event)
{
    const int count = List() != nullptr ? List()->GetCount() : 0;
    // The accumulator carries partial notches from one event to the next. When a step comes out,
    // its index is shown and posted just like a pick.
    const DropListRules::WheelResult result =
        DropListRules::Wheel(m_WheelAccumulator, event->angleDelta().y(), count, GetCurSel());
    m_WheelAccumulator = result.accumulator;
    if (result.step)
    {
        SetCurSel(*result.step);
        PostSelection(*result.step);
    }
    event->accept();
}

bool CComBoxBtn::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_LIST_SELECT))
    {
        // Here wParam carries the picked index, unlike the message posted to the parent, whose
        // wParam is the notify id.
        OnListSelect(static_cast<int>(message->GetWParam()));
        return true;
    }
    return QAbstractButton::event(event);
}

void CComBoxBtn::OnListSelect(int index)
{
    ShowEntry(index);
    // The pick happens in the popup, usually below the button: the hover look belongs only to a
    // button that really has the pointer, or it would stay lit until the pointer crossed it again.
    m_Hover = rect().contains(mapFromGlobal(QCursor::pos()));
    repaint();
    PostSelection(index);
    List()->SetCommittedSel(index);
}

void CComBoxBtn::PostSelection(int index)
{
    // wParam carries the notify id and lParam the index, so one parent can tell its lists apart.
    PostUserMessage(parentWidget(), UM_LIST_SELECT, static_cast<WParam>(m_NotifyId), index);
}
