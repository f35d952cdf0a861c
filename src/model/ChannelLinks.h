#pragma once

// Who follows whom among the six output channels. Two link sets join them:
// - the model's link groups (g_LinkGroups): channels with equal numbers form a group. The channel
//   setters, the group mute, the equaliser reset, the band bypass and most of the output editor's
//   crossover copies (CrossoverCopyLink) go through them;
// - the view link groups (g_ViewLinkGroup, g_ViewLinkMode), chosen on the main view. The output
//   level follows in every mode; crossover and equaliser edits reach only the members whose own
//   mode couples them.
// The output editor's crossover copies leave CH6 out, as the source and as a target.
//
// Every answer lists channels in ascending order; a channel outside 0..5 has no links.

#include "DataDefine.h"

#include <cstdint>
#include <vector>

// The "no group" value of g_ViewLinkGroup, and the "no mode" value of g_ViewLinkMode.
inline constexpr std::uint8_t kNoViewLink = 255;

// What a channel's view link couples.
enum ViewLinkMode : std::uint8_t
{
    kLinkCrossoverAndEq = 0,
    kLinkOutputLevel = 1,
    kLinkOnly = 2,
};

// The channel that is never the source or a target of the output editor's crossover copies.
inline constexpr int kCrossoverCopyExcluded = 5;

// Per output channel: its view link group 1..6, and what its link couples.
extern std::uint8_t g_ViewLinkGroup[kOutputChannels];
extern std::uint8_t g_ViewLinkMode[kOutputChannels];

// The channels of channel's model link group, channel itself included.
std::vector<int> LinkGroupOf(int channel);
// The other channels of channel's model link group.
std::vector<int> GroupLinkedTo(int channel);
// Whether another channel shares channel's model link group (the link flag of its frames).
bool IsChannelLinked(int channel);

// The channels of view link group group; none for kNoViewLink.
std::vector<int> ViewGroupMembers(int group);
// The other channels of channel's view link group, whatever their modes.
std::vector<int> ViewLinkedTo(int channel);
// Those of them whose own mode couples the crossover and the equaliser.
std::vector<int> CoupledTo(int channel);
// Takes channel out of its view link group; DropAllViewLinks takes every channel out.
void DropViewLink(int channel);
void DropAllViewLinks();
// Puts every channel in a model link group of its own, numbered as the channel: none is linked.
void DropAllLinkGroups();

// The crossover values the output editor edits on the current channel and copies to its links.
enum class CrossoverValue : std::uint8_t
{
    kHighPassFamily,
    kHighPassSlope,
    kHighPassFrequency,
    kLowPassFamily,
    kLowPassSlope,
    kLowPassFrequency,
};

// The link set a copy goes through: the model link group (GroupLinkedTo) or the view-linked
// channels whose mode couples the crossover (CoupledTo).
enum class CopyLink : std::uint8_t
{
    kModelGroup,
    kCoupledView,
};

// Which link set carries each of the output editor's crossover copies. The split is deliberate
// and kept, uneven as it looks: evening it out would change which channels an edit in the editor
// reaches. The low-pass slope and frequency travel with the editor's band edits to the coupled
// view-linked channels; the high-pass family, slope and frequency and the low-pass family stay
// inside the model link group, as the band bypass does. The main view's crossover block is where
// a whole crossover follows the view links. No window regroups the model link groups, so in the
// running program only the low-pass slope and frequency reach other channels from the editor.
constexpr CopyLink CrossoverCopyLink(CrossoverValue value)
{
    switch (value)
    {
    case CrossoverValue::kHighPassFamily:
    case CrossoverValue::kHighPassSlope:
    case CrossoverValue::kHighPassFrequency:
    case CrossoverValue::kLowPassFamily:
        return CopyLink::kModelGroup;
    case CrossoverValue::kLowPassSlope:
    case CrossoverValue::kLowPassFrequency:
        return CopyLink::kCoupledView;
    }
    return CopyLink::kModelGroup;
}

// The targets of the output editor's copy of value from channel: the channels of its
// CrossoverCopyLink without kCrossoverCopyExcluded, and none when channel is kCrossoverCopyExcluded.
std::vector<int> CrossoverCopyTargets(CrossoverValue value, int channel);
