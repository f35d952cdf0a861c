#pragma once

// What the microphone and the music input have in common: the values of one InputRecord, a band
// set of nine bands and two crossover filters, and the curve. No window edits an input, so the
// stamps stay 0; the model still mirrors the whole record so that it travels unchanged.

#include "ChangeStamp.h"
#include "ChannelCurve.h"
#include "DataDefine.h"
#include "FrameRequest.h"
#include "KTVEQ.h"

#include <array>
#include <atomic>
#include <string>

class CKTV_InData
{
public:
    CKTV_InData(const CKTV_InData&) = delete;
    CKTV_InData& operator=(const CKTV_InData&) = delete;
    virtual ~CKTV_InData() = default;

    void SetIndex(int index) { m_Index = index; }
    int GetIndex() const { return m_Index; }
    void InitEq(int lastBand, int filterIndex, int lowPassHz);
    virtual void SetName(const std::string& name);
    const std::string& GetName() const { return m_Name; }

    CKTVEQ& GetEq() { return m_Eq; }
    int GetBandCount() const { return m_Eq.GetCount(); }
    CFilter* GetBand(int i) const { return m_Eq.GetBand(i); }
    CFilter* GetHPFilter() const { return m_Eq.GetHPFilter(); }
    CFilter* GetLPFilter() const { return m_Eq.GetLPFilter(); }

    int GetInputOn() const { return m_InputOn; }
    int GetPolarity() const { return m_Polarity; }
    int GetVolume() const { return m_Volume; }
    int GetDelay() const { return m_Delay; }
    int GetLevel() const { return m_Level; }
    int GetExtraWord() const { return m_ExtraWord; }
    int GetExtraByte(int i) const { return i == 0 ? m_ExtraByte0.load() : m_ExtraByte1.load(); }

    ChangeStamp& BasicStamp() { return m_BasicStamp; }
    ChangeStamp& LevelStamp() { return m_LevelStamp; }
    int GetNameStamp() const { return m_NameStamp.Get(); }
    int GetSlot12Stamp() const { return m_Slot12Stamp.Get(); }
    void StampAll(int v);

    void LoadRecord(const InputRecord& record);
    // Writes slot 9 (basic) or byte 0 of slot 11 (level) into the input's record and names the
    // frame that carries it.
    FrameRequest PackBasic();
    FrameRequest PackLevel();

    void SetCurveRect(const GraphRect& rect) { m_Curve.SetRect(rect, m_Eq); }
    void RebuildCurve() { m_Curve.Rebuild(m_Eq); }
    const std::array<GraphPoint, kFreqPoints>& GetCurve() const { return m_Curve.Points(); }

    std::string GetDbuText() const;
    std::string GetInputOnText() const;
    std::string GetVolumeText() const;

protected:
    CKTV_InData(int inputOn, int volume, int frameType, InputRecord PresetImage::*record);
    virtual void LoadName(const std::uint8_t* field) = 0;
    virtual void LoadBasicBytes(const InputRecord&) {}
    virtual void PackBasicBytes(InputRecord&) const {}

    std::string m_Name;

private:
    InputRecord& Record() const;

    ChannelCurve m_Curve;
    CKTVEQ m_Eq;
    std::atomic<int> m_InputOn;
    std::atomic<int> m_Polarity{0};
    std::atomic<int> m_Volume;
    std::atomic<int> m_Delay{0};
    std::atomic<int> m_Level{40};
    std::atomic<int> m_ExtraWord{500};
    std::atomic<int> m_ExtraByte0{0};
    std::atomic<int> m_ExtraByte1{0};
    ChangeStamp m_BasicStamp;
    ChangeStamp m_NameStamp;
    ChangeStamp m_LevelStamp;
    ChangeStamp m_Slot12Stamp;
    int m_Index = 0;
    int m_FrameType;
    InputRecord PresetImage::*m_Record;
};
