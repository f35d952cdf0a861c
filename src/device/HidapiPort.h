/*
 * Holds one hidapi device handle, which is null while closed; IsOpen tests it, and Write and Read
 * refuse to work without it.
 */
#pragma once

#include "HidPort.h"

// The real amplifier through hidapi's hidraw backend.
class HidapiPort : public HidPort
{
public:
    HidapiPort();
    ~HidapiPort() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return m_Device != nullptr; }
    bool Write(const HidReport& report) override;
    ReadResult Read(HidReport& report, std::chrono::milliseconds timeout) override;

private:
    struct hid_device_* m_Device = nullptr;
};
