#include "DeviceGlobals.h"

std::atomic<int> g_UsbLinkUp{0};
std::atomic<int> g_ReplyEchoError{0};
std::atomic<int> g_UpgradeRunning{0};
std::atomic<int> g_UpgradeDone{0};
std::atomic<int> g_LastFirmwareStep{0};
std::atomic<int> g_DspImageLoaded{0};
std::atomic<int> g_StatusPollCount{0};
std::atomic<int> g_TransferActive{0};
std::uint8_t g_DeviceSerial[24]{};
