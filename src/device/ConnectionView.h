#pragma once

// What the connection logic asks of the main view: the messages it shows and the controls it
// sets. The main view implements it; tests record the calls. Every call is made on the
// user-interface thread.

#include <string>

class ConnectionView
{
public:
    virtual ~ConnectionView() = default;

    // "unable to connect" / "无法连接设备" through the message window.
    virtual void ShowConnectFailure() {}
    // The device is back and its settings are read: a connection-failure message that still
    // stands goes.
    virtual void WithdrawConnectFailure() {}
    // "Please Update the Firmware!" / "数据回传错误!" in a message box.
    virtual void ShowFirmwareMessage() {}
    virtual void SetConnectButtonBitmap(bool /*connected*/) {}
    // The link closed: progress bar to 0, preset name emptied, title "QAD-310", level lamp off,
    // transfer popup hidden.
    virtual void ShowDisconnected() {}
    // A batch was queued: the view's bar and the popup's bar get the range 0..count at 0, and the
    // popup is shown (flag 1 disables the preset dialog, 0 the popup's parent).
    virtual void ShowTransferPopup(int /*count*/, int /*flag*/) {}
    virtual void HideTransferPopup() {}
    // The model holds what the device sent: every control shows it again.
    virtual void RefreshAll() {}
    virtual void OnPresetNamesChanged() {}
    virtual void ShowDeviceSource(int /*code*/) {}
    virtual void ShowDeviceVolume(int /*volume*/) {}
    virtual void ShowDeviceState(int /*state*/) {}
    virtual void ShowListeningPositionReset() {}
    // A message box of the firmware load, in the text given.
    virtual void ShowMessageText(const std::string& /*text*/) {}
    // The update ended well: "Update successfully!" / "固件更新完成!".
    virtual void ShowUpdateSuccess() {}
    // The all-presets read for a file has ended: write the file.
    virtual void SaveAllPresetsFile() {}
};
