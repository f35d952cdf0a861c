// The crossover of the current channel: its controls, and the shifts of the view-linked channels.

#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "ChannelLinks.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "FStatic.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumSpin.h"
#include "ParameterRanges.h"

namespace
{
// Clamps a frequency in hertz into kLowestFrequencyHz to kHighestFrequencyHz; for example, a value
// above the highest comes back as kHighestFrequencyHz.
int WithinRange(int f)
{
    if (f >= kHighestFrequencyHz)
        f = kHighestFrequencyHz;
    if (f <= kLowestFrequencyHz)
        f = kLowestFrequencyHz;
    return f;
}
} // namespace

void CKVR6View::RefreshCrossoverControls()
{
    // Reads the channel named by the global g_CurrentChannel, not by m_CurrentChannel.
    const CKTV_OutData& channel = *m_pModel->GetOutData(g_CurrentChannel);
    const CFilter& hp = *channel.GetHPFilter();
    const CFilter& lp = *channel.GetLPFilter();
    ControlAs<CComBoxBtn>(kHpFamily)->SetCurSel(hp.GetFamily());
    ControlAs<CNumSpin>(kHpSpin)->SetPos(hp.GetFreqHz());
    // The slope list is set only for a family index from 0 to 2, the range IsFamily accepts; for
    // any other family it keeps its previous selection.
    if (hp.GetFamily() >= 0 && hp.GetFamily() <= 2)
        ControlAs<CComBoxBtn>(kHpSlope)->SetCurSel(hp.GetSlope());
    ControlAs<CComBoxBtn>(kLpFamily)->SetCurSel(lp.GetFamily());
    ControlAs<CNumSpin>(kLpSpin)->SetPos(lp.GetFreqHz());
    if (lp.GetFamily() >= 0 && lp.GetFamily() <= 2)
        ControlAs<CComBoxBtn>(kLpSlope)->SetCurSel(lp.GetSlope());
}

void CKVR6View::ShiftGroupHighPass(int deltaHz)
{
    // Each channel from CoupledTo moves by the same delta, is clamped to the range, and is then
    // capped at its own low-pass. For example, with HP 100, LP 120 and a delta of +50, it gets
    // 120, not 150.
    for (int i : CoupledTo(g_CurrentChannel))
    {
        CKTV_OutData& channel = *m_pModel->GetOutData(i);
        int f = WithinRange(channel.GetHPFilter()->GetFreqHz() + deltaHz);
        if (f >= channel.GetLPFilter()->GetFreqHz())
            f = channel.GetLPFilter()->GetFreqHz();
        channel.GetHPFilter()->SetFrequency(f, 1);
    }
}

void CKVR6View::ShiftGroupLowPass(int deltaHz)
{
    // Mirrors ShiftGroupHighPass: each coupled low-pass moves by the delta, is clamped, and is
    // then kept at or above that channel's own high-pass.
    for (int i : CoupledTo(g_CurrentChannel))
    {
        CKTV_OutData& channel = *m_pModel->GetOutData(i);
        int f = WithinRange(channel.GetLPFilter()->GetFreqHz() + deltaHz);
        if (f <= channel.GetHPFilter()->GetFreqHz())
            f = channel.GetHPFilter()->GetFreqHz();
        channel.GetLPFilter()->SetFrequency(f, 1);
    }
}

// ---- Edits of the crossover -----------------------------------------------------------------------

namespace
{
// A family or slope list's index, when it names one.
bool IsFamily(int index)
{
    return index >= 0 && index <= 2;
}
bool IsSlope(int index)
{
    return index >= 0 && index <= 8;
}
} // namespace

void CKVR6View::OnFamilySelected(bool highPass, int family)
{
    // Any index outside 0 to 2 returns at once, so neither the model nor the graph changes.
    if (!IsFamily(family))
        return;
    CKTV_OutData& channel = *m_pModel->GetOutData(g_CurrentChannel);
    CFilter& filter = highPass ? *channel.GetHPFilter() : *channel.GetLPFilter();
    filter.SetFamily(family, 1);
    // The controls are refreshed before the coupled channels change, and those channels take the
    // family the filter reports after SetFamily, not the raw index.
    RefreshCrossoverControls();
    for (int i : CoupledTo(g_CurrentChannel))
    {
        CKTV_OutData& linked = *m_pModel->GetOutData(i);
        (highPass ? linked.GetHPFilter() : linked.GetLPFilter())->SetFamily(filter.GetFamily(), 1);
    }
    // The high-pass redraws with 31 and the low-pass with 32, the same codes the frequency
    // handlers use.
    Graph()->Redraw(highPass ? 31 : 32);
}

void CKVR6View::OnSlopeSelected(bool highPass, int slope)
{
    if (!IsSlope(slope))
        return;
    CKTV_OutData& channel = *m_pModel->GetOutData(g_CurrentChannel);
    CFilter& filter = highPass ? *channel.GetHPFilter() : *channel.GetLPFilter();
    // The current filter takes the slope only when its family is 0 to 2, but the coupled filters
    // below take it without that test.
    if (IsFamily(filter.GetFamily()))
        filter.SetSlope(slope, 1);
    for (int i : CoupledTo(g_CurrentChannel))
    {
        CKTV_OutData& linked = *m_pModel->GetOutData(i);
        (highPass ? linked.GetHPFilter() : linked.GetLPFilter())->SetSlope(slope, 1);
    }
    Graph()->Redraw(highPass ? 31 : 32);
}

void CKVR6View::OnHpFamilySelected(int family)
{
    OnFamilySelected(true, family);
}
void CKVR6View::OnLpFamilySelected(int family)
{
    OnFamilySelected(false, family);
}
void CKVR6View::OnHpSlopeSelected(int slope)
{
    OnSlopeSelected(true, slope);
}
void CKVR6View::OnLpSlopeSelected(int slope)
{
    OnSlopeSelected(false, slope);
}

void CKVR6View::OnHpFrequencyChanged()
{
    // The spin positions are the source: a high-pass above the low-pass is pulled down to it, and
    // the spin is set back to match.
    int hp = ControlAs<CNumSpin>(kHpSpin)->GetPos();
    const int lp = ControlAs<CNumSpin>(kLpSpin)->GetPos();
    // The high-pass stays at or below the low-pass.
    if (hp > lp)
    {
        hp = lp;
        ControlAs<CNumSpin>(kHpSpin)->SetPos(hp);
    }
    CFilter& filter = *m_pModel->GetOutData(g_CurrentChannel)->GetHPFilter();
    const int old = filter.GetFreqHz();
    // An unchanged value returns before the coupled channels shift or the graph redraws.
    if (hp == old)
        return;
    filter.SetFrequency(hp, 1);
    // Coupled channels move by the difference, keeping their offsets. For example, a change from
    // 80 to 100 adds 20 to each one.
    ShiftGroupHighPass(hp - old);
    Graph()->Redraw(31);
}

void CKVR6View::OnLpFrequencyChanged()
{
    const int hp = ControlAs<CNumSpin>(kHpSpin)->GetPos();
    int lp = ControlAs<CNumSpin>(kLpSpin)->GetPos();
    // The same rule as OnHpFrequencyChanged, reversed: a low-pass below the high-pass is raised to
    // it.
    if (lp < hp)
    {
        lp = hp;
        ControlAs<CNumSpin>(kLpSpin)->SetPos(lp);
    }
    CFilter& filter = *m_pModel->GetOutData(g_CurrentChannel)->GetLPFilter();
    const int old = filter.GetFreqHz();
    if (lp == old)
        return;
    filter.SetFrequency(lp, 1);
    ShiftGroupLowPass(lp - old);
    Graph()->Redraw(32);
}
