// Returning a channel's equaliser to its initial bands, with the channels muted around the
// rewritten blocks.

#include "KVR6View.h"

#include "ChannelLinks.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "FStatic.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageBoxPort.h"
#include "Tables.h"

#include <mutex>

void CKVR6View::ResetChannelEq(int channel)
{
    CKTV_OutData& out = *m_pModel->GetOutData(channel);
    for (int band = 0; band < kOutputBands; ++band)
        out.GetBand(band)->Reset(g_IsoBands[static_cast<std::size_t>(band)]);
    m_Connection->SendOutputBlock(channel);
}

// Runs the group reset under g_SendLock; refreshUnderLock chooses whether the panel reload and
// graph redraw happen while the lock is held or only after it is released.
void CKVR6View::RunGroupReset(bool refreshUnderLock)
{
    {
        std::lock_guard lock(g_SendLock);
        // The current channel is read only after the lock is taken, so the group that is muted,
        // reset and unmuted is the group of that one channel.
        const int current = g_CurrentChannel;
        GroupSendHook(1);
        // The current channel's link group is muted before any of its blocks are rewritten and
        // unmuted after the last one, and GroupSendHook brackets both.
        MuteLinkGroup(current, 1);
        // Each member gets all kOutputBands bands set back to the matching g_IsoBands entry, and
        // its block is sent once after all of its bands are rewritten.
        for (int i : LinkGroupOf(current))
            ResetChannelEq(i);
        MuteLinkGroup(current, 0);
        GroupSendHook(0);
        if (refreshUnderLock)
        {
            OutputLoadChannel();
            Graph()->Redraw(-1);
        }
    }
    // With refreshUnderLock false, the panel reloads and the graph redraws only after the send
    // lock has been released.
    if (!refreshUnderLock)
    {
        OutputLoadChannel();
        Graph()->Redraw(-1);
    }
}

void CKVR6View::ResetGroupEq()
{
    RunGroupReset(true);
}

void CKVR6View::ResetGroupEqAfterModeChange()
{
    RunGroupReset(false);
}

void CKVR6View::OnResetChannelEq()
{
    const QString question = g_Language == 1 ? QStringLiteral("是否恢复所有EQ的初始值")
                                             : QStringLiteral("Whether the reset all EQ?");
    // Any answer but OK returns with the equaliser untouched.
    if (ShowMessageBox(question, MessageBoxPort::OkCancel, MessageBoxPort::Question, this) !=
        MessageBoxPort::IdOk)
        return;
    {
        std::lock_guard lock(g_SendLock);
        const int current = g_CurrentChannel;
        // The whole link group is muted, but only the current channel is reset; the panel reloads
        // before the unmute, and the redraw waits until the lock is released.
        MuteLinkGroup(current, 1);
        ResetChannelEq(current);
        OutputLoadChannel();
        MuteLinkGroup(current, 0);
    }
    Graph()->Redraw(-1);
}
