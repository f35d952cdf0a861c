#pragma once

// Windows laid out on a dialog template give their places in dialog units of the template's font
// (Arial 8). Every template-based window converts them here, once: x px = round(1.5 x DU),
// y px = round(1.75 x DU), widths like x and heights like y. Sizes given in pixels (a picture's
// size) are never converted.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace DialogUnits
{
int X(int du);
int Y(int du);
QPoint Point(int x, int y);
QSize Size(int width, int height);
// The rectangle of a control placed at (x, y) with the given size, all in dialog units.
QRect Rect(int x, int y, int width, int height);
} // namespace DialogUnits
