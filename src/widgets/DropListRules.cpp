/*
 * Computes where the drop-down popup goes and how wheel events step its selection. PopupRect
 * starts from the placement below the button and moves it above only when that placement would
 * pass the work area's bottom.
 */
#include "DropListRules.h"

#include "ScreenPlacement.h"

#include <algorithm>

namespace
{

// Rows times rowHeight while that is under maxHeight, else maxHeight: 5 rows of 16 give 80, while
// 20 rows, or none at all, give maxHeight.
int PopupHeight(int entryCount, int rowHeight, int maxHeight)
{
    if (entryCount > 0 && entryCount * rowHeight < maxHeight)
        return entryCount * rowHeight;
    return maxHeight;
}

} // namespace

QRect DropListRules::PopupRectBelow(const QRect& button, int popupWidth, int entryCount, int rowHeight,
                                    int maxHeight)
{
    const int height = PopupHeight(entryCount, rowHeight, maxHeight);
    // QRect's bottom() is the last row inside; the popup spans [bottom, bottom + height] in the
    // exclusive edges that the placement is written in.
    const int buttonBottom = button.y() + button.height();
    return QRect(button.x(), buttonBottom - 1, popupWidth, height + 1);
}

QRect DropListRules::PopupRect(const QRect& button, int popupWidth, int entryCount, int rowHeight,
                               int maxHeight, const QRect& workArea)
{
    const QRect popup = PopupRectBelow(button, popupWidth, entryCount, rowHeight, maxHeight);
    const int workBottom = workArea.y() + workArea.height();
    if (workArea.isEmpty() || popup.y() + popup.height() <= workBottom)
        return ScreenPlacement::Inside(popup, workArea);
    const int height = PopupHeight(entryCount, rowHeight, maxHeight);
    return ScreenPlacement::Inside(QRect(button.x(), button.y() - height, popupWidth, height), workArea);
}

DropListRules::WheelResult DropListRules::Wheel(int accumulator, int delta, int count, int current)
{
    if (count <= 0)
        return {0, std::nullopt};
    // One event counts for one notch at most: deltas of 60 then 60 step up on the second, -360
    // still steps down only one entry, and any step restarts the accumulator at 0.
    const int sum = std::clamp(accumulator + delta, -kWheelNotch, kWheelNotch);
    if (sum == -kWheelNotch)
        return {0, std::min(current + 1, count - 1)};
    if (sum == kWheelNotch)
        return {0, std::max(current - 1, 0)};
    return {sum, std::nullopt};
}
