/*
 * Answers the link questions by scanning the six output channels in ascending order. Model groups
 * compare g_LinkGroups numbers, and view groups compare g_ViewLinkGroup. CoupledTo then filters
 * view links by each member's own mode. The view tables start with every channel unlinked.
 */
#include "ChannelLinks.h"

std::uint8_t g_ViewLinkGroup[kOutputChannels] = {kNoViewLink, kNoViewLink, kNoViewLink,
                                                 kNoViewLink, kNoViewLink, kNoViewLink};
std::uint8_t g_ViewLinkMode[kOutputChannels] = {kNoViewLink, kNoViewLink, kNoViewLink,
                                                kNoViewLink, kNoViewLink, kNoViewLink};

namespace
{
bool IsOutputChannel(int channel)
{
    return channel >= 0 && channel < kOutputChannels;
}

// Keep is tried on channels 0..5 in turn, so every result is ascending.
template <typename Keep> std::vector<int> ChannelsWhere(Keep keep)
{
    std::vector<int> channels;
    for (int j = 0; j < kOutputChannels; ++j)
        if (keep(j))
            channels.push_back(j);
    return channels;
}

// With channel 2 and targets {1,5}, this gives {1}. Channel 5 gives none.
std::vector<int> WithoutExcluded(int channel, std::vector<int> targets)
{
    if (channel == kCrossoverCopyExcluded)
        return {};
    std::erase(targets, kCrossoverCopyExcluded);
    return targets;
}
} // namespace

std::vector<int> LinkGroupOf(int channel)
{
    if (!IsOutputChannel(channel))
        return {};
    // A channel matches itself. With g_LinkGroups {0,0,2,3,4,5}, LinkGroupOf(1) is {0,1}.
    return ChannelsWhere([channel](int j) { return g_LinkGroups[j] == g_LinkGroups[channel]; });
}

std::vector<int> GroupLinkedTo(int channel)
{
    std::vector<int> linked = LinkGroupOf(channel);
    std::erase(linked, channel);
    return linked;
}

bool IsChannelLinked(int channel)
{
    return !GroupLinkedTo(channel).empty();
}

std::vector<int> ViewGroupMembers(int group)
{
    // Without this, kNoViewLink would join all unlinked channels into one group.
    if (group == kNoViewLink)
        return {};
    return ChannelsWhere([group](int j) { return g_ViewLinkGroup[j] == group; });
}

std::vector<int> ViewLinkedTo(int channel)
{
    if (!IsOutputChannel(channel))
        return {};
    // An unlinked channel looks up kNoViewLink here and so gets none.
    std::vector<int> linked = ViewGroupMembers(g_ViewLinkGroup[channel]);
    std::erase(linked, channel);
    return linked;
}

std::vector<int> CoupledTo(int channel)
{
    std::vector<int> linked = ViewLinkedTo(channel);
    // Each member's own mode decides, not channel's.
    std::erase_if(linked, [](int j) { return g_ViewLinkMode[j] != kLinkCrossoverAndEq; });
    return linked;
}

void DropViewLink(int channel)
{
    if (!IsOutputChannel(channel))
        return;
    g_ViewLinkGroup[channel] = kNoViewLink;
    g_ViewLinkMode[channel] = kNoViewLink;
}

void DropAllViewLinks()
{
    for (int j = 0; j < kOutputChannels; ++j)
        DropViewLink(j);
}

void DropAllLinkGroups()
{
    for (int j = 0; j < kOutputChannels; ++j)
        g_LinkGroups[j] = j;
}

std::vector<int> CrossoverCopyTargets(CrossoverValue value, int channel)
{
    const bool viaView = CrossoverCopyLink(value) == CopyLink::kCoupledView;
    return WithoutExcluded(channel, viaView ? CoupledTo(channel) : GroupLinkedTo(channel));
}
