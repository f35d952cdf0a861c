/*
 * Paints tabs in the program's look, steered by look flags held in one static value shared by
 * every instance. DrawItem records the tab being drawn, fills it through FillTab and draws its
 * picture and fitted text. DrawTabEdge and DrawPaneEdge add light and dark edges, and all of them
 * take their colours from TabFillColor, which reads the flags and the last drawn tab. The tooltip
 * handler refits a tab's text with the same TabText the paint uses.
 */
#include "EnTabCtrl.h"

#include "ProgramFont.h"
#include "TextFit.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

unsigned CEnTabCtrl::s_LookFlags = 0;
int CEnTabCtrl::s_DepthOverride = 0;

namespace
{

// Fills the half-open span [x1, x2) x [y1, y2), the way the edges are laid out.
void FillSpan(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (x2 > x1 && y2 > y1)
        painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

int Scaled(int channel, float f)
{
    // Truncates and caps at 255: 200 times 1.5 gives 255, and 127 times 0.9 gives 114.
    return std::min(255, static_cast<int>(static_cast<float>(channel) * f));
}

} // namespace

CEnTabCtrl::CEnTabCtrl(QWidget* parent) : CBaseTabCtrl(0, parent), m_TabFont(ProgramFont::Arial(20)) {}

void CEnTabCtrl::EnableCustomLook(bool enable, unsigned flags)
{
    // Disabling clears every flag, whatever flags are passed.
    s_LookFlags = enable ? flags : 0;
}

QColor CEnTabCtrl::Darken(const QColor& colour, float f)
{
    f = std::clamp(f, 0.0F, 1.0F);
    return QColor(Scaled(colour.red(), f), Scaled(colour.green(), f), Scaled(colour.blue(), f));
}

QColor CEnTabCtrl::Lighten(const QColor& colour, float f)
{
    f = std::max(f, 1.0F);
    return QColor(Scaled(colour.red(), f), Scaled(colour.green(), f), Scaled(colour.blue(), f));
}

int CEnTabCtrl::DisplayDepth() const
{
    // Any positive override wins; without a screen 32 bits are assumed, which allows the gradient.
    if (s_DepthOverride > 0)
        return s_DepthOverride;
    return screen() != nullptr ? screen()->depth() : 32;
}

QColor CEnTabCtrl::TabFillColor(bool selected) const
{
    const QColor face = FaceColour();
    if (selected)
    {
        if (!Has(kLighterSelection))
            return face;
        return Has(kColouredTabs) ? Lighten(QColor(0, 0, 0), 1.9F) : Lighten(face, 1.4F);
    }
    // Unselected tabs take the effective background only when custom edges are set without
    // unselected edges; otherwise they take the face at 90%, or with coloured tabs a colour chosen
    // by m_LastDrawn, the tab DrawItem last recorded.
    if (Has(kUnselectedEdges) || !Has(kCustomEdges))
    {
        if (!Has(kColouredTabs))
            return Darken(face, 0.9F);
        return m_LastDrawn == kSpacerTab ? QColor(227, 228, 238) : Darken(QColor(127, 168, 222), 0.9F);
    }
    return EffectiveBackground();
}

QColor CEnTabCtrl::TabTextColor(bool selected) const
{
    return selected ? Darken(QColor(255, 0, 0), 0.9F) : Darken(QColor(255, 255, 255), 0.9F);
}

void CEnTabCtrl::DrawItem(const TabDrawRecord& record)
{
    // Recorded first, because TabFillColor reads it while this tab is being filled.
    m_LastDrawn = record.item;
    const bool selected = record.item == GetCurSel();
    QRect tab = record.rect;
    // The selected tab's fill stops one pixel above its rectangle; the others reach two pixels
    // below it.
    tab.setBottom(selected ? tab.bottom() - 1 : tab.bottom() + 2);
    FillTab(*record.painter, tab, selected);
    DrawText(*record.painter, tab, record.item, selected);
}

void CEnTabCtrl::FillTab(QPainter& painter, const QRect& tab, bool selected) const
{
    const QColor start = TabFillColor(selected);
    // Without the gradient flag, or below 16 bits per pixel, the tab is filled flat with the start
    // colour.
    if (!Has(kGradient) || DisplayDepth() < 16)
    {
        painter.fillRect(tab, start);
        return;
    }
    const bool ownBase = Has(kColouredTabs) && GetBkgndColor().isValid();
    const QColor end = selected ? FaceColour() : Darken(ownBase ? GetBkgndColor() : FaceColour(), 0.7F);
    const int height = tab.height();
    // Bands two pixels tall blend from start to end: with height 20 and red going from 200 to 100,
    // the band at y 10 gets 200 + 10 * -100 / 20 = 150. An odd height ends in a one-pixel band.
    for (int y = 0; y < height; y += 2)
    {
        auto channel = [&](int from, int to) { return from + y * (to - from) / height; };
        const QColor band(channel(start.red(), end.red()), channel(start.green(), end.green()),
                          channel(start.blue(), end.blue()));
        painter.fillRect(QRect(tab.left(), tab.top() + y, tab.width(), std::min(2, height - y)), band);
    }
}

// A tab with a picture gives it the start of its text room; the text is fitted into what is left.
FittedText CEnTabCtrl::TabText(QRect tab, int item, bool selected) const
{
    // Insets three pixels at the sides and at the top, four for the selected tab, matching where
    // DrawText puts the picture; only the first 99 characters are fitted.
    tab.adjust(3, selected ? 4 : 3, -3, 0);
    if (!GetImageList().isEmpty() && GetItemImage(item) >= 0)
        tab.setLeft(tab.left() + kImageRoom);
    return TextFit::Fit(GetItemText(item).left(99), m_TabFont, tab,
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine);
}

void CEnTabCtrl::DrawText(QPainter& painter, const QRect& tab, int item, bool selected) const
{
    // An index beyond the list draws nothing but still keeps the room.
    const int image = GetItemImage(item);
    if (!GetImageList().isEmpty() && image >= 0 && image < GetImageList().size())
        painter.drawImage(tab.topLeft() + QPoint(3, selected ? 4 : 3), GetImageList().at(image));
    painter.setPen(TabTextColor(selected));
    TextFit::Draw(painter, TabText(tab, item, selected));
}

bool CEnTabCtrl::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CBaseTabCtrl::event(event);
    // Only a tab drawn cut offers its whole text.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int item = TabAt(help->pos());
    // A point on no tab passes an empty text, and the event is reported handled in every case, so
    // the base class never shows its own tooltip.
    TextFit::ShowWholeTextAt(
        *help, item >= 0 ? TabText(GetItemRect(item), item, item == GetCurSel()) : FittedText{}, this);
    return true;
}

void CEnTabCtrl::DrawTabEdge(const TabDrawRecord& record)
{
    QPainter& painter = *record.painter;
    const QColor fill = TabFillColor(record.selected);
    const QColor light = Lighten(fill, 1.5F);
    const QColor dark = Darken(fill, 0.75F);
    const int l = record.rect.left();
    const int t = record.rect.top();
    const int r = record.rect.left() + record.rect.width();
    const int b = record.rect.top() + record.rect.height();
    // Without unselected edges, an unselected tab gets only a dark strip six pixels wide to its
    // left and one pixel at its right edge.
    if (!record.selected && !Has(kUnselectedEdges))
    {
        FillSpan(painter, l - 6, t, l, b, dark);
        FillSpan(painter, r - 1, t, r, b, dark);
        return;
    }
    // Side edges end one pixel above b for the selected tab and one pixel below b for the others.
    const int sideBottom = record.selected ? b - 1 : b + 1;
    switch (record.item)
    {
    case kSpacerTab:
        return;
    case 0:
    case 4:
        // Tabs 0 and 4 are edged all dark: four pixels on the left, one on top and three on the
        // right.
        FillSpan(painter, l, t, l + 4, sideBottom, dark);
        FillSpan(painter, l, t, r, t + 1, dark);
        FillSpan(painter, r - 3, t, r, sideBottom, dark);
        return;
    case 9:
        FillSpan(painter, l, t, l + 3, sideBottom, light);
        FillSpan(painter, l, t, r, t + 1, light);
        return;
    default:
        FillSpan(painter, l, t, l + 4, sideBottom, light);
        FillSpan(painter, l, t, r, t + 1, light);
        FillSpan(painter, r - 4, t, r, sideBottom, dark);
    }
}

void CEnTabCtrl::DrawPaneEdge(const TabDrawRecord& record)
{
    QPainter& painter = *record.painter;
    const QColor fill = TabFillColor(false);
    const QRect& pane = record.rect;
    painter.fillRect(QRect(pane.left(), pane.top(), pane.width(), 1), Lighten(fill, 1.5F));
    painter.fillRect(QRect(pane.left(), pane.top(), 1, pane.height()), Lighten(fill, 1.5F));
    // QRect's bottom() and right() are the last pixels inside, so these lines lie on the pane's
    // own border.
    painter.fillRect(QRect(pane.left(), pane.bottom(), pane.width(), 1), Darken(fill, 0.75F));
    painter.fillRect(QRect(pane.right(), pane.top(), 1, pane.height()), Darken(fill, 0.75F));
}
