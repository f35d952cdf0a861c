/*
 * Checks the rectangle arithmetic of ScreenPlacement against one fixed screen area; no widgets are
 * shown. Each test walks a table of named cases and passes each one through Inside, CentredOver or
 * BelowOrAbove with kArea. It compares the result with the expected rectangle as text, so a
 * failure prints both rectangles and the name of the case.
 */
#include "ScreenPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The screen of the cases: 1024 x 600 beside another at its left, so its area starts at 1280.
const QRect kArea(1280, 0, 1024, 600);

// Writes a rectangle as "x,y wxh", so a failed comparison shows the coordinates and not an opaque
// QRect.
std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

struct InsideCase
{
    const char* name;
    QRect wanted;
    QRect expected;
};

// kArea covers x 1280 to 2303 and y 0 to 599. In "over the right edge by one", 2005 + 300 ends at
// 2304, one past the area, so the rectangle moves to 2304 - 300 = 2004. When the rectangle is
// larger than the area, only its left or top edge is held to the area.
const InsideCase kInside[] = {
    {"lying inside, kept", QRect(1400, 100, 300, 200), QRect(1400, 100, 300, 200)},
    {"touching every edge, kept", QRect(1280, 0, 1024, 600), QRect(1280, 0, 1024, 600)},
    {"over the left edge", QRect(1200, 100, 300, 200), QRect(1280, 100, 300, 200)},
    {"over the right edge by one", QRect(2005, 100, 300, 200), QRect(2004, 100, 300, 200)},
    {"over the top edge", QRect(1400, -30, 300, 200), QRect(1400, 0, 300, 200)},
    {"over the bottom edge", QRect(1400, 500, 300, 200), QRect(1400, 400, 300, 200)},
    {"over two edges at once", QRect(2200, 550, 300, 200), QRect(2004, 400, 300, 200)},
    {"on no screen at all", QRect(-5000, 9000, 300, 200), QRect(1280, 400, 300, 200)},
    {"wider than the area: its left edge", QRect(1100, 100, 1284, 200), QRect(1280, 100, 1284, 200)},
    {"taller than the area: its top edge", QRect(1400, 50, 300, 669), QRect(1400, 0, 300, 669)},
};

TEST(ScreenPlacementTest, InsideMovesTheLeastWayOntoTheArea)
{
    for (const InsideCase& c : kInside)
        EXPECT_EQ(Text(ScreenPlacement::Inside(c.wanted, kArea)), Text(c.expected)) << c.name;
}

// An empty area gives nothing to clamp against, so the wanted rectangle comes back unchanged, even
// at a negative x.
TEST(ScreenPlacementTest, NoAreaLeavesThePlace)
{
    EXPECT_EQ(Text(ScreenPlacement::Inside(QRect(-80, 40, 938, 512), QRect())),
              Text(QRect(-80, 40, 938, 512)));
}

struct CentredCase
{
    const char* name;
    QRect owner;
    QSize size;
    QRect expected;
};

// Centring halves the size difference with integer division. For the odd owner, (601 - 200) / 2 =
// 200 and (401 - 100) / 2 = 150, which gives 1580,250 again. The larger owner gives 1280 + 596 / 2
// = 1578 and 217 / 2 = 108, which already fits. The right-edge owner's 2050 is pulled back to 2304
// - 500 = 1804.
const CentredCase kCentred[] = {
    {"over an owner on the screen", QRect(1380, 100, 600, 400), QSize(200, 100), QRect(1580, 250, 200, 100)},
    {"odd differences round towards the owner's corner", QRect(1380, 100, 601, 401), QSize(200, 100),
     QRect(1580, 250, 200, 100)},
    {"the owner over the right edge", QRect(2000, 100, 600, 400), QSize(500, 100),
     QRect(1804, 250, 500, 100)},
    {"the owner larger than the screen", QRect(1280, 0, 1284, 669), QSize(688, 452),
     QRect(1578, 108, 688, 452)},
};

TEST(ScreenPlacementTest, CentredOverTheOwnerAndKeptInside)
{
    for (const CentredCase& c : kCentred)
        EXPECT_EQ(Text(ScreenPlacement::CentredOver(c.owner, c.size, kArea)), Text(c.expected)) << c.name;
}

struct AnchoredCase
{
    const char* name;
    QRect anchor;
    int gap;
    QSize size;
    QRect expected;
};

// Below means starting at the anchor's bottom plus the gap. At 300 + 20 the 280-high menu ends
// exactly at 600 and stays below; one row lower it flips above, to 301 - 280 = 21. Above with a
// gap is 500 - 2 - 148 = 350. A tall anchor fits neither way, so the menu goes above to -69 and is
// moved down to 0. Near the right edge it is moved to 2304 - 154 = 2150.
const AnchoredCase kAnchored[] = {
    {"below the button", QRect(1400, 100, 60, 20), 0, QSize(57, 169), QRect(1400, 120, 57, 169)},
    {"below with a gap", QRect(1400, 100, 60, 20), 2, QSize(258, 148), QRect(1400, 122, 258, 148)},
    {"ending on the last row, still below", QRect(1400, 300, 60, 20), 0, QSize(57, 280),
     QRect(1400, 320, 57, 280)},
    {"one row past it, above", QRect(1400, 301, 60, 20), 0, QSize(57, 280), QRect(1400, 21, 57, 280)},
    {"above with the gap", QRect(1400, 500, 60, 20), 2, QSize(258, 148), QRect(1400, 350, 258, 148)},
    {"above but over the top: down to it", QRect(1400, 100, 60, 450), 0, QSize(57, 169),
     QRect(1400, 0, 57, 169)},
    {"a button off the left edge", QRect(1200, 100, 60, 20), 0, QSize(57, 169), QRect(1280, 120, 57, 169)},
    {"a point: the menu below it", QRect(1500, 40, 0, 0), 0, QSize(154, 88), QRect(1500, 40, 154, 88)},
    {"a point near the bottom: the menu above it", QRect(1500, 560, 0, 0), 0, QSize(154, 88),
     QRect(1500, 472, 154, 88)},
    {"a point near the right edge: the menu moved left", QRect(2250, 40, 0, 0), 0, QSize(154, 88),
     QRect(2150, 40, 154, 88)},
};

TEST(ScreenPlacementTest, BelowOrAboveTheAnchor)
{
    for (const AnchoredCase& c : kAnchored)
        EXPECT_EQ(Text(ScreenPlacement::BelowOrAbove(c.anchor, c.gap, c.size, kArea)), Text(c.expected))
            << c.name;
}
} // namespace
