/*
 * Keeps tab texts and image indices in two parallel vectors plus a selected index (-1 for none),
 * and lays the tabs out left to right from x = 2, each at the fixed width or at its text width
 * plus padding. paintEvent fills the window colour, paints the band around the tabs in the
 * background colour, then draws one of two ways. Mode 2 goes through the virtual DrawPaneEdge,
 * DrawItem and DrawTabEdge hooks, which do nothing here. Modes 0 and 1 let the style draw the
 * frame and tab shapes, and mode 1 also calls DrawItem for each tab's insides. A left press on an
 * unselected tab selects it and emits SelChanged.
 */
#include "BaseTabCtrl.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>

CBaseTabCtrl::CBaseTabCtrl(int drawMode, QWidget* parent) : QWidget(parent)
{
    SetDrawMode(drawMode);
    setMouseTracking(true);
}

void CBaseTabCtrl::SetBkgndColor(const QColor& colour)
{
    m_Background = colour;
    update();
}

bool CBaseTabCtrl::SetDrawMode(int mode)
{
    if (mode < 0 || mode > 2)
        return false;
    m_DrawMode = mode;
    update();
    return true;
}

int CBaseTabCtrl::InsertItem(int index, const QString& text, int image)
{
    // An index out of range appends the tab; the return value is where it actually went.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_Texts.insert(m_Texts.begin() + index, text);
    m_ItemImages.insert(m_ItemImages.begin() + index, image);
    // Keeps the same tab selected. The first tab ever inserted becomes the selection, and an
    // insert at or before the selected index moves it up: selection 2, insert at 1, selection
    // becomes 3.
    if (m_CurSel < 0)
        m_CurSel = 0;
    else if (m_CurSel >= index && GetItemCount() > 1)
        ++m_CurSel;
    update();
    return index;
}

void CBaseTabCtrl::DeleteAllItems()
{
    m_Texts.clear();
    m_ItemImages.clear();
    m_CurSel = -1;
    update();
}

QString CBaseTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_Texts[index] : QString();
}

int CBaseTabCtrl::GetItemImage(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_ItemImages[index] : -1;
}

bool CBaseTabCtrl::SetItemImage(int index, int image)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_ItemImages[index] = image;
    update();
    return true;
}

void CBaseTabCtrl::SetImageList(const QList<QImage>& images)
{
    m_Images = images;
    update();
}

int CBaseTabCtrl::SetCurSel(int index)
{
    const int previous = m_CurSel;
    // Emits nothing; in this file only mousePressEvent emits SelChanged. The previous value is
    // returned even when it does not change.
    m_CurSel = index >= 0 && index < GetItemCount() ? index : -1;
    update();
    return previous;
}

void CBaseTabCtrl::SetFixedTabWidth(int width)
{
    m_FixedTabWidth = width;
    update();
}

// Sums the widths of every tab before `index`. With no fixed width, padding 12 and text advances
// 40 and 60, tab 0 is x 2 width 64 and tab 1 is x 66 width 84. The loop has no end test because
// the range check guarantees i reaches index.
QRect CBaseTabCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return {};
    // Tabs start two pixels in from the corner, as the platform's tab row does, so that the
    // selected tab has room to grow.
    int x = 2;
    const QFontMetrics metrics(font());
    for (int i = 0;; ++i)
    {
        const int width =
            m_FixedTabWidth > 0 ? m_FixedTabWidth : metrics.horizontalAdvance(m_Texts[i]) + 2 * kTabPadding;
        if (i == index)
            return QRect(x, 2, width, kTabHeight);
        x += width;
    }
}

QRect CBaseTabCtrl::TabsUnion() const
{
    QRect all;
    for (int i = 0; i < GetItemCount(); ++i)
        all |= GetItemRect(i);
    return all;
}

QRect CBaseTabCtrl::DisplayRect() const
{
    // 2 px above the tabs, 24 px of tab, 4 px gap: the page starts at y 30, with a 4 px margin on
    // the other sides. A 20 px high control gets a height of 0, not a negative one.
    const int top = 2 + kTabHeight + 4;
    return QRect(4, top, std::max(0, width() - 8), std::max(0, height() - top - 4));
}

int CBaseTabCtrl::TabAt(const QPoint& point) const
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        if (GetItemRect(i).contains(point))
            return i;
    }
    return -1;
}

QColor CBaseTabCtrl::FaceColour() const
{
    return palette().color(QPalette::Button);
}

QColor CBaseTabCtrl::EffectiveBackground() const
{
    return m_Background.isValid() ? m_Background : FaceColour();
}

void CBaseTabCtrl::DrawItem(const TabDrawRecord&) {}
void CBaseTabCtrl::DrawPaneEdge(const TabDrawRecord&) {}
void CBaseTabCtrl::DrawTabEdge(const TabDrawRecord&) {}

QColor CBaseTabCtrl::TabFillColor(bool) const
{
    return QColor(255, 0, 0);
}

QColor CBaseTabCtrl::TabTextColor(bool) const
{
    return palette().color(QPalette::WindowText);
}

void CBaseTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Order matters: the band painted here is then drawn over by the tab and frame drawing below.
    EraseAroundTabs(painter);
    if (m_DrawMode == 2)
        PaintEntirely(painter);
    else
        PaintByStyle(painter, m_DrawMode == 1);
}

void CBaseTabCtrl::EraseAroundTabs(QPainter& painter) const
{
    const QColor colour = EffectiveBackground();
    const QRect tabs = TabsUnion();
    // The union starts at x 2, so width + 2 is the right edge of the last tab. Three strips are
    // painted down to the band bottom: above the tabs, 2 px left of the first tab, and everything
    // right of the last. With no tabs the union is empty, so only 2 px high strips are painted.
    const int bandBottom = tabs.height() + 2;
    painter.fillRect(QRect(0, 0, width(), tabs.isEmpty() ? 0 : tabs.top()), colour);
    painter.fillRect(QRect(0, 0, 2, bandBottom), colour);
    const int right = tabs.width() + 2;
    painter.fillRect(QRect(right, 0, std::max(0, width() - right), bandBottom), colour);
}

void CBaseTabCtrl::PaintByStyle(QPainter& painter, bool ownerDrawnInsides)
{
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts 2 px above the page area, at y 28, so its top line runs under the tab row.
    frame.rect = QRect(0, DisplayRect().top() - 2, width(), height() - DisplayRect().top() + 2);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    for (int i = 0; i < GetItemCount(); ++i)
    {
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = GetItemRect(i);
        // In mode 1 the style draws the tab with no text, and DrawItem then paints the insides
        // over the style's shape.
        tab.text = ownerDrawnInsides ? QString() : m_Texts[i];
        tab.state.setFlag(QStyle::State_Selected, i == m_CurSel);
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
        if (ownerDrawnInsides)
            DrawItem({&painter, i, i == m_CurSel, tab.rect});
    }
}

void CBaseTabCtrl::PaintEntirely(QPainter& painter)
{
    painter.setFont(font());
    QRect pane = rect();
    pane.setTop(DisplayRect().top() - 2);
    DrawPaneEdge({&painter, -1, false, pane});
    if (GetItemCount() == 0)
        return;
    // Unselected tabs are drawn from the last to the first, 2 px shorter at the bottom. The
    // selected tab comes last and is grown 2 px up and 2 px down, so it covers its neighbours and
    // the pane edge.
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        if (i == m_CurSel)
            continue;
        const TabDrawRecord record{&painter, i, false, GetItemRect(i).adjusted(0, 0, 0, -2)};
        DrawItem(record);
        DrawTabEdge(record);
    }
    if (m_CurSel < 0)
        return;
    const TabDrawRecord selected{&painter, m_CurSel, true, GetItemRect(m_CurSel).adjusted(0, -2, 0, 2)};
    DrawItem(selected);
    DrawTabEdge(selected);
}

void CBaseTabCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const int tab = TabAt(event->position().toPoint());
    const bool choosable = tab >= 0 && tab != kSpacerTab && tab != m_CurSel;
    setCursor(choosable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Only movement off every tab reaches the base class.
    if (tab < 0)
        QWidget::mouseMoveEvent(event);
}

void CBaseTabCtrl::mousePressEvent(QMouseEvent* event)
{
    const int tab = TabAt(event->position().toPoint());
    // Right clicks, presses off the tabs and presses on the selected tab go to the base class and
    // change nothing.
    if (event->button() != Qt::LeftButton || tab < 0 || tab == m_CurSel)
        return QWidget::mousePressEvent(event);
    SetCurSel(tab);
    // The chosen tab is now the selected one: no hand over it any more.
    setCursor(Qt::ArrowCursor);
    emit SelChanged(tab);
}
