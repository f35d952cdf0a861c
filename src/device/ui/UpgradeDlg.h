#pragma once

// The firmware update dialog: the path of a DSP or hand-controller firmware file, a browse button,
// the progress of the update and the factory reset of the device. The update itself runs on the
// transfer thread (CFirmwareUpdate); the dialog starts it through the connection and follows its
// progress. While an update runs, closing, browsing and the factory reset are refused with
// "Don't close up the update!", and the start button does nothing.
//
// The transfer thread never touches the dialog: it counts answered frames in g_FirmwareProgress
// and writes its status text, and the dialog shows both on a timer of its own.

#include <QDialog>
#include <QPointer>
#include <QTimer>

class CBitButton;
class CDeviceConnection;
class CFirmwareSettings;
class CGradientProgressCtrl;
class CTransparentStatic;
class QLineEdit;

class CUpgradeDlg : public QDialog
{
    Q_OBJECT

public:
    CUpgradeDlg(CDeviceConnection& link, CFirmwareSettings& settings, QWidget* parent = nullptr);
    ~CUpgradeDlg() override;

    // Button 1881: loads g_FirmwarePath (taken from the edit), closes the live link and opens the
    // device in update mode.
    void OnStartUpdate();
    // Button 1883: chooses the file.
    void OnBrowse();
    // Button 2411: asks, then queues the factory reset when a device is connected; closes.
    void OnFactoryReset();

    // Shows the counted progress and the status text; the dialog's timer calls it.
    void PollProgress();
    // The update has really ended well: the open dialog's bar shows it complete. (The count of
    // answered frames stops a few short of the range.) Called by the view with its success box.
    static void ShowCompleted();

    static constexpr int kPathEdit = 1882;
    static constexpr int kBrowseButton = 1883;
    static constexpr int kProgressBar = 1414;
    static constexpr int kStartButton = 1881;
    static constexpr int kFactoryResetButton = 2411;
    static constexpr int kStatusLabel = 1886;

    // The dialog's pictures: backgrounds, then start, browse and factory reset (normal, hover,
    // pressed), English first, then Chinese.
    static constexpr int kBackgroundEn = 489;
    static constexpr int kBackgroundZh = 488;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void reject() override;

private:
    void OnInitDialog();
    void ShowRunningMessage();

    CDeviceConnection& m_Link;
    CFirmwareSettings& m_Settings;
    QLineEdit* m_PathEdit = nullptr;
    CBitButton* m_BrowseButton = nullptr;
    CGradientProgressCtrl* m_Progress = nullptr;
    CBitButton* m_StartButton = nullptr;
    CBitButton* m_FactoryResetButton = nullptr;
    CTransparentStatic* m_StatusLabel = nullptr;
    int m_Background = 0;
    QTimer m_PollTimer;
    // An update started here is being followed until it ends.
    bool m_Following = false;
};

// The open dialog's progress bar and status label; null while no firmware dialog is open.
extern QPointer<CGradientProgressCtrl> g_UpgradeProgressBar;
extern QPointer<CTransparentStatic> g_UpgradeStatusLabel;
