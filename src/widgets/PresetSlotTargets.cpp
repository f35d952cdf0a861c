#include "PresetSlotTargets.h"

QPointer<QObject> g_PresetLoadDlg;
QPointer<QObject> g_PresetSaveDlg;
