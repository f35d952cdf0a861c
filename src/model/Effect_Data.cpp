/*
 * Holds the effect part of a preset: a name, eleven parameter values and a band set. LoadRecord
 * fills them from an EffectRecord, taking each parameter from a fixed byte offset. The Text
 * getters format parameters for display. StampAll sets the change stamps and moves each band's
 * sent frequency.
 */
#include "Effect_Data.h"

#include "NameField.h"
#include "NumberFormat.h"
#include "ParameterRanges.h"

namespace
{
// EffectRecord byte of each parameter, 1..11.
constexpr std::array<int, CEffect_Data::kParams> kParamBytes{128, 129, 130, 131, 134, 136,
                                                             137, 138, 139, 140, 143};

std::string Percent(int value)
{
    return FormatInt(value) + "%";
}
} // namespace

CEffect_Data::CEffect_Data()
{
    m_Eq.BuildEffectBands(2, 8, kHighestFrequencyHz);
}

int CEffect_Data::GetParam(int n) const
{
    // Parameters are numbered from 1, so n = 1 reads m_Params[0].
    return n >= 1 && n <= kParams ? m_Params[static_cast<std::size_t>(n - 1)] : 0;
}

void CEffect_Data::LoadRecord(const EffectRecord& record)
{
    m_Name = BytesToString(record.name, sizeof record.name);
    const std::uint8_t* bytes = RecordBytes(record);
    for (std::size_t i = 0; i < m_Params.size(); ++i)
        m_Params[i] = bytes[kParamBytes[i]];
    m_Eq.LoadCrossoverRecord(record.crossover);
    // Copies GetCount() - 2 band records, never more than the record's eight slots.
    for (int i = 0; i < m_Eq.GetCount() - 2 && i < kEffectBandSlots; ++i)
        m_Eq.SetBandRecord(record.bands[i], i);
}

void CEffect_Data::StampAll(int v)
{
    for (auto& stamp : m_Stamps)
        stamp.Set(v);
    for (int i = 0; i < m_Eq.GetCount(); ++i)
    {
        // A stamp of 0 settles each band's sent frequency; any other value steps it by v.
        if (v == 0)
            m_Eq.GetBand(i)->SettleSentFrequency();
        else
            m_Eq.GetBand(i)->StepSentFrequency(v);
    }
}

std::string CEffect_Data::GetParam1Text() const
{
    const int v = GetParam(1);
    // Value 30 gives "R_70%", 100 gives "OFF", 150 gives "L_50%", and values above 195 give an
    // empty string.
    if (v <= 99)
        return "R_" + Percent(100 - v);
    if (v == 100)
        return "OFF";
    if (v <= 195)
        return "L_" + Percent(v - 100);
    return std::string();
}

std::string CEffect_Data::GetParam2Text() const
{
    // The stored value counts 2 ms steps: 84 shows as "168ms".
    return FormatInt(2 * GetParam(2)) + "ms";
}

std::string CEffect_Data::GetParam3Text() const
{
    return Percent(GetParam(3));
}

std::string CEffect_Data::GetParam4Text() const
{
    return Percent(GetParam(4));
}

std::string CEffect_Data::GetParam5Text() const
{
    return FormatInt(GetParam(5));
}

std::string CEffect_Data::GetParam6Text() const
{
    // Tenths of a second: 18 shows as "1.8s".
    return FormatFixed(GetParam(6) * 0.1, 1) + "s";
}

std::string CEffect_Data::GetParam7Text() const
{
    return Percent(GetParam(7));
}

std::string CEffect_Data::GetParam8Text() const
{
    return FormatInt(GetParam(8));
}

std::string CEffect_Data::GetParam9Text() const
{
    return Percent(GetParam(9));
}

std::string CEffect_Data::GetParam10Text() const
{
    return FormatInt(GetParam(10)) + "ms";
}
