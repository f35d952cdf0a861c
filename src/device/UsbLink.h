#pragma once

// The USB HID link: finds the amplifier among the HID devices, opens and claims it, writes the
// head frame of the command layer's queue as 65-byte reports, reads the device's reports into the
// reply assembler, and reports a silent device with UM_LINK_ERROR: no report within 2000 ms, or
// no checked frame within 3 s of the start of the transaction.

#include "DeviceClaims.h"
#include "DeviceClock.h"
#include "HidPort.h"
#include "KTVCommand.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CUsbLink
{
public:
    static constexpr std::chrono::milliseconds kReportTimeout{2000};
    static constexpr std::chrono::milliseconds kTransactionTimeout{3000};

    CUsbLink(HidPort& port, CKTVCommand& command, DeviceClaims& claims, DeviceClock& clock = SystemClock());

    void SetView(MessagePoster* view) { m_View = view; }
    // Where the next frame comes from when the queue is empty: the change scan.
    void SetChangeSource(std::function<std::unique_ptr<CSendData>()> source)
    {
        m_NextChange = std::move(source);
    }

    bool FindAndOpenHidDevice();
    bool OpenHidDeviceByPath(const std::string& path);
    // A device that arrived while disconnected: opened only when no program holds its path and
    // it is the amplifier.
    bool OpenArrivedDevice(const std::string& path);
    bool ReconnectUsb();
    void CloseHandle();
    void ReleaseDevicePath();
    bool IsOpen() const { return m_Port.IsOpen(); }
    // The firmware update re-opens the device on the transfer thread while the user-interface
    // thread may be asking which path is open: the path is read and written under a lock.
    std::string GetDevicePath() const;

    // One transfer turn (transfer thread, under g_SendLock).
    void UsbTransaction();
    int UsbWriteReports();
    int UsbReadReply();

    HidPort& Port() { return m_Port; }
    DeviceClock& Clock() { return m_Clock; }

private:
    static bool IsAmplifier(const HidDeviceInfo& info);
    void PostLinkError();

    HidPort& m_Port;
    CKTVCommand& m_Command;
    DeviceClaims& m_Claims;
    DeviceClock& m_Clock;
    MessagePoster* m_View = nullptr;
    std::function<std::unique_ptr<CSendData>()> m_NextChange;
    mutable std::mutex m_PathMutex;
    std::string m_Path;
    DeviceClock::TimePoint m_TransactionStart{};
    HidReport m_OutReport{};
    HidReport m_InReport{};
};
