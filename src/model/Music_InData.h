#pragma once

#include "KTV_InData.h"

// The music input. Its name is read as text, cut at the first zero byte and trimmed.
class CMusic_InData : public CKTV_InData
{
public:
    CMusic_InData();

private:
    void LoadName(const std::uint8_t* field) override;
};
