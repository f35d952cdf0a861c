#pragma once

#include "KTV_OutData.h"

#include <array>
#include <memory>

// Creates, names and owns the six output channels.
class CKTV_OutRoute
{
public:
    CKTV_OutRoute();

    CKTV_OutData* GetChannel(int i) const;
    void LoadChannelRecord(const OutputRecord& record, int i);
    void StampAll(int v);

private:
    void CreateChannels();

    std::array<std::unique_ptr<CKTV_OutData>, kOutputChannels> m_Channels;
};
