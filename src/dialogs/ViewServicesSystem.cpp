// The launchers of the system dialogs and the lock sequence of CViewServices.

#include "ViewServices.h"

#include "AboutSoftDlg.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "FrameRequest.h"
#include "GradientProgressCtrl.h"
#include "MessageBoxPort.h"
#include "MyEncrypt.h"
#include "NameField.h"
#include "SelectModalDlg.h"
#include "SvolumeDLG.h"
#include "UpgradeDlg.h"
#include "VersionDlg.h"

#include <mutex>

namespace
{
// The lock's writes go only to a connected device. Without one the user is told so and nothing
// changes: the window never shows a lock, an unlock or a reset the device did not get.
bool ConnectedOrSaySo(CViewServices& view)
{
    // Only the view's m_bConnected flag decides this; Connection() is not consulted.
    if (view.m_bConnected != 0)
        return true;
    ShowMessageBox(g_Language != 0 ? QStringLiteral("设备未连接")
                                   : QStringLiteral("The device is not connected"),
                   MessageBoxPort::Ok, MessageBoxPort::NoIcon, &view);
    return false;
}
} // namespace

void CViewServices::ShowMessageText(const std::string& text)
{
    ShowMessageBox(QString::fromStdString(text), MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
}

void CViewServices::ShowUpdateSuccess()
{
    // The upgrade dialog's completed state is set first, then the success box shows over the view
    // in the language g_Language picks.
    CUpgradeDlg::ShowCompleted();
    ShowMessageBox(g_Language != 0 ? QStringLiteral("固件更新完成!") : QStringLiteral("Update successfully!"),
                   MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
}

void CViewServices::OnFirmwareUpdate()
{
    // Without a connection object, the menu command does nothing and shows no message.
    CDeviceConnection* link = Connection();
    if (link == nullptr)
        return;
    {
        // The inner block destroys the dialog before the two globals are reset. The progress bar
        // pointer and the running flag are cleared after every run, however the dialog ended.
        CUpgradeDlg dialog(*link, m_FirmwareSettings, this);
        dialog.exec();
    }
    g_UpgradeProgressBar = nullptr;
    g_UpgradeRunning = 0;
}

void CViewServices::OnSourceVolume()
{
    CSvolumeDLG dialog(this);
    dialog.SetView(this);
    dialog.DoModal();
}

void CViewServices::OnAbout()
{
    CAboutSoftDlg dialog(this);
    std::string model;
    {
        // g_DeviceModel is read under g_SendLock. Its 17 bytes go through BytesToString, and the
        // GBK text is converted to UTF-8 for the box.
        std::lock_guard lock(g_SendLock);
        model = BytesToString(g_DeviceModel, 17);
    }
    dialog.m_strDeviceVersion = QString::fromStdString(GbkToUtf8(model));
    dialog.DoModal();
}

void CViewServices::OnVersionButton()
{
    // Accepting the version dialog chains straight into OnFirmwareUpdate; any other result ends
    // here.
    CVersionDlg dialog(this);
    if (dialog.DoModal() == QDialog::Accepted)
        OnFirmwareUpdate();
}

void CViewServices::OnSelectModel()
{
    CSelectModalDlg dialog(this);
    dialog.SetView(this);
    dialog.DoModal();
}

void CViewServices::OnLockButton()
{
    CMyEncrypt dialog(this);
    // The dialog gets mode 1 while unlocked and 0 while locked. The stored password is copied into
    // it under g_SendLock.
    dialog.SetMode(m_bUnlocked != 0 ? 1 : 0);
    {
        std::lock_guard lock(g_SendLock);
        dialog.m_nPassword = static_cast<int>(GetLockPassword());
    }
    switch (dialog.DoModal())
    {
    // On unlock, the view switches layout first. The lock_guard below then holds g_SendLock from
    // its line to the break, covering both the password clear and the SYS_LOCK send.
    case CMyEncrypt::kUnlocked:
    {
        if (!ConnectedOrSaySo(*this))
            break;
        m_bUnlocked = 1;
        ShowLockedLayout(1);
        std::lock_guard lock(g_SendLock);
        SetLockPassword(0);
        SendCommand(SYS_LOCK, 0);
        break;
    }
    // The new password is stored and sent under one hold of g_SendLock. The lock is released
    // before the view changes to its locked state and layout.
    case CMyEncrypt::kNewPassword:
    {
        if (!ConnectedOrSaySo(*this))
            break;
        {
            std::lock_guard lock(g_SendLock);
            SetLockPassword(static_cast<std::uint32_t>(dialog.m_nPassword));
            SendCommand(SYS_LOCK, 0);
        }
        m_bUnlocked = 0;
        ShowLockedLayout(0);
        break;
    }
    case CMyEncrypt::kFactoryResetExit:
    {
        // The reset asks before it checks the connection. A Yes without a device still ends with
        // the not-connected message and sends nothing.
        const int answer = ShowMessageBox(
            g_Language != 0
                ? QStringLiteral("恢复出厂设置后，您的所有数据都将丢失。此过程不可恢复！选择“是”清除数据，选"
                                 "择“否”不执行任何操作。")
                : QStringLiteral(
                      "After restoring the factory settings, all your data will be lost. This process is "
                      "not recoverable!  Choose 'YES' to clear the data, and choose 'NO' to do nothing."),
            MessageBoxPort::YesNo, MessageBoxPort::Question, this);
        if (answer != MessageBoxPort::IdYes)
            break;
        if (ConnectedOrSaySo(*this))
            SendCommand(SYS_FACTORY_RESET, 0);
        break;
    }
    default:
        // Cancelled in set mode, or closed: nothing.
        break;
    }
}
