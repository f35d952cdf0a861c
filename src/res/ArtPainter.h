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
#include <QRectF>
#include <QString>

#include <vector>

class ArtPainter
{
public:
    static QImage Render(const ArtEntry& entry, bool chinese);

    // One item of a LabelledPanel's lettering, in pixels of the picture. A window whose controls
    // stand on such a picture can read its frames here.
    struct PanelItem
    {
        enum Kind
        {
            Centred,
            Left,
            Right,
            Frame, // a framed group; the text is its caption on the top edge
        };
        // A frame's caption box reaches this far above and below its top edge.
        static constexpr double kCaptionHalfHeight = 7.0;

        Kind kind = Centred;
        QRectF place;
        QString text;

        // Inside the frame, clear of its edge and its caption: where the group's controls stand.
        QRectF Interior() const { return place.adjusted(1, 1 + kCaptionHalfHeight, -1, -1); }
    };
    // The items of a LabelledPanel in their order; none for a picture of any other kind.
    static std::vector<PanelItem> PanelItems(const ArtEntry& entry, bool chinese);
};
