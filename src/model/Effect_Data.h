#pragma once

// The effect part of a preset: a name, eleven parameter values and a band set of three peaking
// bands with two crossover filters. Kept in step with the device's EffectRecord when the current
// preset is read; no window edits it and no frame is built from it.

#include "ChangeStamp.h"
#include "ChannelCurve.h"
#include "DataDefine.h"
#include "KTVEQ.h"

#include <array>
#include <string>

class CEffect_Data
{
public:
    static constexpr int kParams = 11;

    CEffect_Data();
    CEffect_Data(const CEffect_Data&) = delete;
    CEffect_Data& operator=(const CEffect_Data&) = delete;

    void LoadRecord(const EffectRecord& record);
    void SetCurveRect(const GraphRect& rect) { m_Curve.SetRect(rect, m_Eq); }
    void RebuildCurve() { m_Curve.Rebuild(m_Eq); }
    void StampAll(int v);

    const std::string& GetName() const { return m_Name; }
    // Parameter n, 1..11; 0 for any other n.
    int GetParam(int n) const;
    CKTVEQ& GetEq() { return m_Eq; }
    CFilter* GetBand(int i) const { return m_Eq.GetBand(i); }
    CFilter* GetHPFilter() const { return m_Eq.GetHPFilter(); }
    CFilter* GetLPFilter() const { return m_Eq.GetLPFilter(); }
    const std::array<GraphPoint, kFreqPoints>& GetCurve() const { return m_Curve.Points(); }

    std::string GetParam1Text() const;
    std::string GetParam2Text() const;
    std::string GetParam3Text() const;
    std::string GetParam4Text() const;
    std::string GetParam5Text() const;
    std::string GetParam6Text() const;
    std::string GetParam7Text() const;
    std::string GetParam8Text() const;
    std::string GetParam9Text() const;
    std::string GetParam10Text() const;

private:
    std::string m_Name = "Effect";
    std::array<int, kParams> m_Params{20, 84, 50, 68, 0, 18, 50, 0, 40, 50, 0};
    CKTVEQ m_Eq;
    ChannelCurve m_Curve;
    ChangeStamp m_Stamps[3];
};
