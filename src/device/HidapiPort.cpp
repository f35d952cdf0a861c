/*
 * Implements HidPort over hidapi. The library stays initialised for the object's lifetime,
 * enumeration filters by the global vendor and product ids, and m_Device is null whenever no
 * device is open.
 */
#include "HidapiPort.h"

#include "DeviceGlobals.h"

#include <hidapi.h>

HidapiPort::HidapiPort()
{
    hid_init();
}

HidapiPort::~HidapiPort()
{
    Close();
    hid_exit();
}

std::vector<HidDeviceInfo> HidapiPort::Enumerate()
{
    std::vector<HidDeviceInfo> devices;
    hid_device_info* list = hid_enumerate(g_HidVendorId, g_HidProductId);
    for (const hid_device_info* d = list; d; d = d->next)
        devices.push_back({d->path ? d->path : "", d->vendor_id, d->product_id, d->release_number});
    hid_free_enumeration(list);
    return devices;
}

bool HidapiPort::Open(const std::string& path)
{
    // Only one device is held at a time; on failure m_Device stays null.
    Close();
    m_Device = hid_open_path(path.c_str());
    return m_Device != nullptr;
}

void HidapiPort::Close()
{
    if (m_Device)
        hid_close(m_Device);
    m_Device = nullptr;
}

bool HidapiPort::Write(const HidReport& report)
{
    // True only when the whole report, id byte included, was written.
    return m_Device && hid_write(m_Device, report.data(), report.size()) == static_cast<int>(report.size());
}

HidPort::ReadResult HidapiPort::Read(HidReport& report, std::chrono::milliseconds timeout)
{
    if (!m_Device)
        return ReadResult::Error;
    // hidraw hands over the data without the report id; the link works with byte 0 as the id.
    report.fill(0);
    // Data goes to offset 1, so byte 0 stays the zero report id; a negative count means error and
    // zero means time-out.
    const int n =
        hid_read_timeout(m_Device, report.data() + 1, kHidPayloadBytes, static_cast<int>(timeout.count()));
    if (n < 0)
        return ReadResult::Error;
    return n == 0 ? ReadResult::Timeout : ReadResult::Report;
}
