#pragma once

// Flags of the link and of the firmware update that both threads read; each has one writer at a
// time. Atomic, so that the readers on the other thread see them without a data race.

#include <atomic>
#include <cstdint>
#include <string>

extern std::atomic<int> g_UsbLinkUp;             // the link is usable; report loops stop when it drops
extern std::atomic<int> g_ReplyEchoError;        // an empty data reply arrived: no more transactions
extern std::atomic<int> g_UpgradeRunning;        // firmware-update mode
extern std::atomic<int> g_UpgradeDone;           // the last firmware reply arrived
extern std::atomic<int> g_LastFirmwareStep;      // step code of the last firmware frame written
extern std::atomic<int> g_DspImageLoaded;        // a DSP firmware image follows the controller image
extern std::atomic<int> g_StatusPollCount;       // status-poll replies since the last reset
extern std::atomic<int> g_TransferActive;        // a batch with the progress popup runs
extern std::atomic<int> g_FirmwareProgress;      // answered firmware frames: the dialog's bar position
extern std::atomic<int> g_FirmwareProgressRange; // the dialog's bar's upper bound

// The text of the firmware dialog's status label, set by the transfer thread during an update.
void SetUpgradeStatusText(const std::string& text);
std::string GetUpgradeStatusText();

// The device's serial text, read by the version dialog; no reply writes it.
extern std::uint8_t g_DeviceSerial[24];

// The device layer's values as a freshly started program holds them (no link, no update, no
// batch, no serial, no status text), after the model's (ResetModelState).
void ResetDeviceState();

// The model text the device must report; the check compares the first 15 characters.
inline constexpr const char* g_ExpectedModel = "QAD-330-31EQ-V3.0";
constexpr int kModelCheckLength = 15;

constexpr std::uint16_t g_HidVendorId = 0x0483;
constexpr std::uint16_t g_HidProductId = 0x5750;
constexpr std::uint16_t g_HidVersion = 0x0200;
