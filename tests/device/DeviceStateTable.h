/*
 * Builds the list of every program-wide value the device layer keeps, appended after the model's
 * list, so the reset tests can compare each one against a freshly started program.
 */
#pragma once

// Every program-wide value of the device layer, after the model's, for the tests of the resets
// (StartState.h).

#include "DeviceGlobals.h"
#include "ModelStateTable.h"

inline StateTable DeviceStateTable()
{
    // The model's entries come first, so one table covers both layers.
    StateTable table = ModelStateTable();
    // The last entry is no variable: it is read through GetUpgradeStatusText and given a value
    // through SetUpgradeStatusText.
    Append(table,
           {
               AtomicEntry("g_UsbLinkUp", g_UsbLinkUp),
               AtomicEntry("g_ReplyEchoError", g_ReplyEchoError),
               AtomicEntry("g_UpgradeRunning", g_UpgradeRunning),
               AtomicEntry("g_UpgradeDone", g_UpgradeDone),
               AtomicEntry("g_LastFirmwareStep", g_LastFirmwareStep),
               AtomicEntry("g_DspImageLoaded", g_DspImageLoaded),
               AtomicEntry("g_StatusPollCount", g_StatusPollCount),
               AtomicEntry("g_TransferActive", g_TransferActive),
               AtomicEntry("g_FirmwareProgress", g_FirmwareProgress),
               AtomicEntry("g_FirmwareProgressRange", g_FirmwareProgressRange),
               BytesEntry("g_DeviceSerial", g_DeviceSerial),
               {"the firmware status text", [] { return GetUpgradeStatusText(); },
                [] { SetUpgradeStatusText("left behind"); }},
           });
    return table;
}
