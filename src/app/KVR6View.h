#pragma once

// The main view: the one window the user works in. Its surface is the background picture of the
// language; on it sit the 466 controls of its template, placed in dialog units: the master
// controls, six channel strips, the response graph with its curve buttons, the crossover block,
// the car picture with the speaker positions and their delays, and the frame that holds the
// output editor. Controls keep their template ids; those the template keeps hidden are built and
// prepared like the others and never shown.
//
// Every control shows the model. Handlers change the model through its setters first and the
// controls second; edits reach the device through the change stamps, or at once through the
// connection's system writes. The view owns the device connection and forwards its device
// operations to it; it holds no protocol logic of its own.

#include "ControlLookup.h"
#include "DelayDlg.h"
#include "DeviceClock.h"
#include "LimiterDlg.h"
#include "OutputDlg.h"
#include "PopupMenuPort.h"
#include "ViewMessagePoster.h"
#include "ViewServices.h"
#include "hLinkDialog.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBitmapSlider;
class CBtnPng;
class CComBoxBtn;
class CDisplayDlg;
class CKTV_OutData;
class CMsgBox;
class CNumEdit;
class CNumSpin;
class CSLamp;
class HidPort;

class CKVR6View : public CViewServices
{
    Q_OBJECT

public:
    // Notify ids of the drop-down lists.
    enum ListIds : int
    {
        kSourceListId = 3965,
        kHpFamilyList = 5514,
        kHpSlopeList = 5515,
        kLpFamilyList = 5516,
        kLpSlopeList = 5517,
        kDelayUnitListId = 2060,
        kLevelListId = 3966,
    };
    // Menu commands.
    enum Commands : int
    {
        ID_PRESET_RECALL_ZH = 32771,
        ID_PRESET_STORE_ZH = 32772,
        ID_LANGUAGE = 32774,
        ID_ABOUT_DEVICE = 32776,
        ID_FIRMWARE_UPDATE = 32777,
        ID_SPEAKER_TYPE_ZH = 32793, // + code
        ID_PRESET_RECALL_EN = 32827,
        ID_PRESET_STORE_EN = 32828,
        ID_SPEAKER_TYPE_EN = 32829, // + code
        ID_SOURCE_VOLUME_ZH = 32854,
        ID_SOURCE_VOLUME_EN = 32855,
    };
    static constexpr int kControlCount = 466;

    // The link goes through port on clock; claimsFolder holds the device claims (empty: the
    // user's runtime folder).
    CKVR6View(CKVR6Doc& document, HidPort& port, QWidget* parent = nullptr,
              DeviceClock& clock = SystemClock(), std::string claimsFolder = std::string());
    ~CKVR6View() override;

    // Builds, prepares and fills every control, and posts the first connection attempt. Called
    // once, when the document opens.
    void OnInitialUpdate();

    // ---- CViewServices -------------------------------------------------------------------------
    CKVR6Doc* GetDocument() override { return &m_Document; }
    CDeviceConnection* Connection() override { return m_Connection.get(); }
    CFStatic* Graph() override;
    CBitButton* AllBypassButton() override;
    CXPButton* EqModeButton() override;
    CEnTabCtrl* OutputFrame() override;
    CGradientProgressCtrl* Progress() override;
    QWidget* Control(int id) override;
    // Control id as the class the caller drives it as; a control missing or of another class ends
    // the program, naming the id and both classes.
    template <typename T> T* ControlAs(int id) const { return CheckedControl<T>(FindControl(id), id); }
    void ApplyLanguage() override;
    void ShowPresetName(const QString& name) override;
    void ShowWholePresetName(const QString& name) override;
    void RefreshRoutingButtons() override;
    void ShowPositionDelays() override;
    void SelectListeningPosition(int position, int send) override;
    void ResetGroupEq() override;
    void ResetGroupEqAfterModeChange() override;
    void SetModelVariant(int flag) override;
    void ShowLockedLayout(int show) override;

    // ---- ConnectionView ------------------------------------------------------------------------
    void ShowConnectFailure() override;
    void WithdrawConnectFailure() override;
    void ShowFirmwareMessage() override;
    void SetConnectButtonBitmap(bool connected) override;
    void ShowDisconnected() override;
    void ShowTransferPopup(int count, int flag) override;
    void HideTransferPopup() override;
    void RefreshAll() override;
    void ShowDeviceSource(int code) override;
    void ShowDeviceVolume(int volume) override;
    void ShowDeviceState(int state) override;
    void ShowListeningPositionReset() override;

    // ---- Refresh, selection, drawing -----------------------------------------------------------
    void SelectChannel(int channel);
    void SelectChannelIfActive(int channel);
    void UpdateModeUi();
    int SourceCodeToIndex(int code) const;
    void RefreshPositionDelays();
    void RefreshTypeButtonTexts();
    void ShowSpeakerPositionControls();
    void OnGraphChanged(int bandCode);
    void OnFilterParamChanged(int bandCode);
    void OnGraphBandEdited(int band);
    void RefreshCrossoverControls();
    void RefreshChannelStrip(int channel);
    void UpdateLinkButtons();
    void ClearLinkSelection();
    int CurrentChannel() const { return m_CurrentChannel; }
    // The picture the view's surface shows now.
    int BackgroundId() const;
    // The surface's pictures, unlocked and locked, English and Chinese.
    static constexpr int kBackgroundEnglish = 284;
    static constexpr int kBackgroundChinese = 285;
    static constexpr int kLockedEnglish = 822;
    static constexpr int kLockedChinese = 823;

    // ---- Master and channel strips -------------------------------------------------------------
    int OnSliderMoved(int id);
    int OnSliderMoving(int id);
    void OnMasterVolumeEdit();
    void OnMasterOnButton();
    void OnGainSlider(int channel);
    void OnOutputGainChanged(int channel);
    void PropagateGainToGroup(int channel, int delta);
    void ToggleMute(int channel);
    void TogglePolarity(int channel);
    void ToggleCurveLine(int channel);
    void OnListSelect(int listId, int index);
    void OnSettingChange();

    // ---- Speaker positions, types and delays ---------------------------------------------------
    void OnPositionButton(int button);
    // The type menu of a channel, its items greyed and checked by the codes in use.
    std::vector<MenuEntry> ChannelTypeMenu(int channel) const;
    void ShowChannelTypeMenu(int channel);
    void OnSpeakerTypeMenu(int command);
    void ApplySpeakerTypeDefaults(int code, int channel);
    void ApplySpeakerTypeRouting(int code, int channel);
    void OnPositionDelayEdit(int k);
    void SetPositionDelay(int delay, int channel);
    void OnUnitMs();

    // ---- Crossover, equaliser reset, links ------------------------------------------------------
    void OnHpFamilySelected(int family);
    void OnHpSlopeSelected(int slope);
    void OnLpFamilySelected(int family);
    void OnLpSlopeSelected(int slope);
    void OnHpFrequencyChanged();
    void OnLpFrequencyChanged();
    // Moves the high-pass or low-pass of the channels coupled to the current one by deltaHz, each
    // within 20 Hz to 20 kHz and its own other filter: the crossover block's edits and the graph's
    // handles keep the linked channels' offsets.
    void ShiftGroupHighPass(int deltaHz);
    void ShiftGroupLowPass(int deltaHz);
    void OnResetChannelEq();
    void ShowLinkPopup(int channel);
    void OnLinkGroupSelected(int choice);
    void CopyChannel(int source, int destination);
    void CopyChannelAndRefresh(int source, int destination);
    ChLinkDialog* LinkPopup() const { return m_pLinkPopup; }
    int PopupChannel() const { return m_PopupChannel; }

    // ---- Menus, launchers and the window ------------------------------------------------------
    void OnMenuButton();
    void OnCommand(int command);
    void OnLanguageMenu();
    void OnAllBypassButton();
    COutputDlg* OutputPanel() const { return m_pOutput; }
    void OnMixWindowButton();
    void OpenDelayWindow();
    void OnDataViewButton();
    void OnSystemButton();
    // The channel-type dialog (no button opens it) and what its result does.
    void OnChannelTypeDialog();
    void ApplyChannelTypeChoice(int result);
    CLimiterDlg* MixWindow() const { return m_pMixDlg; }
    CDelayDlg* DelayWindow() const { return m_pDelayDlg; }
    void OnMinimize();
    void OnCloseButton();
    void OnConnectButton();
    void OnSelectButton(int channel);
    void OnDelayWindowClosed();
    void OnMixDlgClosed();
    void StopCommThread(int forget);
    void ReleaseDevicePath();
    int IsClosed() const { return m_Closed; }
    // Looks for the amplifier now, as the presence timer does every second.
    void CheckDevicePresence();

    // Called once, after the first paint of the view (start-up measurements).
    static void SetFirstPaintHook(std::function<void()> hook);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Building the template's controls and preparing them (KVR6ViewControls.cpp).
    void CreateTemplateControls();
    void CreateTopBar();
    void CreateChannelStrips();
    void CreateGraphBlock();
    void CreateCrossoverBlock();
    void CreateSpeakerBlock();
    void CreateEqualiserButtons();
    void CreateHiddenControls();
    void InitControls();
    void InitHiddenControls();
    void ConnectHandlers();
    template <typename Control> Control* Make(int id, int x, int y, int width = 0, int height = 0);
    void Register(int id, QWidget* control);

    QWidget* FindControl(int id) const;

    // Language (KVR6ViewLanguage.cpp).
    void FillCrossoverLists();
    void FillSourceList();
    void SetUnitIndicator(int index, bool on);
    void SetDelayUnit(int unit);

    // The menus (KVR6ViewMenus.cpp).
    std::vector<MenuEntry> MainMenu() const;
    QRect ScreenRect(int id) const;

    // The output editor panel inside frame 1368.
    void CreateOutputPanel();
    void OutputLoadChannel();
    void OutputSetLanguage();
    void OutputRefreshModeControls(int mode);
    void OutputUpdateBandFromGraph(int band);
    void OutputOnViewAllBypass();

    // Handlers' pieces.
    void OnSliderNotice(int id, bool released);
    void StoreMasterVolume(int volume);
    void ApplyChannelTypeMenuRules(std::vector<MenuEntry>& menu, int channel) const;
    void OnFamilySelected(bool highPass, int family);
    void OnSlopeSelected(bool highPass, int slope);
    void ClosePopup();
    void JoinGroup(int joining, int group);
    // Bit i for each channel whose curve is drawn besides the current one.
    static unsigned CurveMask();

    // Equaliser reset (KVR6ViewEq.cpp).
    void ResetChannelEq(int channel);
    void RunGroupReset(bool refreshUnderLock);

    void ShowMessage(const QString& chinese, const QString& english);
    void ShowNameText(const QString& shown);
    bool DispatchUserMessage(const class UserMessageEvent& message);
    bool IsInView(QObject* object) const;
    bool HandleKey(QObject* watched, class QKeyEvent* key);
    QImage CurrentBackground() const;

    CKVR6Doc& m_Document;
    HidPort& m_Port;
    DeviceClock& m_Clock;
    std::string m_ClaimsFolder;
    ViewMessagePoster m_Poster;
    std::unique_ptr<CDeviceConnection> m_Connection;
    QTimer m_PresenceTimer;
    CMsgBox* m_MsgBox = nullptr;
    std::unique_ptr<CDisplayDlg> m_TransferDlg;
    std::map<int, QWidget*> m_Controls;
    // The controls the lock hides: every control shown at the start but the connect, menu,
    // minimise and close buttons.
    std::vector<int> m_EditingControls;
    // The output editor panel inside frame 1368.
    QPointer<COutputDlg> m_pOutput;

    int m_Closed = 0;
    int m_CurrentChannel = 0;
    CKTV_Data* m_pModel = nullptr;
    CKTV_OutData* m_pCurrentOut = nullptr;
    QString m_AppFolder;
    std::array<std::uint8_t, 6> m_SourceCodes{0, 1, 2, 3, 5, 6};
    std::array<bool, 3> m_UnitIndicatorOn{};
    QPointer<CLimiterDlg> m_pMixDlg;
    QPointer<ChLinkDialog> m_pLinkPopup;
    QPointer<CDelayDlg> m_pDelayDlg;
    int m_PopupChannel = 0;
    QRect m_DragRect;
    int m_Dragging = 0;
    QPoint m_DragStart;
    bool m_Painted = false;
};

// The page of the channel editor; 3 (the channel page) throughout.
extern int g_CurrentPage;
// Per channel, whether its curve is drawn on the graph besides the current channel's.
extern int g_CurveVisible[12];
