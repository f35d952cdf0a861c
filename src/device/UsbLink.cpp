/*
 * Opens the amplifier through a HidPort and a claim registry, then runs each transfer turn. The
 * write step sends the remaining reports of the queue head, or asks the change source for a frame
 * when the queue is empty. The read step feeds reports to the command layer until a reply
 * completes, a read fails or the transaction passes 3 s. g_UsbLinkUp is checked again after each
 * blocking port call, so a stop or disconnect ends the turn there.
 */
#include "UsbLink.h"

#include "DeviceGlobals.h"

using namespace LinkMessage;

CUsbLink::CUsbLink(HidPort& port, CKTVCommand& command, DeviceClaims& claims, DeviceClock& clock)
    : m_Port(port), m_Command(command), m_Claims(claims), m_Clock(clock)
{
}

bool CUsbLink::IsAmplifier(const HidDeviceInfo& info)
{
    // All three must match, so the same vendor and product with another release is not taken.
    return info.vendorId == g_HidVendorId && info.productId == g_HidProductId && info.release == g_HidVersion;
}

std::string CUsbLink::GetDevicePath() const
{
    std::lock_guard lock(m_PathMutex);
    return m_Path;
}

bool CUsbLink::OpenHidDeviceByPath(const std::string& path)
{
    {
        std::lock_guard lock(m_PathMutex);
        // The path is stored before the claim, so GetDevicePath and ReleaseDevicePath name it even
        // when the claim or the open fails.
        m_Path = path;
    }
    // The claim is the exclusive open: a path another copy of the program holds is not opened.
    if (!m_Claims.Claim(path))
        return false;
    if (!m_Port.Open(path))
    {
        // A failed open gives the claim back, so the path counts as free again.
        m_Claims.Release(path);
        return false;
    }
    g_UsbLinkUp = 1;
    return true;
}

bool CUsbLink::FindAndOpenHidDevice()
{
    g_UsbLinkUp = 0;
    for (const HidDeviceInfo& info : m_Port.Enumerate())
    {
        if (!IsAmplifier(info))
            continue;
        // The first amplifier decides: when it cannot be opened, the search has failed.
        return OpenHidDeviceByPath(info.path);
    }
    return false;
}

bool CUsbLink::OpenArrivedDevice(const std::string& path)
{
    if (!m_Claims.IsDevicePathFree(path))
        return false;
    for (const HidDeviceInfo& info : m_Port.Enumerate())
    {
        if (info.path == path)
            return IsAmplifier(info) && OpenHidDeviceByPath(path);
    }
    return false;
}

bool CUsbLink::ReconnectUsb()
{
    CloseHandle();
    ReleaseDevicePath();
    return FindAndOpenHidDevice();
}

void CUsbLink::CloseHandle()
{
    m_Port.Close();
    m_OutReport.fill(0);
    m_InReport.fill(0);
}

void CUsbLink::ReleaseDevicePath()
{
    m_Claims.Release(GetDevicePath());
}

void CUsbLink::PostLinkError()
{
    if (g_UsbLinkUp && m_View)
        m_View->Post(UM_LINK_ERROR, 0, 0);
}

void CUsbLink::UsbTransaction()
{
    m_TransactionStart = m_Clock.Now();
    // The read runs only after a frame went out. A turn that only queued a change returns without
    // reading.
    if (UsbWriteReports())
        UsbReadReply();
}

int CUsbLink::UsbWriteReports()
{
    if (!m_Port.IsOpen() || !g_UsbLinkUp)
        return 0;
    CSendData* head = m_Command.GetHead();
    if (!head)
    {
        // Nothing waiting: queue the next change (or the status poll); it goes out next turn.
        if (m_NextChange)
            m_Command.AddCommand(m_NextChange());
        return 0;
    }
    while (head->GetNextHidReport(m_OutReport))
    {
        m_Port.Write(m_OutReport);
        if (!g_UsbLinkUp)
            return 0;
    }
    return 1;
}

int CUsbLink::UsbReadReply()
{
    while (g_UsbLinkUp)
    {
        const HidPort::ReadResult result = m_Port.Read(m_InReport, kReportTimeout);
        if (!g_UsbLinkUp)
            return 0;
        if (result != HidPort::ReadResult::Report)
        {
            PostLinkError();
            return 1;
        }
        // A true result means the fed reports completed a reply, which ends the turn.
        if (m_Command.FeedHidReport(m_InReport, static_cast<int>(kHidReportBytes), m_Port.IsOpen()))
            return 1;
        // Reports that complete nothing keep the loop reading until the limit. For example, a
        // transaction started at t whose last report arrives at t+3.1 s still incomplete ends with
        // a link error.
        if (m_Clock.Now() - m_TransactionStart > kTransactionTimeout)
        {
            m_Clock.SleepFor(std::chrono::milliseconds(10));
            PostLinkError();
            return 0;
        }
    }
    return 0;
}
