#pragma once

// Draws one picture of the art table, at its exact size, in the look of the whole program: calm
// graphite surfaces, one blue accent for on and checked looks, warning red for muted and closing.
// The same row and language always give the same pixels.
//
// A LabelledPanel's lettering is a '|'-separated list of items, each "x,y,w,h:text" in pixels of
// the picture: the text centred in that rectangle, or left-aligned when the item starts with '<',
// right-aligned with '>'; an item starting with '#' is a framed group with the text as its caption
// on the frame's top edge.

#include "ArtEntry.h"

#include <QImage>

class ArtPainter
{
public:
    static QImage Render(const ArtEntry& entry, bool chinese);
};
