#include "DeviceUiState.h"

#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "GradientProgressCtrl.h"
#include "LanguageSource.h"
#include "TransparentStatic.h"
#include "UpgradeDlg.h"
#include "WidgetsState.h"

// Left out: g_TransferDlg is the popup of the live main view, which sets it when it builds the
// popup and clears it when it goes. Without a view it is null already; under a live view, nulling
// it would leave the view showing its popup through a null pointer.
void ResetDeviceUiState()
{
    ResetDeviceState();
    ResetWidgetsState();
    // This layer's windows are the first to hold controls that follow the language.
    LanguageSource::Set([] { return g_Language; });
    g_UpgradeProgressBar = nullptr;
    g_UpgradeStatusLabel = nullptr;
}
