/*
 * Runs the one device worker loop. Each pass waits up to kIdleWait for an event, handles it and
 * counts a turn, the idle timeout included. Start signals a turn event before the thread exists,
 * and stop clears both turn events before it signals quit.
 */
#include "TransferThread.h"

#include "DataDefine.h"
#include "DeviceGlobals.h"

#include <mutex>

CTransferThread::CTransferThread(CUsbLink& link) : m_Link(link) {}

CTransferThread::~CTransferThread()
{
    StopCommThread();
}

void CTransferThread::StartCommThread()
{
    g_ReplyEchoError = 0;
    if (!m_Worker.joinable())
    {
        // Signalled before the thread starts, so its first wait returns a turn at once.
        // g_UpgradeRunning at this moment chooses firmware or normal turns.
        m_Events.Signal(g_UpgradeRunning ? CommEvents::kFirmware : CommEvents::kNormal);
        m_Worker = std::thread([this] { TransferThreadProc(); });
    }
    g_UsbLinkUp = 1;
}

void CTransferThread::StopCommThread()
{
    if (m_Worker.joinable())
    {
        // No turn is started once the stop has begun: quit is then the only event left, so the
        // worker ends at its next wait.
        m_Events.Reset(CommEvents::kNormal);
        m_Events.Reset(CommEvents::kFirmware);
        m_Events.Signal(CommEvents::kQuit);
        m_Worker.join();
    }
    m_Events.ResetAll();
    g_UsbLinkUp = 0;
}

void CTransferThread::TransferThreadProc()
{
    for (;;)
    {
        switch (m_Events.WaitAny(kIdleWait))
        {
        case CommEvents::kQuit:
            return;
        case CommEvents::kFirmware:
            // A finished update clears its own event, so the firmware turn is not taken again.
            if (g_UpgradeDone)
                m_Events.Reset(CommEvents::kFirmware);
            else if (m_FirmwareTurn)
                m_FirmwareTurn();
            break;
        case CommEvents::kNormal:
        {
            std::lock_guard lock(g_SendLock);
            // After a reply echo error the normal event is cleared, and no transaction runs until
            // that event is signalled again.
            if (g_ReplyEchoError)
                m_Events.Reset(CommEvents::kNormal);
            else
                m_Link.UsbTransaction();
            m_Link.Clock().SleepFor(kTurnPause);
            break;
        }
        case CommEvents::kTimeout:
            break;
        }
        // Timeouts count too, so TurnsTaken grows about every 3 s even while the worker is idle.
        ++m_Turns;
    }
}
