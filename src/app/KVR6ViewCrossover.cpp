// The crossover of the current channel: its controls, and the shifts of the view-linked channels.

#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "FStatic.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumSpin.h"

#include <vector>

namespace
{
constexpr int kLowestHz = 20;
constexpr int kHighestHz = 20000;

// The channels other than the current one in its view link group whose link couples the
// crossover and the equaliser.
std::vector<int> CrossoverLinked()
{
    std::vector<int> linked;
    const int current = g_CurrentChannel;
    if (current < 0 || current >= kOutputChannels || g_ViewLinkGroup[current] == 255)
        return linked;
    for (int i = 0; i < kOutputChannels; ++i)
        if (i != current && g_ViewLinkGroup[i] == g_ViewLinkGroup[current] && g_ViewLinkMode[i] == 0)
            linked.push_back(i);
    return linked;
}

int WithinRange(int f)
{
    if (f >= kHighestHz)
        f = kHighestHz;
    if (f <= kLowestHz)
        f = kLowestHz;
    return f;
}
} // namespace

void CKVR6View::RefreshCrossoverControls()
{
    const CKTV_OutData& channel = *m_pModel->GetOutData(g_CurrentChannel);
    const CFilter& hp = *channel.GetHPFilter();
    const CFilter& lp = *channel.GetLPFilter();
    List(kHpFamily)->SetCurSel(hp.GetFamily());
    Spin(kHpSpin)->SetPos(hp.GetFreqHz());
    if (hp.GetFamily() >= 0 && hp.GetFamily() <= 2)
        List(kHpSlope)->SetCurSel(hp.GetSlope());
    List(kLpFamily)->SetCurSel(lp.GetFamily());
    Spin(kLpSpin)->SetPos(lp.GetFreqHz());
    if (lp.GetFamily() >= 0 && lp.GetFamily() <= 2)
        List(kLpSlope)->SetCurSel(lp.GetSlope());
}

void CKVR6View::ShiftGroupHighPass(int deltaHz)
{
    for (int i : CrossoverLinked())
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
    for (int i : CrossoverLinked())
    {
        CKTV_OutData& channel = *m_pModel->GetOutData(i);
        int f = WithinRange(channel.GetLPFilter()->GetFreqHz() + deltaHz);
        if (f <= channel.GetHPFilter()->GetFreqHz())
            f = channel.GetHPFilter()->GetFreqHz();
        channel.GetLPFilter()->SetFrequency(f, 1);
    }
}
