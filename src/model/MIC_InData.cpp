/*
 * Keeps the microphone input's name as the record's raw fixed-width bytes and moves the grade and
 * second basic byte between the record and atomic fields; GetGradeText turns the grade into a
 * label.
 */
#include "MIC_InData.h"

#include "NumberFormat.h"

CMIC_InData::CMIC_InData() : CKTV_InData(1, 40, FRAME_TYPE_MIC, &PresetImage::mic) {}

void CMIC_InData::SetName(const std::string& name)
{
    // Cuts the name by byte count to kChannelNameBytes before the base class takes it.
    CKTV_InData::SetName(name.substr(0, kChannelNameBytes));
}

void CMIC_InData::LoadName(const std::uint8_t* field)
{
    // Keeps all kChannelNameBytes bytes, zeros included, with no cut at a NUL and no trim.
    m_Name.assign(reinterpret_cast<const char*>(field), kChannelNameBytes);
}

void CMIC_InData::LoadBasicBytes(const InputRecord& record)
{
    m_Grade = record.grade;
    m_BasicByte2 = record.basicByte2;
}

void CMIC_InData::PackBasicBytes(InputRecord& record) const
{
    // Only the low eight bits of each value reach the record.
    record.grade = static_cast<std::uint8_t>(m_Grade);
    record.basicByte2 = static_cast<std::uint8_t>(m_BasicByte2);
}

std::string CMIC_InData::GetGradeText() const
{
    // Reads the atomic once, so the test and the text use the same value.
    const int grade = m_Grade;
    if (grade)
    {
        // Appended piece by piece: GCC 12 at -O3 misreads the chain of operator+ temporaries as an
        // overlapping copy (-Wrestrict).
        std::string text = " ";
        text += FormatInt(grade);
        text += g_Language ? "级" : "Level";
        return text;
    }
    // A grade of 0 shows as OFF; grade 3 gives " 3Level" in English.
    return g_Language ? " 关 " : " OFF ";
}
