#pragma once

#include "DataDefine.h"
#include "KTV_Data.h"
#include "MessageSink.h"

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
        g_ChangeStamp = 0;
        g_Language = 0;
        g_MsgLanguage = 0;
        InitData();
        model = std::make_unique<CKTV_Data>();
        model->LoadPresetImage(g_CurrentPreset, 0);
        model->ClearChangeStamps(0);
        g_SystemSettingsChanged.Set(0);
        g_SourceVolumesChanged.Set(0);
        SetMessageSink([this](const std::string& text) { messages.push_back(text); });
        g_ChangeStamp = 1;
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        model.reset();
        g_ChangeStamp = 0;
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
