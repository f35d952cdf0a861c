#pragma once

// Where the mix-matrix window's cells stand, in dialog units of its template, and the template's
// base units. The window places its controls from these tables and its background picture draws
// the grid, the channel headings and the input names under them, so the two always agree.

#include <array>
#include <cstddef>

namespace MixLayout
{
// The template is laid out in Arial 7 (5 x 11 pixel cells).
inline constexpr double kUnitsX = 1.25;
inline constexpr double kUnitsY = 1.375;

inline constexpr int kOutputs = 6;
inline constexpr int kInputs = 12;
// Outputs are columns, inputs rows.
inline constexpr std::array<int, kOutputs> kSliderX{79, 158, 237, 312, 391, 467};
inline constexpr std::array<int, kOutputs> kFieldX{131, 211, 289, 364, 441, 519};
// CH1's field of input 0 stands one unit to the right of the column.
inline constexpr int kFirstFieldX = 132;
inline constexpr std::array<int, kInputs> kSliderY{51, 73, 94, 115, 135, 157, 178, 197, 217, 239, 259, 280};
inline constexpr std::array<int, kInputs> kFieldY{51, 73, 95, 115, 135, 158, 178, 199, 219, 241, 260, 279};
inline constexpr int kSliderWidth = 18;
inline constexpr int kSliderHeight = 14;
inline constexpr int kFieldWidth = 19;
inline constexpr int kFieldHeight = 12;
// Inputs 0 to 7 form a channel's low mix group, 8 to 11 its high one.
inline constexpr int kFirstHighInput = 8;

inline constexpr int kCloseX = 520;
inline constexpr int kCloseY = 4;

inline constexpr int FieldX(int output, int input)
{
    return output == 0 && input == 0 ? kFirstFieldX : kFieldX[static_cast<std::size_t>(output)];
}
} // namespace MixLayout
