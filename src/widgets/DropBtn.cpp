/*
 * A drop-down button that draws its frame, fill, arrow and caption itself and uses the same popup
 * classes as CComBoxBtn. Initialize sets the colours and font and creates the popup; until it has
 * run, the list calls return -1 or do nothing. A press shows the popup. Hover is tracked through
 * moves and leaves and is held off while the popup is open. A UM_LIST_SELECT coming back with an
 * index updates the caption, notifies the parent and commits the pick.
 */
#include "DropBtn.h"

#include "ControlId.h"
#include "DropListBox.h"
#include "DropListRules.h"
#include "DropWnd.h"
#include "PostUserMessage.h"
#include "ProgramFont.h"
#include "ScreenPlacement.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace
{

// The arrow and the caption are laid out on the extent of an "M" in the button's font.
QSize EmExtent(const QFont& font)
{
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
}

} // namespace

CDropBtn::CDropBtn(int controlId, QWidget* parent)
    : QAbstractButton(parent), m_Font(ProgramFont::Arial(kOwnFontHeight))
{
    SetControlId(this, controlId);
    // Mouse tracking delivers moves over the button without a pressed button, and those moves turn
    // on the hover fill.
    setMouseTracking(true);
}

CDropBtn::~CDropBtn()
{
    delete m_Popup;
}

bool CDropBtn::Initialize(int notifyId, const QColor& background, const QColor& hoverBackground,
                          const QColor& arrow, const std::optional<QFont>& font)
{
    if (background.isValid())
    {
        m_Background = background;
        // A hover fill counts only together with a valid background; an invalid background resets
        // both fills, whatever hoverBackground says.
        m_HoverBackground = hoverBackground.isValid() ? hoverBackground : kDefaultHoverBackground;
    }
    else
    {
        m_Background = kDefaultBackground;
        m_HoverBackground = kDefaultHoverBackground;
    }
    m_Arrow = arrow.isValid() ? arrow : kDefaultArrow;
    m_Font = font.value_or(ProgramFont::Arial(kOwnFontHeight));
    // The width is taken now, so a later resize does not widen the popup.
    m_PopupWidth = width();
    delete m_Popup;
    m_Popup = new CDropWnd(this);
    m_Popup->List()->SetFont(m_Font, font ? ProgramFont::CellHeight(*font) : kOwnFontHeight);
    m_NotifyId = notifyId;
    update();
    return true;
}

CDropListBox* CDropBtn::List() const
{
    return m_Popup != nullptr ? m_Popup->List() : nullptr;
}

int CDropBtn::AddString(const QString& text)
{
    return List() != nullptr ? List()->AddString(text) : -1;
}

void CDropBtn::SetCurSel(int index)
{
    if (List() == nullptr || index < 0 || index >= List()->GetCount())
        return;
    List()->SetCurSel(index);
    setText(List()->GetText(index));
    repaint();
}

int CDropBtn::GetCurSel() const
{
    return List() != nullptr ? List()->GetCurSel() : -1;
}

QRect CDropBtn::CaptionRect() const
{
    // The caption ends ten pixels short of where the arrow's "M" would start at the right edge.
    const int right = width() - EmExtent(m_Font).width() - 10;
    // Example: a 120 pixel wide button with an 'M' 12 pixels wide gives right = 98, so the caption
    // takes x 5 to 97, 93 pixels. A button that is too narrow gives width 0.
    return QRect(kCaptionLeft, 0, std::max(0, right - kCaptionLeft), height());
}

QPolygon CDropBtn::ArrowTriangle() const
{
    const QSize em = EmExtent(m_Font);
    // Example: at 120 x 20 with an 'M' of 12 x 15, v is 2, x is 103 and y is 7. The base runs from
    // (103, 7) to (114, 7) and the tip sits at (109, 13).
    const int v = (height() - em.height()) / 2;
    const int x = width() - em.width() - 5;
    const int y = em.height() / 3 + v;
    QPolygon triangle;
    triangle << QPoint(x, y) << QPoint(x + em.width() - 1, y)
             << QPoint(x + em.width() / 2, y + em.width() / 2);
    return triangle;
}

void CDropBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(kFrame);
    painter.setBrush(m_HoverLook ? m_HoverBackground : m_Background);
    // The rectangle is shrunk by one so the frame's right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Outline and fill in one colour, so the triangle covers exactly its corner pixels and what
    // lies between them.
    painter.setPen(m_Arrow);
    painter.setBrush(m_Arrow);
    painter.drawPolygon(ArrowTriangle());
    const FittedText caption = Caption();
    TextFit::OfferWholeTexts(*this, {caption});
    if (caption.whole.isEmpty())
        return;
    TextFit::Draw(painter, caption);
}

FittedText CDropBtn::Caption() const
{
    return TextFit::Fit(text(), m_Font, CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}

bool CDropBtn::PopupShown() const
{
    return m_Popup != nullptr && m_Popup->isVisible();
}

void CDropBtn::SetHoverLook(bool on)
{
    if (m_HoverLook == on)
        return;
    m_HoverLook = on;
    repaint();
}

void CDropBtn::ShowList()
{
    if (m_Popup == nullptr)
        return;
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    m_PopupRect = DropListRules::PopupRect(button, m_PopupWidth, List()->GetCount(), List()->GetItemHeight(),
                                           kMaxPopupHeight, ScreenPlacement::AvailableArea(this));
    m_Popup->ShowAt(m_PopupRect);
}

void CDropBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_Popup != nullptr)
    {
        // Hover is switched off before the popup shows, so the button is not left lit beneath it.
        SetHoverLook(false);
        ShowList();
    }
    QAbstractButton::mousePressEvent(event);
}

void CDropBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Qt reports the pointer leaving (leaveEvent), so the look needs no mouse capture; the moves
    // outside the button arrive only while a button is held on it.
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point))
    {
        if (PopupShown())
        {
            // When the pointer is outside both the button and the popup, the popup is hidden.
            if (!m_Popup->geometry().contains(event->globalPosition().toPoint()))
                m_Popup->hide();
        }
        else
        {
            SetHoverLook(false);
        }
    }
    else if (!PopupShown())
    {
        // Back over the button, the hover fill returns only while no popup is open.
        SetHoverLook(true);
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event)
{
    // While the popup is open the look is left alone; it was already cleared when the press opened
    // the popup.
    if (!PopupShown())
        SetHoverLook(false);
    QAbstractButton::leaveEvent(event);
}

void CDropBtn::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Focus that arrives while the popup is open is passed on to the list, so keys move its bar.
    if (PopupShown())
        List()->setFocus(Qt::OtherFocusReason);
}

bool CDropBtn::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_LIST_SELECT))
    {
        OnListSelect(static_cast<int>(message->GetWParam()));
        return true;
    }
    return QAbstractButton::event(event);
}

void CDropBtn::OnListSelect(int index)
{
    setText(List()->GetText(index));
    repaint();
    // wParam carries the notify id and lParam the index; the list commits the entry after the
    // post.
    PostUserMessage(parentWidget(), UM_LIST_SELECT, static_cast<WParam>(m_NotifyId), index);
    List()->SetCommittedSel(index);
}
