#pragma once

// The open preset load and save dialogs, to which a right-click on a preset-slot button posts
// UM_PRESET_SLOT_MENU. Each dialog sets its pointer when it opens; QPointer clears it when the
// dialog is destroyed, so a button never posts to a dialog that has gone.

#include <QObject>
#include <QPointer>
#include <QWidget>

extern QPointer<QObject> g_PresetLoadDlg;
extern QPointer<QObject> g_PresetSaveDlg;

// The open preset manager dialog, null while none is open. While it is set, the transfer popup
// disables it instead of the main view.
extern QPointer<QWidget> g_ProgramDlg;
