/*
 * Routes the program's HID calls either to the simulated amplifier or to devices added with
 * AddOtherDevice, which accept every write and never answer. Open claims the amplifier and
 * remembers its plug count, and Write and Read pass that count on, so after an unplug or restart
 * the handle fails until it is reopened. A read first takes what is already queued and only then
 * waits, through the clock the port was given.
 */
#include "SimHidPort.h"

#include <algorithm>

SimHidPort::SimHidPort(SimulatedAmplifier& amplifier, DeviceClock& clock)
    : m_Amplifier(amplifier), m_Clock(clock)
{
}

SimHidPort::~SimHidPort()
{
    Close();
}

void SimHidPort::AddOtherDevice(const HidDeviceInfo& device)
{
    m_Others.push_back(device);
}

std::vector<HidDeviceInfo> SimHidPort::Enumerate()
{
    std::vector<HidDeviceInfo> devices = m_Others;
    if (m_Amplifier.IsPlugged())
        devices.push_back({kPath, kVendorId, kProductId, kRelease});
    return devices;
}

bool SimHidPort::Open(const std::string& path)
{
    // Like an open without sharing: the same path cannot be opened twice, not even by one holder.
    if (path == m_OpenPath)
        return false;
    // Closing first releases any earlier claim, so an open that fails below leaves the port closed
    // rather than still holding the old device.
    Close();
    if (path == kPath)
    {
        const std::optional<std::uint64_t> plug = m_Amplifier.Claim();
        if (!plug)
            return false;
        m_PlugAtOpen = *plug;
        // Replies queued for an earlier handle are dropped so the new holder never reads them.
        m_Amplifier.DropPendingReports();
    }
    else if (std::none_of(m_Others.begin(), m_Others.end(),
                          [&path](const HidDeviceInfo& d) { return d.path == path; }))
    {
        return false;
    }
    m_OpenPath = path;
    return true;
}

void SimHidPort::Close()
{
    // Release is keyed by the plug count at open: a handle from before an unplug cannot free a
    // claim taken after the amplifier came back.
    if (HoldsAmplifier())
        m_Amplifier.Release(m_PlugAtOpen);
    m_OpenPath.clear();
}

bool SimHidPort::Write(const HidReport& report)
{
    if (!IsOpen())
        return false;
    if (!HoldsAmplifier())
        return true; // the other devices swallow whatever they get
    // A changed plug count means an unplug or restart since the open; this handle stays dead.
    if (m_Amplifier.PlugCount() != m_PlugAtOpen)
        return false;
    return m_Amplifier.ReceiveReport(report);
}

HidPort::ReadResult SimHidPort::Read(HidReport& report, std::chrono::milliseconds timeout)
{
    if (!IsOpen())
        return ReadResult::Error;
    if (!HoldsAmplifier())
    {
        m_Clock.SleepFor(timeout);
        return ReadResult::Timeout;
    }

    using Amp = SimulatedAmplifier::ReadResult;
    Amp got = m_Amplifier.TakeReport(report, m_PlugAtOpen);
    if (got == Amp::Nothing)
    {
        const bool stray = m_Amplifier.HasFault(SimFault::StrayReports);
        // With stray reports on, the wait is cut to the stray interval, and an empty wait yields
        // an all-zero report instead of a time-out.
        got = Wait(report, stray ? std::min(timeout, SimulatedAmplifier::kStrayInterval) : timeout);
        if (got == Amp::Nothing && stray)
        {
            report.fill(0);
            return ReadResult::Report;
        }
    }
    switch (got)
    {
    case Amp::Report:
        return ReadResult::Report;
    case Amp::Gone:
        return ReadResult::Error;
    case Amp::Nothing:
        break;
    }
    return ReadResult::Timeout;
}

SimulatedAmplifier::ReadResult SimHidPort::Wait(HidReport& report, std::chrono::milliseconds duration)
{
    // Only the system clock can be woken early by a reply; any other clock is moved on by the full
    // duration and the queue is checked once afterwards.
    if (&m_Clock == &SystemClock())
        return m_Amplifier.WaitForReport(report, duration, m_PlugAtOpen);
    m_Clock.SleepFor(duration);
    return m_Amplifier.TakeReport(report, m_PlugAtOpen);
}
