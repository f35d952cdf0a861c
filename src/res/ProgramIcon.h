#pragma once

// The program's icon in the look of its art: a graphite tile with the response graph's grid, a
// blue-accent equaliser curve over it and the six channel colours along the bottom. Drawn in code
// at any size, the same pixels for the same size; the window uses it, and the build renders it to
// the PNG the desktop entry names.

#include <QIcon>
#include <QImage>

class ProgramIcon
{
public:
    static QImage Render(int size);
    // The icon of size pixels, drawn only when something first asks for its picture (a window
    // system may never ask for the application's icon), at the size asked for.
    static QIcon Icon(int size);
};
