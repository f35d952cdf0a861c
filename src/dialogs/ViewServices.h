#pragma once

// What the editor dialogs use of the main view: its state flags, the controls of its own that the
// output editor drives, its device operations and the view operations the dialogs call back. The
// main view (CKVR6View) derives from it; dialog tests derive a small view of their own, so every
// dialog builds and is tested without the main window.
//
// The device operations are the connection's own (CDeviceConnection): the view forwards them and
// holds no protocol logic. Everything here runs on the user-interface thread.

#include "ConnectionView.h"
#include "FirmwareSettings.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class CBitButton;
class CDeviceConnection;
class CEnTabCtrl;
class CFStatic;
class CGradientProgressCtrl;
class CKTV_Data;
class CKVR6Doc;
class CSourceLoadDlg;
class CSourceSaveDlg;
class CXPButton;

class CViewServices : public QWidget, public ConnectionView
{
    Q_OBJECT

public:
    explicit CViewServices(QWidget* parent = nullptr);
    ~CViewServices() override;

    // ---- State the dialogs read ----------------------------------------------------------------
    // 1 while the device link is open; follows the connection (SetConnectButtonBitmap).
    int m_bConnected = 0;
    // 1 left-and-right subwoofer mode, 0 centre output mode.
    int m_bDualSub = 1;
    // 1 unlocked (editing controls shown), 0 locked.
    int m_bUnlocked = 1;
    // Frames of the batch being queued; its final value is the progress range.
    int m_nBatchCount = 0;
    // 1 while the preset load dialog was opened last, 2 for the save dialog, 0 otherwise.
    int m_nPresetDlgMode = 0;
    // The open preset quick-select popup, or null; the popup clears it when it closes.
    QPointer<QWidget> m_pSourceChangeDlg;

    // ---- The document and the link -------------------------------------------------------------
    virtual CKVR6Doc* GetDocument() = 0;
    CKTV_Data* GetModel();
    // The device link the operations below go through; null while the view has none.
    virtual CDeviceConnection* Connection() = 0;

    // ---- The ids of the view's controls, as its template numbers them ---------------------------
    // The view, its handlers and the dialogs name its controls by these; a range runs from its
    // first id over the channels or places it serves.
    enum ControlIds : int
    {
        // The top bar.
        kConnect = 1413,
        kMasterEdit = 2225,
        kMasterSpin = 2226,
        kMasterSlider = 2227,
        kMasterOn = 2280,
        kMenuButton = 2065,
        kPresetPopup = 3415,
        kMixWindow = 3418,
        kSourceList = 2400,
        kDataView = 8803,
        kMinimise = 2282,
        kClose = 2281,
        // The channel strips, CH1 onwards (the template has twelve channels' worth of some).
        kSelectFirst = 6703,
        kMuteFirst = 6052,
        kPolarityFirst = 1944,
        kLinkFirst = 1952,
        kTypeFirst = 3400,
        kGainSliderFirst = 8650,
        kGainEditFirst = 8630,
        kGainSpinFirst = 8610,
        // The three system words, fields, spins and faders after the eight channels' gains.
        kSystemWordSliderFirst = 8658,
        kSystemWordEditFirst = 8638,
        kSystemWordSpinFirst = 8618,
        // The response graph, its curve buttons and the output editor's tab frame.
        kGraph = 1000,
        kCurveFirst = 2103,
        kOutputFrame = 1368,
        // The crossover block.
        kHpEdit = 5500,
        kHpSpin = 5501,
        kLpEdit = 5502,
        kLpSpin = 5503,
        kHpFamily = 5510,
        kHpSlope = 5511,
        kLpFamily = 5512,
        kLpSlope = 5513,
        // The car: speaker position buttons, their delay fields and spins, the delay window and
        // units, the speaker layout picture.
        kPositionFirst = 2700,
        kDelayFieldFirst = 2580,
        kDelaySpinFirst = 2610,
        // The delay field after which Tab goes on to the output editor.
        kLastDelayFieldInTabOrder = kDelayFieldFirst + 5,
        kDelayWindow = 7146,
        kDelayUnitMs = 2285,
        kDelayUnitInch = 2286,
        kDelayUnitCm = 2287,
        kUnitIndicatorFirst = 2307,
        kSpeakerLayout = 3417,
        // The equaliser buttons.
        kResetEq = 2331,
        kAllBypass = 2388,
        kEqMode = 2306,
        // Hidden controls that the view still keeps up to date.
        kPresetNameField = 1002,
        kTitleLabel = 2284,
        kProgressBar = 1414,
        kTransferBar = 2397,
        kLevelLamp = 2399,
        kLevelList = 3416,
        kDelayUnitList = 2064,
        kListenPositionFirst = 2066,
        kPositionDelayLabelFirst = 8960,
        // The pair and whole-car link buttons.
        kCarLinkFirst = 2247,
        kCarLinkLast = 2250,
        kRoutingFirst = 7001,
        // Hidden buttons with handlers of their own.
        kLockButton = 7145,
        kProgramButton = 8801,
        kSystemButton = 8802,
        kVersionButton = 8804,
        kSourcePopup = 8805,
    };
    // The speaker positions of the car, each with its button and its delay field.
    static constexpr int kPositionCount = 18;

    // ---- Controls of the view that the dialogs reach ---------------------------------------------
    // The main view's template holds every one of these: its lookup ends the program, naming the
    // id, when the id names no control or one of another class (ControlAs), so it never gives
    // null. A view that lacks one (a test's) gives null for it, and the dialogs then leave it be.
    virtual CFStatic* Graph() = 0;                 // kGraph
    virtual CBitButton* AllBypassButton() = 0;     // kAllBypass
    virtual CXPButton* EqModeButton() = 0;         // kEqMode
    virtual CEnTabCtrl* OutputFrame() = 0;         // kOutputFrame, the output editor's parent
    virtual CGradientProgressCtrl* Progress() = 0; // kProgressBar
    // Any control of the view by its id (placement of the modeless windows); null when none.
    virtual QWidget* Control(int id) = 0;

    // ---- Device operations, forwarded to the connection ----------------------------------------
    void DownloadPreset(int preset, int packFirst);
    void UploadPreset(int preset);
    void DownloadAll();
    void SendCommand(int subCommand, int value);
    void MuteLinkGroup(int channel, int mute);
    virtual void MuteAroundSend(int channel, int ignored);
    // Called with 1 before and 0 after a link-group mute-and-resend sequence; does nothing.
    void GroupSendHook(int phase);

    // ---- View operations the dialogs call ------------------------------------------------------
    virtual void ApplyLanguage() = 0;
    // Shows the first 13 characters of name in the preset name label and, after the model prefix,
    // in the title label.
    virtual void ShowPresetName(const QString& name) = 0;
    // The same display without the cut to 13 characters: a name field's 15 characters show whole.
    // The view shows it uncut; by default it goes through ShowPresetName.
    virtual void ShowWholePresetName(const QString& name) { ShowPresetName(name); }
    // ShowWholePresetName of the live image's preset name (at most 15 characters, trimmed).
    void ShowCurrentPresetName();
    virtual void RefreshRoutingButtons() = 0;
    virtual void ShowPositionDelays() = 0;
    virtual void SelectListeningPosition(int position, int send) = 0;
    virtual void ResetGroupEq() = 0;
    virtual void ResetGroupEqAfterModeChange() = 0;
    virtual void SetModelVariant(int flag) = 0;
    virtual void ShowLockedLayout(int show) = 0;
    // The main view's preset file commands (shared by the view and the preset dialogs): 1 done,
    // 0 cancelled or failed (the message shown). The file dialogs start in DataFolder().
    virtual int DoLoadPresetFile();
    virtual int DoSavePresetFile();
    virtual int DoLoadAllPresetsFile();
    // Not connected: the connection failure message, 0. Else asks for the all-presets file
    // (DoChooseAllPresetsFile) and reads presets 1..6 from the device; the file is written by
    // SaveAllPresetsFile when the last one has arrived.
    virtual int UploadAllToFile();
    // The save dialog of the all-presets file: path and title into g_AllPresetsPath and
    // g_AllPresetsTitle; 0 when cancelled.
    int DoChooseAllPresetsFile();
    // ConnectionView: the last preset of the read has arrived: writes g_AllPresetsPath.
    void SaveAllPresetsFile() override;

    // The steps of those commands once the file is chosen, shared with the preset dialogs; their
    // messages show over `parent` (the view when null). A load that fails changes nothing.
    // One preset: the file into the live image, sent as the current settings with the outputs
    // muted around it, its title shown.
    int LoadPresetFile(const QString& path, QWidget* parent = nullptr);
    // All presets: system block, banks, live image and listening positions, all sent.
    int LoadAllPresetsFile(const QString& path, QWidget* parent = nullptr);
    // The live image (outputs packed first) into a one-preset file, its title shown.
    int SavePresetFile(const QString& path, QWidget* parent = nullptr);
    // Reads presets 1..6 of the device into the banks (42 requests, the progress popup); the
    // last reply leads to SaveAllPresetsFile. Not connected: the connection failure message, 0.
    int UploadAllPresets();

    // ---- The preset dialogs and their launchers (the view's handlers call these) ---------------
    // Commands 32771 and 32827: the preset load dialog; 32772 and 32828: the save dialog. Both
    // are kept by the view and set up again at every opening.
    void OnPresetRecall();
    void OnPresetStore();
    // Button 3415: the preset popup menu under the menu button 2065; the command chosen runs.
    void OnPresetPopup();
    // Runs one of the four preset menu commands; false for any other command.
    bool OnPresetCommand(int command);
    // Button 8801: the preset manager, modal.
    void OnProgramButton();
    // Button 8805: the preset quick-select popup under that button, one at a time.
    void OnSourcePopupButton();
    // UM_SOURCE_DLG_CLOSED: closes the quick-select popup when one is open.
    void OnSourceDlgClosed();
    // ConnectionView: preset names arrived; the open load or save dialog shows them.
    void OnPresetNamesChanged() override;
    CSourceLoadDlg* PresetLoadDlg();
    CSourceSaveDlg* PresetSaveDlg();
    // The folder the preset file dialogs start in: DataFile beside the program, or under the
    // user's documents folder when the program's folder is not writable.
    static QString DataFolder();

    // A delay of the device (steps of 1/48 ms) as text in the unit g_DelayUnit and the language
    // g_Language: "%0.3fMS", "%0.2fINCH", "%0.2fCM" (Chinese 毫秒, 英寸, 厘米); another unit
    // gives "".
    static QString FormatDelay(int delay);

    // ConnectionView: keeps m_bConnected with the link.
    void SetConnectButtonBitmap(bool connected) override;
    // ConnectionView: the firmware load's message boxes, and "Update successfully!" /
    // "固件更新完成!" when an update has really ended well.
    void ShowMessageText(const std::string& text) override;
    void ShowUpdateSuccess() override;

    // ---- The system dialogs' launchers (ViewServicesSystem.cpp) --------------------------------
    // Menu "Firmware Update" (32777): the firmware dialog; afterwards no update mode is left.
    void OnFirmwareUpdate();
    // Menu "SourceVolume" (32854, 32855): the source-volume dialog.
    void OnSourceVolume();
    // Menu "About" (32776): the About box with the device's model text (16 characters).
    void OnAbout();
    // Button 8804: the version dialog; its update button opens the firmware dialog.
    void OnVersionButton();
    // Command 32775: the model-selection dialog.
    void OnSelectModel();
    // Button 7145: the lock sequence. Unlocked: a new password locks the device (SYS_LOCK write)
    // and the view's editing controls. Locked: the password or the master code unlocks; the
    // dialog's factory-reset exit asks and queues the factory reset. Without a connected device
    // each of them says so and changes nothing.
    void OnLockButton();

    // The firmware file settings; the view fills the folder text, then reads them at its initial
    // update (LoadFirmwarePathSettings).
    CFirmwareSettings m_FirmwareSettings;

protected:
    // Takes UM_SOURCE_DLG_CLOSED; a view that handles events of its own passes the rest here.
    bool event(QEvent* event) override;

private:
    QPointer<CSourceLoadDlg> m_PresetLoadDlg;
    QPointer<CSourceSaveDlg> m_PresetSaveDlg;
};

// The one main view; null while none exists.
extern CViewServices* g_MainView;
// The selected output channel 0..5: the output editor's channel.
extern int g_CurrentChannel;
// The main view's delay display unit: 0 ms, 1 inch, 2 cm.
extern int g_DelayUnit;
// The product mode that selects the view's set-up; 1 in the running program.
extern int g_ProductMode;
// The system's locale id; 2052 is Chinese (then the version dialog names Chinese "中文").
extern int g_SystemLcid;

// The locale id of the system's language and country, for the few that matter here.
int SystemLocaleIdentifier();

// The dialogs' program-wide values as a freshly started program holds them, after those of the
// layers below (ResetDeviceUiState): CH1 selected, delays in ms, product mode 1, the system's
// locale id.
void ResetDialogsState();
