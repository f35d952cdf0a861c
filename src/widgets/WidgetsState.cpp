#include "WidgetsState.h"

#include "EnTabCtrl.h"
#include "LanguageSource.h"
#include "PresetSlotTargets.h"

// The dialog pointers are QPointers, which never dangle; a dialog that opens sets its own again.
// Left out: the ports installed in the seams (MessageBoxPort, PopupMenuPort, QtFileDialogPort)
// belong to whoever installed them: a test installs its scripted ports as members, before its
// SetUp runs, and the reset must not take them away. The tab frames' display depth is such a seam
// too: only a test sets it.
void ResetWidgetsState()
{
    g_PresetLoadDlg = nullptr;
    g_PresetSaveDlg = nullptr;
    g_ProgramDlg = nullptr;
    LanguageSource::Set({});
    CEnTabCtrl::EnableCustomLook(false, 0);
}
