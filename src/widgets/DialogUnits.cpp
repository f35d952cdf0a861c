#include "DialogUnits.h"

#include <cmath>

namespace DialogUnits
{
int X(int du)
{
    return static_cast<int>(std::lround(1.5 * du));
}

int Y(int du)
{
    return static_cast<int>(std::lround(1.75 * du));
}

QPoint Point(int x, int y)
{
    return {X(x), Y(y)};
}

QSize Size(int width, int height)
{
    return {X(width), Y(height)};
}

QRect Rect(int x, int y, int width, int height)
{
    return {Point(x, y), Size(width, height)};
}
} // namespace DialogUnits
