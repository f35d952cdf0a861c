#pragma once

// Draws one picture of the art table, at its exact size, in the look of the whole program: calm
// graphite surfaces, one blue accent for on and checked looks, warning red for muted and closing.
// The same row and language always give the same pixels.

#include "ArtEntry.h"

#include <QImage>

class ArtPainter
{
public:
    static QImage Render(const ArtEntry& entry, bool chinese);
};
