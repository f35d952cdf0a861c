/*
 * Implements the shared input behaviour. Each input reads and writes its own InputRecord inside
 * g_CurrentPreset through a member pointer given by the subclass. PackBasic and PackLevel write
 * the live image before naming the frame, and LoadRecord takes a whole record in. Subclasses
 * supply name loading and any extra basic bytes through the virtual hooks.
 */
#include "KTV_InData.h"

#include "NameField.h"
#include "NumberFormat.h"

CKTV_InData::CKTV_InData(int inputOn, int volume, int frameType, InputRecord PresetImage::*record)
    : m_InputOn(inputOn), m_Volume(volume), m_FrameType(frameType), m_Record(record)
{
}

InputRecord& CKTV_InData::Record() const
{
    // Resolved on every call, so it follows whatever g_CurrentPreset holds at the time.
    return g_CurrentPreset.*m_Record;
}

void CKTV_InData::InitEq(int lastBand, int filterIndex, int lowPassHz)
{
    // Music inputs build from BuildShelvedBands2; every other frame type builds from
    // BuildShelvedBands.
    if (m_FrameType == FRAME_TYPE_MUSIC)
        m_Eq.BuildShelvedBands2(lastBand, filterIndex, lowPassHz);
    else
        m_Eq.BuildShelvedBands(lastBand, filterIndex, lowPassHz);
}

void CKTV_InData::SetName(const std::string& name)
{
    m_Name = name;
    m_NameStamp.Set(g_ChangeStamp);
}

void CKTV_InData::StampAll(int v)
{
    for (ChangeStamp* stamp : {&m_BasicStamp, &m_NameStamp, &m_LevelStamp, &m_Slot12Stamp})
        stamp->Set(v);
    for (int i = 0; i < GetBandCount(); ++i)
    {
        // With v 0 each band settles its sent frequency; any other v steps it with v.
        if (v == 0)
            GetBand(i)->SettleSentFrequency();
        else
            GetBand(i)->StepSentFrequency(v);
    }
}

void CKTV_InData::LoadRecord(const InputRecord& record)
{
    // The last two bands are skipped here and loaded from the crossover slot instead.
    for (int k = 0; k < kInputBands && k < GetBandCount() - 2; ++k)
        m_Eq.SetBandRecord(record.bands[k], k);
    LoadName(record.name);
    m_Polarity = record.polarity;
    m_InputOn = record.inputOn;
    m_Delay = ReadWord(record.delay);
    m_Volume = ReadWord(record.volume);
    LoadBasicBytes(record);

    m_Eq.LoadCrossoverRecord(record.crossover);
    m_Level = record.level;
    m_ExtraWord = ReadWord(record.extraWord);
    m_ExtraByte0 = record.extraBytes[0];
    m_ExtraByte1 = record.extraBytes[1];
}

FrameRequest CKTV_InData::PackBasic()
{
    InputRecord& record = Record();
    PackBasicBytes(record);
    record.polarity = static_cast<std::uint8_t>(m_Polarity);
    record.inputOn = static_cast<std::uint8_t>(m_InputOn);
    WriteWord(record.delay, static_cast<std::uint16_t>(m_Delay));
    WriteWord(record.volume, static_cast<std::uint16_t>(m_Volume));
    // Basic values travel in slot code 9, and PackLevel uses 11.
    return FrameRequest::Item(m_FrameType, m_Index, 9);
}

FrameRequest CKTV_InData::PackLevel()
{
    Record().level = static_cast<std::uint8_t>(m_Level);
    return FrameRequest::Item(m_FrameType, m_Index, 11);
}

std::string CKTV_InData::GetDbuText() const
{
    const int level = m_Level;
    // Level 0 reads OFF. Any other level shows as level minus 120 dBu, so the default 40 gives
    // -80.
    return level ? FormatFixed(level - 120, 1) + "dBu" : "OFF";
}

std::string CKTV_InData::GetInputOnText() const
{
    return m_InputOn ? "On" : "OFF";
}

std::string CKTV_InData::GetVolumeText() const
{
    // Shown as volume minus 80 dB, so 80 reads 0.
    return FormatInt(m_Volume - 80) + "dB";
}
