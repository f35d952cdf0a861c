#include "PresetSlotTargets.h"

// Definitions of the shared dialog pointers, each null until its dialog sets it.
QPointer<QObject> g_PresetLoadDlg;
QPointer<QObject> g_PresetSaveDlg;
QPointer<QWidget> g_ProgramDlg;
