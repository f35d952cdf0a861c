#pragma once

#include "KTV_InData.h"

// The microphone input. It keeps its name as the record's eight bytes and also the two bytes of
// its basic slot that the music input ignores (grade and byte 2).
class CMIC_InData : public CKTV_InData
{
public:
    CMIC_InData();

    void SetName(const std::string& name) override;
    int GetGrade() const { return m_Grade; }
    int GetBasicByte2() const { return m_BasicByte2; }
    std::string GetGradeText() const;

private:
    void LoadName(const std::uint8_t* field) override;
    void LoadBasicBytes(const InputRecord& record) override;
    void PackBasicBytes(InputRecord& record) const override;

    std::atomic<int> m_Grade{0};
    std::atomic<int> m_BasicByte2{1};
};
