#pragma once

// Windows laid out on a dialog template give their places in dialog units of the template's font
// (Arial 8). Every template-based window converts them here, once: x px = round(1.5 x DU),
// y px = round(1.75 x DU), widths like x and heights like y. Sizes given in pixels (a picture's
// size) are never converted.
//
// A template in another font has other base units: a dialog unit is a quarter of the font's
// average character width and an eighth of its height. Those templates pass their own BaseUnits;
// the rounding is the same.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace DialogUnits
{
// Pixels per dialog unit across and down.
struct BaseUnits
{
    double x = 1.5;
    double y = 1.75;
};
inline constexpr BaseUnits kArial8{1.5, 1.75};
// A template in Arial 10 (7 x 16 pixel cells).
inline constexpr BaseUnits kArial10{1.75, 2.0};

int X(int du);
int Y(int du);
QPoint Point(int x, int y);
QSize Size(int width, int height);
// The rectangle of a control placed at (x, y) with the given size, all in dialog units.
QRect Rect(int x, int y, int width, int height);

// The same for a template with base units of its own.
int X(int du, const BaseUnits& units);
int Y(int du, const BaseUnits& units);
QPoint Point(int x, int y, const BaseUnits& units);
QSize Size(int width, int height, const BaseUnits& units);
QRect Rect(int x, int y, int width, int height, const BaseUnits& units);
} // namespace DialogUnits
