#pragma once

// The program's icon in the look of its art: a graphite tile with the response graph's grid, a
// blue-accent equaliser curve over it and the six channel colours along the bottom. Drawn in code
// at any size, the same pixels for the same size; the window uses it, and the build renders it to
// the PNG the desktop entry names.

#include <QImage>

class ProgramIcon
{
public:
    static QImage Render(int size);
};
