#pragma once

// All device traffic passes through this small port: enumerate, open a device path, write one
// 65-byte report, read one 65-byte report with a time-out, close. Implementations: hidapi (the
// real amplifier), a Unix-domain socket carrying raw reports (a simulated amplifier in another
// process), and the simulated amplifier in the same process (tests).

#include "SendData.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct HidDeviceInfo
{
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t release = 0; // the device's version number
};

class HidPort
{
public:
    enum class ReadResult
    {
        Report,  // a report arrived
        Timeout, // nothing within the time-out
        Error,   // the device is gone or the port is closed
    };

    virtual ~HidPort() = default;

    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens the device exclusively; false when it is absent or held by another program.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Report byte 0 is the report id (0), bytes 1..64 the data.
    virtual bool Write(const HidReport& report) = 0;
    virtual ReadResult Read(HidReport& report, std::chrono::milliseconds timeout) = 0;
};
