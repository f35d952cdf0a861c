/*
 * Defines the device layer's shared flags, all starting at zero, and the firmware dialog's status
 * text, which a mutex guards because a string cannot be atomic; ResetDeviceState resets the model
 * first and then returns every one of these to its start value.
 */
#include "DeviceGlobals.h"

#include "ModelState.h"

#include <cstring>
#include <mutex>

std::atomic<int> g_UsbLinkUp{0};
std::atomic<int> g_ReplyEchoError{0};
std::atomic<int> g_UpgradeRunning{0};
std::atomic<int> g_UpgradeDone{0};
std::atomic<int> g_LastFirmwareStep{0};
std::atomic<int> g_DspImageLoaded{0};
std::atomic<int> g_StatusPollCount{0};
std::atomic<int> g_TransferActive{0};
std::atomic<int> g_FirmwareProgress{0};
std::atomic<int> g_FirmwareProgressRange{0};
std::uint8_t g_DeviceSerial[24]{};

namespace
{
std::mutex g_StatusMutex;
std::string g_StatusText;
} // namespace

void SetUpgradeStatusText(const std::string& text)
{
    std::lock_guard lock(g_StatusMutex);
    g_StatusText = text;
}

std::string GetUpgradeStatusText()
{
    std::lock_guard lock(g_StatusMutex);
    // Returns a copy taken under the lock, so the user-interface thread can read it while the
    // transfer thread sets a new text.
    return g_StatusText;
}

void ResetDeviceState()
{
    ResetModelState();
    for (std::atomic<int>* flag : {&g_UsbLinkUp, &g_ReplyEchoError, &g_UpgradeRunning, &g_UpgradeDone,
                                   &g_LastFirmwareStep, &g_DspImageLoaded, &g_StatusPollCount,
                                   &g_TransferActive, &g_FirmwareProgress, &g_FirmwareProgressRange})
        flag->store(0);
    std::memset(g_DeviceSerial, 0, sizeof g_DeviceSerial);
    SetUpgradeStatusText(std::string());
}
