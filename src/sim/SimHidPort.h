#pragma once

// The HID port over a simulated amplifier in the same process. It behaves as the real port does
// where the program can tell: the amplifier enumerates only while plugged in, the open is
// exclusive, a handle opened before an unplug stays dead, and a read with nothing to read waits
// out its time-out. The waiting goes through a DeviceClock: with a ManualClock a time-out only
// moves that clock on, so the program's 2 s and 3 s limits are tested without waiting for them.

#include "DeviceClock.h"
#include "HidPort.h"
#include "SimulatedAmplifier.h"

#include <cstdint>
#include <string>
#include <vector>

class SimHidPort : public HidPort
{
public:
    static constexpr const char* kPath = "sim:0";
    static constexpr std::uint16_t kVendorId = 0x0483;
    static constexpr std::uint16_t kProductId = 0x5750;
    static constexpr std::uint16_t kRelease = 0x0200;

    explicit SimHidPort(SimulatedAmplifier& amplifier, DeviceClock& clock = SystemClock());
    ~SimHidPort() override;
    SimHidPort(const SimHidPort&) = delete;
    SimHidPort& operator=(const SimHidPort&) = delete;

    // Another HID device on the bus, listed before the amplifier (so a search that does not check
    // every attribute picks it first). It can be opened, takes every report and never answers.
    void AddOtherDevice(const HidDeviceInfo& device);
    // The path this port holds open, empty when closed.
    std::string OpenPath() const { return m_OpenPath; }

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return !m_OpenPath.empty(); }
    bool Write(const HidReport& report) override;
    ReadResult Read(HidReport& report, std::chrono::milliseconds timeout) override;

private:
    bool HoldsAmplifier() const { return m_OpenPath == kPath; }
    // Waits out `duration`; with the system clock a reply that becomes pending ends the wait.
    SimulatedAmplifier::ReadResult Wait(HidReport& report, std::chrono::milliseconds duration);

    SimulatedAmplifier& m_Amplifier;
    DeviceClock& m_Clock;
    std::vector<HidDeviceInfo> m_Others;
    std::string m_OpenPath;
    std::uint64_t m_PlugAtOpen = 0;
};
