#pragma once

// A channel with a shape of its own for the graph to draw: three bands raised, cut and narrowed,
// a 24 dB/oct high-pass at 80 Hz and low-pass at 12 kHz. The graph's curve test and the gallery's
// picture of the graph draw the same channel.

#include "KTV_OutData.h"

inline void ShapeChannel(CKTV_OutData& ch)
{
    ch.GetBand(4)->SetGainStep(300);
    ch.GetBand(12)->SetGainStep(140);
    ch.GetBand(12)->SetBandwidthStep(60);
    ch.GetBand(22)->SetGainStep(250);
    ch.GetHPFilter()->SetSlope(3, 0);
    ch.GetHPFilter()->SetFrequency(80, 0);
    ch.GetLPFilter()->SetSlope(3, 0);
    ch.GetLPFilter()->SetFrequency(12000, 0);
}
