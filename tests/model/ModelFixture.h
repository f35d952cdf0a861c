#pragma once

#include "DataDefine.h"
#include "KTV_Data.h"
#include "MessageSink.h"
#include "ModelState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh image, a model loaded from it as at start-up, and a device that is ready (stamp 1)
// unless the test says otherwise. Messages of the model are recorded.
class ModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetModelState();
        model = std::make_unique<CKTV_Data>();
        model->LoadPresetImage(g_CurrentPreset, 0);
        model->ClearChangeStamps(0);
        SetMessageSink([this](const std::string& text) { messages.push_back(text); });
        g_ChangeStamp = 1;
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        model.reset();
        ResetModelState();
    }

    CKTV_OutData& Out(int i) { return *model->GetOutData(i); }
    OutputRecord& Rec(int i) { return g_CurrentPreset.outputs[i]; }

    static std::vector<std::uint8_t> Slot(const OutputRecord& record, int slot)
    {
        const std::uint8_t* p = SlotBytes(record, slot);
        return std::vector<std::uint8_t>(p, p + kSlotSize);
    }

    std::unique_ptr<CKTV_Data> model;
    std::vector<std::string> messages;
};
