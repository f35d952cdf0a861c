/*
 * Converts dialog units into pixels by multiplying by the base units and rounding with
 * std::lround; the overloads without units use Arial 8.
 */
#include "DialogUnits.h"

#include <cmath>

namespace DialogUnits
{
int X(int du)
{
    return X(du, kArial8);
}

int Y(int du)
{
    return Y(du, kArial8);
}

QPoint Point(int x, int y)
{
    return Point(x, y, kArial8);
}

QSize Size(int width, int height)
{
    return Size(width, height, kArial8);
}

QRect Rect(int x, int y, int width, int height)
{
    return Rect(x, y, width, height, kArial8);
}

int X(int du, const BaseUnits& units)
{
    // lround rounds halves away from zero: X(3) is 4.5, giving 5.
    return static_cast<int>(std::lround(units.x * du));
}

int Y(int du, const BaseUnits& units)
{
    return static_cast<int>(std::lround(units.y * du));
}

QPoint Point(int x, int y, const BaseUnits& units)
{
    return {X(x, units), Y(y, units)};
}

QSize Size(int width, int height, const BaseUnits& units)
{
    return {X(width, units), Y(height, units)};
}

QRect Rect(int x, int y, int width, int height, const BaseUnits& units)
{
    // For example, Rect(10, 20, 40, 14) in Arial 8 sits at (15, 35) with size 60 x 25, where 24.5
    // rounds up to 25.
    return {Point(x, y, units), Size(width, height, units)};
}
} // namespace DialogUnits
