#include "DropWnd.h"

#include "ControlId.h"
#include "DropListBox.h"
#include "PostUserMessage.h"
#include "UserMessages.h"

CDropWnd::CDropWnd(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_Owner(owner)
{
    // A click on the button that opened the popup only closes it; it is not passed on to re-open it.
    setAttribute(Qt::WA_NoMouseReplay);
    m_List = new CDropListBox(this);
    SetControlId(m_List, kListId);
    setFocusProxy(m_List);
    connect(m_List, &CDropListBox::Picked, this, &CDropWnd::OnPicked);
    connect(m_List, &CDropListBox::Cancelled, this, &CDropWnd::OnCancelled);
}

void CDropWnd::ShowAt(const QRect& rect)
{
    setGeometry(rect);
    show();
    raise();
    // The button took the focus before the press reached it; the open list is where keys belong.
    m_List->setFocus(Qt::PopupFocusReason);
}

void CDropWnd::OnPicked(int index)
{
    m_Picking = true;
    hide();
    m_Picking = false;
    SendUserMessage(m_Owner.data(), UM_LIST_SELECT, static_cast<WParam>(index), 0);
}

void CDropWnd::OnCancelled()
{
    hide();
}

void CDropWnd::showEvent(QShowEvent* event)
{
    // The list has its new size by now; a list that holds all its rows opens on the first.
    m_List->ScrollForOpening();
    m_OpenedWith = m_List->GetCurSel();
    QWidget::showEvent(event);
}

void CDropWnd::hideEvent(QHideEvent* event)
{
    // While open the selection follows the pointer; closed without a pick it must again name the
    // entry the button shows.
    if (!m_Picking)
        m_List->SetCurSel(m_OpenedWith);
    QWidget::hideEvent(event);
}

void CDropWnd::resizeEvent(QResizeEvent* event)
{
    // No layout: the list's own size hints must not hold the popup above the height of its rows.
    m_List->setGeometry(rect());
    QWidget::resizeEvent(event);
}
