#pragma once

// The one worker thread that talks to the device, so the user-interface thread never waits for
// it. Each normal turn takes g_SendLock, runs one USB transaction (write the head frame and read
// its reply, or queue the next change when the queue is empty), sleeps 10 ms and only then
// releases the lock; the change scan returns the status poll when nothing changed, so the device
// is polled continuously. Firmware turns run the firmware transaction without the lock.

#include "CommEvents.h"
#include "UsbLink.h"

#include <atomic>
#include <functional>
#include <thread>

class CTransferThread
{
public:
    static constexpr std::chrono::milliseconds kTurnPause{10};
    static constexpr std::chrono::milliseconds kIdleWait{3000};

    explicit CTransferThread(CUsbLink& link);
    ~CTransferThread();
    CTransferThread(const CTransferThread&) = delete;
    CTransferThread& operator=(const CTransferThread&) = delete;

    void SetFirmwareTransaction(std::function<void()> turn) { m_FirmwareTurn = std::move(turn); }

    // Starts a worker when none runs (firmware or normal turns by g_UpgradeRunning); the link is
    // then usable. A second start leaves the running worker and its events as they are.
    void StartCommThread();
    // Signals quit and joins the worker, which ends after its current transaction; the events are
    // reset and the link is no longer usable. Nothing is written after it returns.
    void StopCommThread();
    bool HasWorker() const { return m_Worker.joinable(); }
    int TurnsTaken() const { return m_Turns.load(); }

private:
    void TransferThreadProc();

    CUsbLink& m_Link;
    CommEvents m_Events;
    std::function<void()> m_FirmwareTurn;
    std::thread m_Worker;
    std::atomic<int> m_Turns{0};
};
