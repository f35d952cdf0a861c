#pragma once

// The device windows' program-wide values as a freshly started program holds them, after those of
// the layers below (ResetDeviceState, ResetWidgetsState): no firmware dialog's bar or label, and
// the controls reading the program's language.
void ResetDeviceUiState();
