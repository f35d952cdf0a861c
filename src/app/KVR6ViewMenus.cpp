// The view's buttons and menus: the main and preset popup menus, the dialogs they open, the
// language switch, minimising and closing the borderless window, and the wiring of the controls.

#include "KVR6View.h"

#include "BitButton.h"
#include "CurSYSDlg.h"
#include "DataDefine.h"
#include "DataViewDlg.h"
#include "DelayDlg.h"
#include "DeviceConnection.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterDlg.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PopupMenuPort.h"
#include "XPButton.h"

#include <QMetaObject>

std::vector<MenuEntry> CKVR6View::MainMenu() const
{
    // The source volume item has a different command ID in each language, and OnCommand handles
    // both.
    if (g_Language == 1)
        return {MenuEntry::Item(ID_FIRMWARE_UPDATE, QStringLiteral("固件更新")),
                MenuEntry::Item(ID_LANGUAGE, QStringLiteral("英文")),
                MenuEntry::Item(ID_SOURCE_VOLUME_ZH, QStringLiteral("音源音量")),
                MenuEntry::Item(ID_ABOUT_DEVICE, QStringLiteral("关于"))};
    return {MenuEntry::Item(ID_FIRMWARE_UPDATE, QStringLiteral("Firmware Update")),
            MenuEntry::Item(ID_LANGUAGE, QStringLiteral("Chinese")),
            MenuEntry::Item(ID_SOURCE_VOLUME_EN, QStringLiteral("SourceVolume")),
            MenuEntry::Item(ID_ABOUT_DEVICE, QStringLiteral("About"))};
}

QRect CKVR6View::ScreenRect(int id) const
{
    const QWidget* control = ControlAs<QWidget>(id);
    // Returns the control's rectangle in global screen coordinates, which the popups are placed
    // against.
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

void CKVR6View::OnMenuButton()
{
    const QRect button = ScreenRect(kMenuButton);
    // The menu opens 10 pixels left of the button and 5 pixels below its bottom edge.
    const QPoint at(button.left() - 10, button.top() + button.height() + 5);
    // A result of zero, when no item was chosen, runs no command.
    if (const int command = RunPopupMenu(MainMenu(), at, this))
        OnCommand(command);
}

void CKVR6View::OnCommand(int command)
{
    switch (command)
    {
    case ID_LANGUAGE:
        OnLanguageMenu();
        return;
    case ID_FIRMWARE_UPDATE:
        OnFirmwareUpdate();
        return;
    case ID_SOURCE_VOLUME_ZH:
    case ID_SOURCE_VOLUME_EN:
        OnSourceVolume();
        return;
    case ID_ABOUT_DEVICE:
        OnAbout();
        return;
    // Any command ID not listed here is passed to the preset handler.
    default:
        OnPresetCommand(command);
        return;
    }
}

void CKVR6View::OnLanguageMenu()
{
    // Zero becomes 1 and every other value becomes 0.
    g_Language = g_Language == 0 ? 1 : 0;
    ApplyLanguage();
}

void CKVR6View::OnAllBypassButton()
{
    OutputOnViewAllBypass();
}

void CKVR6View::OnMinimize()
{
    // The minimise is queued, so it runs only after the click handler has returned.
    QMetaObject::invokeMethod(window(), &QWidget::showMinimized, Qt::QueuedConnection);
}

void CKVR6View::OnCloseButton()
{
    // The communication thread is stopped and the device path released before m_Closed is set and
    // the window closes.
    StopCommThread(0);
    ReleaseDevicePath();
    m_Closed = 1;
    window()->close();
}

void CKVR6View::OnMixWindowButton()
{
    // A second mix dialog is never opened while one is open; OnMixDlgClosed clears the pointer so
    // that another can be opened.
    if (!m_pMixDlg)
        m_pMixDlg = CLimiterDlg::OpenFor(this);
}

void CKVR6View::OpenDelayWindow()
{
    if (m_pDelayDlg)
        return;
    // Below the CH1 select button, 80 pixels left of it.
    m_pDelayDlg = CDelayDlg::OpenFor(this);
}

void CKVR6View::OnDataViewButton()
{
    // The data view dialog is modal and works on the model and the view through the pointers it is
    // given.
    CDataViewDlg dialog;
    dialog.m_pData = m_pModel;
    dialog.m_pView = this;
    dialog.exec();
}

// The limiter dialog of the hidden system button; it writes into the model, its result means nothing.
void CKVR6View::OnSystemButton()
{
    CCurSYSDlg dialog;
    dialog.m_pData = m_pModel;
    dialog.exec();
}

void CKVR6View::OnDelayWindowClosed()
{
    // The dialog is deleted, then the pointer is cleared, so that OpenDelayWindow can create a new
    // one.
    delete m_pDelayDlg.data();
    m_pDelayDlg = nullptr;
}

void CKVR6View::OnMixDlgClosed()
{
    delete m_pMixDlg.data();
    m_pMixDlg = nullptr;
}

// ---- The output editor panel ----------------------------------------------------------------------

// The output editor panel (dialog 136) fills frame 1368; before it shows a channel it learns the
// view and the model.
void CKVR6View::CreateOutputPanel()
{
    auto* panel = new COutputDlg();
    m_pOutput = panel;
    // The panel is created inside the output frame, its controls are set up, and it stays hidden
    // until SelectChannel shows it, sized to fill the frame.
    panel->Create(OutputFrame());
    panel->InitControls();
    panel->Show(COutputDlg::kHide);
    panel->setGeometry(OutputFrame()->rect());
}

void CKVR6View::OutputLoadChannel()
{
    // Without a panel, a load does nothing, and each output wrapper below does the same.
    if (!m_pOutput)
        return;
    // The view and model pointers are set again before every load, so the panel reads the model
    // that RefreshAll last took from the document.
    m_pOutput->m_pView = this;
    m_pOutput->m_pData = m_pModel;
    // The controls a load changes are drawn together at the next paint, and only those.
    m_pOutput->LoadChannel();
}

void CKVR6View::OutputSetLanguage()
{
    if (m_pOutput)
        m_pOutput->SetLanguage();
}

void CKVR6View::OutputRefreshModeControls(int mode)
{
    if (m_pOutput)
        m_pOutput->RefreshModeControls(mode);
}

void CKVR6View::OutputUpdateBandFromGraph(int band)
{
    if (m_pOutput)
        m_pOutput->UpdateBandFromGraph(band);
}

void CKVR6View::OutputOnViewAllBypass()
{
    if (m_pOutput)
        m_pOutput->OnViewAllBypass();
}

// ---- Model variant and lock ----------------------------------------------------------------------

void CKVR6View::SetModelVariant(int flag)
{
    // Any non-zero flag is stored as 1.
    m_bDualSub = flag != 0 ? 1 : 0;
    CKTV_OutData& ch5 = *m_pModel->GetOutData(4);
    // Left and right subwoofers, or a centre output on CH5.
    ch5.GetHPFilter()->SetFrequency(m_bDualSub ? 20 : 256, 1);
    ch5.GetLPFilter()->SetFrequency(m_bDualSub ? 500 : 2000, 1);
    // The panel, the crossover controls and the graph refresh only when CH5 is the current
    // channel.
    if (g_CurrentChannel == 4)
    {
        OutputLoadChannel();
        RefreshCrossoverControls();
        Graph()->Redraw(-1);
    }
}

void CKVR6View::ShowLockedLayout(int show)
{
    m_bUnlocked = show != 0 ? 1 : 0;
    // Each editing control is visible only while unlocked, and the speaker position controls then
    // follow the same state.
    for (int id : m_EditingControls)
        ControlAs<QWidget>(id)->setVisible(m_bUnlocked != 0);
    ShowSpeakerPositionControls();
    update();
}

// ---- Wiring ---------------------------------------------------------------------------------------

void CKVR6View::ConnectHandlers()
{
    // Each clicked signal is connected with the view as its context, so the connections end when
    // the view is destroyed.
    const auto onClick = [this](int id, auto handler)
    { connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this, handler); };
    onClick(kConnect, [this] { OnConnectButton(); });
    onClick(kMenuButton, [this] { OnMenuButton(); });
    onClick(kPresetPopup, [this] { OnPresetPopup(); });
    onClick(kLockButton, [this] { OnLockButton(); });
    onClick(kProgramButton, [this] { OnProgramButton(); });
    onClick(kSystemButton, [this] { OnSystemButton(); });
    onClick(kVersionButton, [this] { OnVersionButton(); });
    onClick(kSourcePopup, [this] { OnSourcePopupButton(); });
    onClick(kClose, [this] { OnCloseButton(); });
    onClick(kMinimise, [this] { OnMinimize(); });
    onClick(kAllBypass, [this] { OnAllBypassButton(); });
    onClick(kMixWindow, [this] { OnMixWindowButton(); });
    onClick(kDelayWindow, [this] { OpenDelayWindow(); });
    onClick(kDataView, [this] { OnDataViewButton(); });
    onClick(kMasterOn, [this] { OnMasterOnButton(); });
    onClick(kDelayUnitMs, [this] { OnUnitMs(); });
    onClick(kResetEq, [this] { OnResetChannelEq(); });
    for (int i = 0; i < kOutputChannels; ++i)
    {
        // Each channel's handlers capture the channel index by value.
        onClick(kSelectFirst + i, [this, i] { OnSelectButton(i); });
        onClick(kMuteFirst + i, [this, i] { ToggleMute(i); });
        onClick(kPolarityFirst + i, [this, i] { TogglePolarity(i); });
        onClick(kCurveFirst + i, [this, i] { ToggleCurveLine(i); });
        onClick(kLinkFirst + i, [this, i] { ShowLinkPopup(i); });
        onClick(kTypeFirst + i, [this, i] { ShowChannelTypeMenu(i); });
    }
    // The position buttons pass their control ID, not an index, to OnPositionButton.
    for (int id = kPositionFirst; id < kPositionFirst + kPositionCount; ++id)
        onClick(id, [this, id] { OnPositionButton(id); });

    // A field and its spin share one handler, which reads the value through the spin.
    const auto onCommand = [this](int editId, int spinId, auto handler)
    {
        connect(ControlAs<CNumEdit>(editId), &CNumEdit::Command, this, handler);
        connect(ControlAs<CNumSpin>(spinId), &CNumSpin::Command, this, handler);
    };
    onCommand(kMasterEdit, kMasterSpin, [this] { OnMasterVolumeEdit(); });
    onCommand(kHpEdit, kHpSpin, [this] { OnHpFrequencyChanged(); });
    onCommand(kLpEdit, kLpSpin, [this] { OnLpFrequencyChanged(); });
    for (int i = 0; i < kOutputChannels; ++i)
        onCommand(kGainEditFirst + i, kGainSpinFirst + i, [this, i] { OnOutputGainChanged(i); });
    for (int k = 0; k < kPositionCount; ++k)
        onCommand(kDelayFieldFirst + k, kDelaySpinFirst + k, [this, k] { OnPositionDelayEdit(k); });
}

void CKVR6View::OnSelectButton(int channel)
{
    // The CH2 button selects even when CH2 is current.
    if (channel != m_CurrentChannel || channel == 1)
        SelectChannelIfActive(channel);
}
