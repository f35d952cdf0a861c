#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{
// The start of a span of extent that lies within [start, start + length): the wanted start where
// it fits, the nearer end otherwise, the area's start when the span is the longer.
int KeptWithin(int wanted, int extent, int start, int length)
{
    const int last = start + length - extent;
    if (wanted > last)
        wanted = last;
    return wanted < start ? start : wanted;
}

// The screen's available area; the primary screen's without one, empty without any screen.
QRect AreaOf(const QScreen* screen)
{
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}
} // namespace

QRect ScreenPlacement::Inside(const QRect& wanted, const QRect& area)
{
    if (area.isEmpty())
        return wanted;
    return {QPoint(KeptWithin(wanted.x(), wanted.width(), area.x(), area.width()),
                   KeptWithin(wanted.y(), wanted.height(), area.y(), area.height())),
            wanted.size()};
}

QRect ScreenPlacement::CentredOver(const QRect& owner, const QSize& size, const QRect& area)
{
    const QPoint corner(owner.x() + (owner.width() - size.width()) / 2,
                        owner.y() + (owner.height() - size.height()) / 2);
    return Inside(QRect(corner, size), area);
}

QRect ScreenPlacement::BelowOrAbove(const QRect& anchor, int gap, const QSize& size, const QRect& area)
{
    QRect wanted(QPoint(anchor.x(), anchor.y() + anchor.height() + gap), size);
    if (!area.isEmpty() && wanted.y() + wanted.height() > area.y() + area.height())
        wanted.moveTop(anchor.y() - gap - size.height());
    return Inside(wanted, area);
}

QRect ScreenPlacement::AvailableAreaAt(const QPoint& point, const QWidget* opener)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr && opener != nullptr)
        screen = opener->screen();
    return AreaOf(screen);
}

QRect ScreenPlacement::AvailableArea(const QWidget* opener)
{
    if (opener == nullptr)
        return AreaOf(nullptr);
    return AvailableAreaAt(opener->mapToGlobal(opener->rect().center()), opener);
}

QRect ScreenPlacement::OnScreenOf(const QRect& wanted, const QWidget* opener)
{
    return Inside(wanted, AvailableArea(opener));
}
