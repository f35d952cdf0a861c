#pragma once

// Where the delay window's controls stand, in dialog units of its template, and the template's
// base units. The window places its controls from these tables and its background picture draws
// the row panels, the unit captions and the car under them, so the two always agree.

#include <array>

namespace DelayLayout
{
// The template is laid out in the System font (8 x 16 pixel cells): two pixels per unit each way.
inline constexpr double kUnitsX = 2.0;
inline constexpr double kUnitsY = 2.0;

struct Place
{
    int x = 0;
    int y = 0;
};

// One channel row: its label, slider placeholder, the three unit fields one above another (ms,
// cm, inch), the first link button (the others follow every kLinkPitch units) and the clear-row
// button.
struct Row
{
    Place label;
    Place slider;
    std::array<Place, 3> fields;
    Place link;
    Place clear;
};

inline constexpr int kLabelWidth = 31;
inline constexpr int kLabelHeight = 10;
inline constexpr int kFieldWidth = 28;
inline constexpr int kFieldHeight = 9;
inline constexpr int kLinkPitch = 12;
inline constexpr int kLinkSize = 6;

// Even rows stand in the left column, odd rows in the right one.
inline constexpr std::array<Row, 6> kRows{{
    {{55, 29}, {15, 46}, {{{105, 42}, {105, 51}, {105, 60}}}, {15, 58}, {87, 58}},
    {{365, 28}, {325, 45}, {{{414, 40}, {414, 49}, {414, 58}}}, {325, 57}, {397, 57}},
    {{55, 85}, {15, 102}, {{{103, 97}, {103, 106}, {103, 115}}}, {15, 114}, {87, 114}},
    {{365, 85}, {325, 101}, {{{413, 98}, {413, 107}, {413, 116}}}, {325, 114}, {397, 114}},
    {{55, 142}, {15, 159}, {{{103, 154}, {103, 163}, {103, 172}}}, {15, 171}, {87, 171}},
    {{365, 142}, {325, 158}, {{{412, 153}, {412, 162}, {412, 171}}}, {325, 170}, {397, 170}},
}};

// The mode buttons from left to right: delay mode, clear all delays, distance mode.
inline constexpr std::array<Place, 3> kModeButtons{{{156, 15}, {209, 15}, {263, 15}}};
inline constexpr int kModeButtonWidth = 49;
inline constexpr int kModeButtonHeight = 14;
inline constexpr Place kCloseButton{455, 2};

// The car picture's icons, buttons 3100 to 3117 in id order (top-left corners).
inline constexpr std::array<Place, 18> kSpeakers{{
    {176, 81},
    {176, 101},
    {173, 122},
    {276, 80},
    {276, 100},
    {277, 121},
    {173, 150},
    {173, 168},
    {170, 189},
    {279, 149},
    {279, 170},
    {279, 191},
    {225, 54},
    {271, 47},
    {184, 50},
    {165, 219},
    {260, 219},
    {213, 219},
}};
inline constexpr int kFirstSpeakerId = 3100;
} // namespace DelayLayout
