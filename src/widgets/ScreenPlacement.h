#pragma once

// Where the program puts every window it places itself (the delay and mix windows, the drop-down
// lists, the link and quick-select popups, menus, message boxes, the transfer popup, tooltips):
// wholly on the available area of the screen it opens on. The place a window asks for is kept
// whenever it lies there; otherwise the window moves the least way onto the area. A window larger
// than the area starts at the area's left or top edge, so its title and first controls show.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class ScreenPlacement
{
public:
    // wanted moved the least way to lie wholly inside area; an empty area (no screen) leaves it.
    static QRect Inside(const QRect& wanted, const QRect& area);
    // A window of size centred over owner, kept inside area.
    static QRect CentredOver(const QRect& owner, const QSize& size, const QRect& area);
    // A window of size that opens gap pixels below anchor at its left edge (the popup of a button;
    // a menu or a tooltip takes a point for its anchor, a rectangle of size 0 x 0 there); where it
    // would run past the area's bottom it opens as far above the anchor instead; then it is kept
    // inside area.
    static QRect BelowOrAbove(const QRect& anchor, int gap, const QSize& size, const QRect& area);

    // The available area of the screen a window opened at point lands on: the screen under the
    // point, else the screen of opener's window, else the primary screen; empty when there is no
    // screen at all.
    static QRect AvailableAreaAt(const QPoint& point, const QWidget* opener);
    // The same for a window opened by opener: the screen under its centre comes first.
    static QRect AvailableArea(const QWidget* opener);
    // wanted kept inside AvailableArea(opener).
    static QRect OnScreenOf(const QRect& wanted, const QWidget* opener);
};
