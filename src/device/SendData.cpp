/*
 * Cuts a frame into reports of up to kHidPayloadBytes each, starting at byte 1, and zero-pads the
 * last one.
 */
#include "SendData.h"

#include <algorithm>
#include <cstring>

bool CSendData::GetNextHidReport(HidReport& report)
{
    if (m_ReadOffset >= m_Frame.size())
        return false;
    report.fill(0);
    const std::size_t n = std::min(kHidPayloadBytes, m_Frame.size() - m_ReadOffset);
    std::memcpy(report.data() + 1, m_Frame.data() + m_ReadOffset, n);
    m_ReadOffset += n;
    return true;
}
