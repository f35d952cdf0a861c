#pragma once

// What a tab control hands to its drawing operations for one part: the painter, the tab's index
// (-1 for the pane), whether it is the selected tab and the rectangle to draw in.

#include <QRect>

class QPainter;

struct TabDrawRecord
{
    QPainter* painter = nullptr;
    int item = -1;
    bool selected = false;
    QRect rect;
};
