#pragma once

// One output channel, CH1 to CH6: its settings in the device's units, its band set (31 equaliser
// bands, the high-pass and the low-pass filter), name, colour and summed curve. Every setter
// stores the value, copies it to the linked channels where the group links, and stamps its group
// with g_ChangeStamp; the change scan later packs the stamped group into the channel's record of
// g_CurrentPreset and names the frame that carries it.
//
// The values that the transfer thread packs are atomic: the user-interface thread sets them while
// the scan packs, without a lock.

#include "ChangeStamp.h"
#include "ChannelCurve.h"
#include "DataDefine.h"
#include "FrameRequest.h"
#include "KTVEQ.h"
#include "LimiterSlot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class CKTV_OutData
{
public:
    static constexpr int kMixInputs = 12;

    CKTV_OutData() = default;
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // Set-up by the channel set.
    void SetArgbColor(const CurveColor& color) { m_Color = color; }
    void SetChannelIndex(int index) { m_ChannelIndex = index; }
    int GetChannelIndex() const { return m_ChannelIndex; }
    CKTVEQ& GetEq() { return m_Eq; }
    const CKTVEQ& GetEq() const { return m_Eq; }

    // Setters: store, propagate where the group links, stamp.
    void SetGain(int gain);
    void SetPhase(int phase);
    void SetEqMode(int mode);
    void SetMute(int mute);
    void SetDelay(int delay);
    int SetLimiterThreshold(int threshold);
    int SetLimiterAttack(int attack);
    int SetLimiterRelease(int release);
    void SetMixLow(const std::uint8_t* levels);
    void SetMixHigh(const std::uint8_t* levels);
    void SetDistanceMode(int mode);
    void SetDistance(int distance);
    void SetName(const std::string& name);

    // Receivers of another channel's propagation.
    void ApplyLinkedBasic(int gain, int eqMode, int trim);
    void ApplyLinkedLimiter(int threshold, int attack, int release);

    int GetGain() const { return m_GainZero ? 0 : m_Gain.load(); }
    int GetDelay() const { return m_Delay; }
    int GetMute() const { return m_Mute; }
    int GetPhase() const { return m_Phase; }
    int GetEqMode() const { return m_EqMode; }
    int GetTrim() const { return m_Trim; }
    int GetDistanceMode() const { return m_DistanceMode; }
    int GetDistance() const { return m_Distance; }
    int GetLimiterThreshold() const { return m_LimiterThreshold; }
    int GetLimiterAttack() const { return m_LimiterAttack; }
    int GetLimiterRelease() const { return m_LimiterRelease; }
    std::string GetName() const { return m_Name; }
    int IsGainZero() const { return m_GainZero; }
    std::array<std::uint8_t, kMixInputs> GetMixLevels() const;
    int GetMixLevel(int input) const;
    CurveColor GetArgbColor() const { return m_Color; }

    int GetBandCount() const { return m_Eq.GetCount(); }
    CFilter* GetBand(int i) const { return m_Eq.GetBand(i); }
    CFilter* GetHPFilter() const { return m_Eq.GetHPFilter(); }
    CFilter* GetLPFilter() const { return m_Eq.GetLPFilter(); }
    int GetHPFilterIndex() const { return GetBandCount() - 2; }
    int GetLPFilterIndex() const { return GetBandCount() - 1; }

    // Group stamps.
    ChangeStamp& NameStamp() { return m_NameStamp; }
    ChangeStamp& MixStamp() { return m_MixStamp; }
    ChangeStamp& BasicStamp() { return m_BasicStamp; }
    ChangeStamp& LimiterStamp() { return m_LimiterStamp; }
    ChangeStamp& MixHighStamp() { return m_MixHighStamp; }
    ChangeStamp& DistanceStamp() { return m_DistanceStamp; }
    int GetNameStamp() const { return m_NameStamp.Get(); }
    int GetMixStamp() const { return m_MixStamp.Get(); }
    int GetBasicStamp() const { return m_BasicStamp.Get(); }
    int GetLimiterStamp() const { return m_LimiterStamp.Get(); }
    int GetMixHighStamp() const { return m_MixHighStamp.Get(); }
    int GetDistanceStamp() const { return m_DistanceStamp.Get(); }
    void SetNameStamp(int v) { m_NameStamp.Set(v); }
    void SetMixStamp(int v) { m_MixStamp.Set(v); }
    void SetBasicStamp(int v) { m_BasicStamp.Set(v); }
    void SetLimiterStamp(int v) { m_LimiterStamp.Set(v); }
    void SetMixHighStamp(int v) { m_MixHighStamp.Set(v); }
    void SetDistanceStamp(int v) { m_DistanceStamp.Set(v); }
    void StampAll(int v);
    int TakeCrossoverChange();

    void MuteAllBands(int on);
    int IsEqBypassed();
    void CopyGain(const CKTV_OutData& source);
    void CopyEq(const CKTV_OutData& source);
    void CopyGainAndEq(const CKTV_OutData& source);

    void SetCurveRect(const GraphRect& rect) { m_Curve.SetRect(rect, m_Eq); }
    void RebuildCurve() { m_Curve.Rebuild(m_Eq); }
    const std::array<GraphPoint, kFreqPoints>& GetCurve() const { return m_Curve.Points(); }
    const std::array<CurvePointF, kFreqPoints>& GetSmoothCurve() const { return m_Curve.Smooth(); }

    // Texts for the parameter table, in the current language.
    std::string GetGainText() const;
    std::string GetPhaseText() const;
    std::string GetMuteText() const;
    std::string GetThresholdText() const;
    std::string GetAttackText() const;
    std::string GetReleaseText() const;
    std::string GetDelayText() const;
    std::string GetTrimText() const;

    // The channel's record in g_CurrentPreset.
    void LoadRecord(const OutputRecord& record);
    void PackRecord();
    FrameRequest PackBasic(int send);
    FrameRequest PackCrossover(int send);
    FrameRequest PackMix(int send);
    FrameRequest PackMixHigh(int send);
    FrameRequest PackDistance(int send);
    FrameRequest PackLimiter(int send);
    FrameRequest SendBand(int band, int code);

private:
    OutputRecord& Record() const;
    FrameRequest Frame(int send, int code) const;
    void SetGeqFlags(int mode);
    template <typename Apply> void ForEachLinked(Apply apply);
    void PackName();
    bool IsLimiterAttackFiller() const;

    ChannelCurve m_Curve;
    std::string m_Name;
    CKTVEQ m_Eq;
    std::atomic<int> m_Phase{0};
    std::atomic<int> m_Mute{0};
    std::atomic<int> m_Gain{60};
    std::atomic<int> m_GainZero{0};
    std::atomic<int> m_Delay{0};
    std::atomic<int> m_EqMode{0};
    std::atomic<int> m_Trim{0};
    std::atomic<int> m_LimiterThreshold{kLimiterThresholdDefault};
    std::atomic<int> m_LimiterAttack{kLimiterAttackDefault};
    std::atomic<int> m_LimiterRelease{kLimiterReleaseDefault};
    // An edit set the attack since the channel last loaded its record: the same byte as a fresh
    // slot's filler is then a time. Only the texts read it.
    bool m_LimiterAttackEdited = false;
    std::array<std::atomic<std::uint8_t>, kMixInputs> m_Mix{};
    std::atomic<int> m_DistanceMode{0};
    std::atomic<int> m_Distance{0};
    ChangeStamp m_NameStamp;
    ChangeStamp m_MixStamp;
    ChangeStamp m_BasicStamp;
    ChangeStamp m_LimiterStamp;
    ChangeStamp m_MixHighStamp;
    ChangeStamp m_DistanceStamp;
    int m_ChannelIndex = 0;
    CurveColor m_Color{255, 0, 0, 0};
    int m_AllOff = 0;
};
