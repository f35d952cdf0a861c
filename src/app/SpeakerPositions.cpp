/*
 * Holds the fixed tables behind the car picture. There is one row per code with its button, delay
 * field, high- and low-pass defaults and mix pattern. A list maps sixteen buttons and fields to
 * the code their position names, and a set of exclusion rules records which codes cannot coexist.
 * CodeOf and FindChannelBySpeakerType read the channels' codes from g_SystemBlock, so their
 * answers follow whatever was stored there last. MixLevels expands a pattern into the twelve input
 * levels the view passes to an output.
 */
#include "SpeakerPositions.h"

#include "DataDefine.h"

#include <algorithm>

namespace SpeakerPositions
{
namespace
{
using enum MixPattern;

// The row index is the code, and Row indexes this table directly, so the order must match codes
// 0..24. Codes that share a position share a button and field: code 4 reuses code 1's 2700/2580,
// and the position list maps 2700 only to code 1.
constexpr std::array<CodeRow, kCodes> kRows{{
    {0, 0, 20, 20000, Silent},            // Empty
    {2700, 2580, 2200, 20000, Left},      // FL-Tweeter
    {2702, 2581, 500, 1500, Left},        // FL-Midrange
    {2704, 2582, 20, 500, Left},          // FL-Woofer
    {2700, 2580, 600, 20000, Left},       // FL-M&T
    {2704, 2582, 20, 1600, Left},         // FL-M&WF
    {2704, 2582, 20, 20000, Left},        // FL-FB
    {2701, 2583, 2200, 20000, Right},     // FR-Tweeter
    {2703, 2584, 500, 1500, Right},       // FR-Midrange
    {2705, 2585, 20, 500, Right},         // FR-Woofer
    {2701, 2583, 600, 20000, Right},      // FR-M&T
    {2705, 2585, 20, 1600, Right},        // FR-M&WF
    {2705, 2585, 20, 20000, Right},       // FR-FB
    {2706, 2586, 2200, 20000, RearLeft},  // RL-Tweeter
    {2708, 2588, 20, 500, RearLeft},      // RL-M&WF
    {2708, 2588, 20, 20000, RearLeft},    // RL-FB
    {2709, 2589, 2200, 20000, RearRight}, // RR-Tweeter
    {2711, 2591, 20, 500, RearRight},     // RR-M&WF
    {2711, 2591, 20, 20000, RearRight},   // RR-FB
    {2717, 2597, 2200, 20000, Centre},    // C-Tweeter
    {2715, 2595, 20, 500, Centre},        // C-M&WF
    {2716, 2596, 20, 20000, Centre},      // C-FB
    {2712, 2592, 20, 150, Left},          // L-Subwoofer
    {2714, 2594, 20, 150, Right},         // R-Subwoofer
    {2713, 2593, 20, 150, Centre},        // Subwoofer
}};

// Each position button and delay field with the code that names its position.
constexpr std::array<std::array<int, 3>, 16> kPositions{{
    {2700, 2580, 1},
    {2702, 2581, 2},
    {2704, 2582, 3},
    {2701, 2583, 7},
    {2703, 2584, 8},
    {2705, 2585, 9},
    {2706, 2586, 13},
    {2708, 2588, 14},
    {2709, 2589, 16},
    {2711, 2591, 17},
    {2712, 2592, 22},
    {2713, 2593, 24},
    {2714, 2594, 23},
    {2715, 2595, 20},
    {2716, 2596, 21},
    {2717, 2597, 19},
}};

// When another channel holds one of the holder codes, the greyed codes are disabled in the type
// menu.
struct Exclusion
{
    std::vector<int> holders;
    std::vector<int> greyed;
};

const std::vector<Exclusion>& Exclusions()
{
    // Every code from 1 to 24 is a holder in exactly one rule, and code 0 is in none. For example,
    // holding 2 greys 4, 5, 6, 10, 11 and 12.
    static const std::vector<Exclusion> rules{
        {{1, 7}, {4, 6, 10, 12}},
        {{2, 8}, {4, 5, 6, 10, 11, 12}},
        {{3, 9}, {5, 6, 11, 12}},
        {{4, 10}, {1, 2, 5, 6, 7, 8, 11, 12}},
        {{5, 11}, {2, 3, 4, 6, 8, 9, 10, 12}},
        {{6, 12}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        {{13, 14, 16, 17}, {15, 18}},
        {{15, 18}, {13, 14, 16, 17}},
        {{19, 20}, {21}},
        {{21}, {19, 20}},
        {{22, 23}, {24}},
        {{24}, {22, 23}},
    };
    return rules;
}

bool Holds(int channel, std::initializer_list<int> codes)
{
    const int code = CodeOf(channel);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
} // namespace

std::optional<CodeRow> Row(int code)
{
    // A negative code or one of 25 and above gives no row, so callers skip the crossover and mix
    // defaults.
    if (code < 0 || code >= kCodes)
        return std::nullopt;
    return kRows[static_cast<std::size_t>(code)];
}

std::array<std::uint8_t, kMixInputs> MixLevels(MixPattern pattern)
{
    // The levels start at zero, so Silent leaves all twelve at 0. Left, for instance, sets inputs
    // 0, 4, 6, 8 and 10 to 100.
    std::array<std::uint8_t, kMixInputs> levels{};
    const auto set = [&levels](std::initializer_list<int> inputs, std::uint8_t level)
    {
        for (int input : inputs)
            levels[static_cast<std::size_t>(input)] = level;
    };
    switch (pattern)
    {
    case Silent:
        break;
    case Left:
        set({0, 4, 6, 8, 10}, 100);
        break;
    case Right:
        set({1, 5, 7, 9, 11}, 100);
        break;
    case RearLeft:
        set({2, 4, 6, 8, 10}, 100);
        break;
    case RearRight:
        set({3, 5, 7, 9, 11}, 100);
        break;
    case Centre:
        set({0, 1, 5, 6, 7, 8, 9, 10, 11}, 50);
        break;
    }
    return levels;
}

int CodeOfButton(int button)
{
    // The first entry with that button wins, and an id that is not in the list gives 0.
    for (const auto& position : kPositions)
        if (position[0] == button)
            return position[2];
    return 0;
}

int CodeOfField(int field)
{
    for (const auto& position : kPositions)
        if (position[1] == field)
            return position[2];
    return 0;
}

int CodeOf(int channel)
{
    // An out-of-range channel reads as 0, the same as Empty.
    if (channel < 0 || channel >= kOutputChannels)
        return 0;
    return g_SystemBlock[kSysSpeakerCodes + channel];
}

int FindChannelBySpeakerType(int code)
{
    const auto first = [](std::initializer_list<int> codes)
    {
        for (int channel = 0; channel < kOutputChannels; ++channel)
            if (Holds(channel, codes))
                return channel;
        return -1;
    };
    // These codes share their button with others: 1 with 4, 3 with 5 and 6, 7 with 10, 9 with 11
    // and 12, 14 with 15, and 17 with 18. A channel holding any of them counts for that position.
    switch (code)
    {
    case 1:
        return first({1, 4});
    case 3:
        return first({3, 5, 6});
    case 7:
        return first({7, 10});
    case 9:
        return first({9, 11, 12});
    case 14:
        return first({14, 15});
    case 17:
        return first({17, 18});
    default:
        break;
    }
    int found = -1;
    // The loop keeps overwriting found, so if channels 1 and 4 both hold code 2, the answer is 4.
    for (int channel = 0; channel < kOutputChannels; ++channel)
        if (CodeOf(channel) == code)
            found = channel;
    return found;
}

std::vector<int> ExcludedBy(int code)
{
    // Returns the greyed list of the rule whose holders include code. Code 0 and codes outside
    // 1..24 give an empty list.
    for (const Exclusion& rule : Exclusions())
        if (std::find(rule.holders.begin(), rule.holders.end(), code) != rule.holders.end())
            return rule.greyed;
    return {};
}
} // namespace SpeakerPositions
