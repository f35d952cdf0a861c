#pragma once

// What the drop-down list keeps beside the text of one entry: whether it heads a group (drawn bold
// with a rule, never picked) and its colours at rest and on the selection bar.

#include <QColor>

struct DropListItem
{
    bool heading = false;
    QColor textColour{255, 255, 255};
    QColor selectedTextColour{255, 255, 255};
};
