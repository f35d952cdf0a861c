#pragma once

// The open preset load and save dialogs, to which a right-click on a preset-slot button posts
// UM_PRESET_SLOT_MENU. Each dialog sets its pointer when it opens; QPointer clears it when the
// dialog is destroyed, so a button never posts to a dialog that has gone.

#include <QObject>
#include <QPointer>

extern QPointer<QObject> g_PresetLoadDlg;
extern QPointer<QObject> g_PresetSaveDlg;
