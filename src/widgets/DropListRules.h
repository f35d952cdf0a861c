#pragma once

// The arithmetic of the drop-down list button, kept apart from the widgets so that the placement
// of the popup and the wheel stepping can be checked row by row.

#include <QRect>

#include <optional>

class DropListRules
{
public:
    static constexpr int kWheelNotch = 120;

    // Where the popup goes for a button whose client area is button (screen coordinates): below
    // it, overlapping its bottom edge by one pixel, as tall as its rows up to maxHeight; above it
    // when it would reach below the work area. Wherever it goes it is kept wholly inside the work
    // area (ScreenPlacement), sideways and at the top too.
    static QRect PopupRect(const QRect& button, int popupWidth, int entryCount, int rowHeight, int maxHeight,
                           const QRect& workArea);
    // The placement below the button, before the work area is looked at.
    static QRect PopupRectBelow(const QRect& button, int popupWidth, int entryCount, int rowHeight,
                                int maxHeight);

    struct WheelResult
    {
        int accumulator = 0;
        // The entry to show, when the wheel took a step (it may equal the current one at an end).
        std::optional<int> step;
    };
    // One wheel event of delta on a list of count entries whose selection is current (-1: none).
    // A whole notch towards the user steps down the list, away from the user up it; an empty list
    // takes no step and keeps nothing.
    static WheelResult Wheel(int accumulator, int delta, int count, int current);
};
