/*
 * Implements the main view. The constructor only builds the template controls and the device
 * connection; OnInitialUpdate, which must follow, binds the view to the document's model, prepares
 * and fills the controls, creates the transfer popup, starts the one-second presence check and
 * posts the first reconnect. Controls are looked up by id in m_Controls, and the typed accessors
 * go through ControlAs. Calls that touch the device are forwarded to the connection. User messages
 * go to the connection first and then to the view's own handlers. An application-wide event filter
 * handles Enter, Escape and Tab inside the view, and dragging the view moves its borderless
 * window.
 */
#include "KVR6View.h"

#include "FontStatic.h"
#include "NumEdit.h"

#include "ArtLibrary.h"
#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "ComBoxBtn.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DelayDlg.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "DisplayDlg.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "GradientProgressCtrl.h"
#include "HidPort.h"
#include "KTV_Data.h"
#include "KVR6Doc.h"
#include "LimiterDlg.h"
#include "MessageBoxPort.h"
#include "MsgBox.h"
#include "MyProgressCtrl.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PostUserMessage.h"
#include "SLamp.h"
#include "TransparentStatic.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "XPButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Starts at the channel page, the same value ResetAppState restores.
int g_CurrentPage = 3;
// One flag per channel, all zero at start: no extra curve is drawn until a channel's flag is set.
int g_CurveVisible[12] = {};

namespace
{
// A function-local static, so the hook exists on first use whatever the order of static
// initialisation, and one hook is shared by every view.
std::function<void()>& FirstPaintHook()
{
    static std::function<void()> hook;
    return hook;
}

constexpr int kPresenceCheckMs = 1000;
} // namespace

// Nothing connects here: the connection gets the document's model, the port, the poster and this
// view as its display, and only OnInitialUpdate starts using it.
CKVR6View::CKVR6View(CKVR6Doc& document, HidPort& port, QWidget* parent, DeviceClock& clock,
                     std::string claimsFolder)
    : CViewServices(parent), m_Document(document), m_Port(port), m_Clock(clock),
      m_ClaimsFolder(std::move(claimsFolder)), m_Poster(this)
{
    setFixedSize(1284, 669);
    setFocusPolicy(Qt::ClickFocus);
    // Declares that paintEvent paints every pixel, so Qt does not erase the widget before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_AppFolder = QCoreApplication::applicationDirPath();
    // Created without a parent; the destructor deletes it only while it still has none.
    m_MsgBox = new CMsgBox();
    m_Connection = std::make_unique<CDeviceConnection>(m_Document.GetData(), m_Port, m_Poster, *this, m_Clock,
                                                       m_ClaimsFolder);
    // The template: every control at its place, in its start visibility.
    CreateTemplateControls();
}

CKVR6View::~CKVR6View()
{
    // Removes the application-wide filter installed by OnInitialUpdate, so no key or mouse event
    // reaches a view that is being destroyed.
    qApp->removeEventFilter(this);
    m_PresenceTimer.stop();
    delete m_pLinkPopup.data();
    if (m_Closed == 0)
    {
        StopCommThread(0);
        ReleaseDevicePath();
    }
    // The transfer thread goes before anything it reports to.
    m_Connection.reset();
    // The global is cleared only if it still points at this view's popup, so a popup belonging to
    // another view stays registered.
    if (g_TransferDlg == m_TransferDlg.get())
        g_TransferDlg = nullptr;
    m_TransferDlg.reset();
    if (m_MsgBox != nullptr && m_MsgBox->parent() == nullptr)
        delete m_MsgBox;
}

void CKVR6View::OnInitialUpdate()
{
    m_Closed = 0;
    g_MainView = this;
    // The model pointer must be set before the graph attaches it and before InitControls fills the
    // controls from it.
    m_pModel = &GetDocument()->GetData();
    m_nPresetDlgMode = 0;
    m_FirmwareSettings.m_FirmwareFolder = m_AppFolder;
    Graph()->SetNotifyWnd(this);
    Graph()->AttachData(m_pModel);
    m_bConnected = 0;
    InitControls();
    // Runs after InitControls, so it records the visibility each control has once prepared. Every
    // control shown then, except the four frame buttons, joins the list the lock hides.
    for (const auto& [id, control] : m_Controls)
    {
        const bool frameButton = id == kConnect || id == kMenuButton || id == kMinimise || id == kClose;
        if (!control->isHidden() && !frameButton)
            m_EditingControls.push_back(id);
    }
    // The progress popup, made hidden; the reply side moves its bar from the transfer thread.
    m_TransferDlg = std::make_unique<CDisplayDlg>(this);
    g_TransferDlg = m_TransferDlg.get();
    g_TransferDlg->Hide();
    ApplyLanguage();
    // Each output channel loads its record from the current preset before RefreshAll shows it.
    for (int i = 0; i < kOutputChannels; ++i)
        m_pModel->GetOutData(i)->LoadRecord(g_CurrentPreset.outputs[i]);
    RefreshAll();
    // Arrival and removal of the amplifier: the devices present are compared every second.
    connect(&m_PresenceTimer, &QTimer::timeout, this, &CKVR6View::CheckDevicePresence);
    m_PresenceTimer.start(kPresenceCheckMs);
    UpdateModeUi();
    m_MsgBox->CreateWnd(this);
    m_FirmwareSettings.LoadFirmwarePathSettings();
    m_pMixDlg = nullptr;
    m_pLinkPopup = nullptr;
    m_pDelayDlg = nullptr;
    m_DragRect = rect();
    m_Dragging = 0;
    CMyProgressCtrl* bar = g_TransferDlg->Progress();
    // The sink keeps a raw pointer to the popup's bar. This holds because the destructor resets
    // the connection before the popup.
    m_Connection->Command().SetProgressSink([bar](int sequence) { bar->SetPos(sequence); });
    m_SourceCodes = {0, 1, 2, 3, 5, 6};
    g_StatusPollCount = 0;
    ConnectHandlers();
    // A change of the screen's work area sets the mode up again.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { OnSettingChange(); });
    // Installed last, once every handler is connected.
    qApp->installEventFilter(this);
    // Posted rather than called, so the first connection attempt runs from the event loop after
    // start-up has returned and the frame has been shown.
    PostUserMessage(QPointer<QObject>(this), UM_USB_RECONNECT, 0, 0);
}

// ---- Controls by id -------------------------------------------------------------------------------

QWidget* CKVR6View::Control(int id)
{
    return FindControl(id);
}

QWidget* CKVR6View::FindControl(int id) const
{
    const auto found = m_Controls.find(id);
    // An unknown id gives null.
    return found != m_Controls.end() ? found->second : nullptr;
}

CFStatic* CKVR6View::Graph()
{
    return ControlAs<CFStatic>(kGraph);
}
CBitButton* CKVR6View::AllBypassButton()
{
    return ControlAs<CBitButton>(kAllBypass);
}
CXPButton* CKVR6View::EqModeButton()
{
    return ControlAs<CXPButton>(kEqMode);
}
CEnTabCtrl* CKVR6View::OutputFrame()
{
    return ControlAs<CEnTabCtrl>(kOutputFrame);
}
CGradientProgressCtrl* CKVR6View::Progress()
{
    return ControlAs<CGradientProgressCtrl>(kProgressBar);
}

// ---- The link's messages and calls ----------------------------------------------------------------

void CKVR6View::ShowMessage(const QString& chinese, const QString& english)
{
    // Any nonzero g_Language picks the Chinese text.
    ShowMessageBox(g_Language ? chinese : english, MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
}

void CKVR6View::ShowConnectFailure()
{
    m_MsgBox->Show(QString::fromUtf8(g_Language ? "无法连接设备" : "unable to connect"));
}

void CKVR6View::WithdrawConnectFailure()
{
    m_MsgBox->Withdraw();
}

void CKVR6View::ShowFirmwareMessage()
{
    ShowMessage(QStringLiteral("数据回传错误!"), QStringLiteral("Please Update the Firmware!"));
}

// The bitmap pair depends on language and state. Chinese and connected gives 8741 and 8750.
// English and disconnected gives 8741+2+10=8753 and 8750+2-10=8742.
void CKVR6View::SetConnectButtonBitmap(bool connected)
{
    CViewServices::SetConnectButtonBitmap(connected);
    const int english = g_Language ? 0 : 2;
    const int first = 8741 + english + (connected ? 0 : 10);
    const int second = 8750 + english - (connected ? 0 : 10);
    ControlAs<CXPButton>(kConnect)->SetBitmaps(first, second, second, 0, 0, 0);
}

void CKVR6View::ShowDisconnected()
{
    Progress()->SetPos(0);
    ControlAs<QLineEdit>(kPresetNameField)->clear();
    ControlAs<CTransparentStatic>(kTitleLabel)->setText(QString::fromLatin1(g_ModelName));
    ControlAs<CSLamp>(kLevelLamp)->SetLevel(0);
}

void CKVR6View::ShowTransferPopup(int count, int flag)
{
    // The view's bar and the popup's bar both get the range 0 to count and start at 0, so the
    // sequence numbers the sink reports move the popup's bar through the batch.
    m_nBatchCount = count;
    Progress()->SetRange(0, count);
    Progress()->SetPos(0);
    CMyProgressCtrl* bar = g_TransferDlg->Progress();
    bar->setRange(0, count);
    bar->SetPos(0);
    g_TransferDlg->Show(flag);
}

void CKVR6View::HideTransferPopup()
{
    // Checked for null because the popup exists only between OnInitialUpdate and destruction.
    if (g_TransferDlg != nullptr)
        g_TransferDlg->Hide();
}

void CKVR6View::ShowDeviceSource(int code)
{
    // The device reports a source code, not a list position; the code is mapped to an index
    // through the table in m_SourceCodes.
    ControlAs<CComBoxBtn>(kSourceList)->SetCurSel(SourceCodeToIndex(code));
}

void CKVR6View::ShowDeviceVolume(int volume)
{
    ControlAs<CNumSpin>(kMasterSpin)->SetPos(volume);
    ControlAs<CBitmapSlider>(kMasterSlider)->SetValue(volume);
}

void CKVR6View::ShowDeviceState(int state)
{
    ControlAs<CXPButton>(kMasterOn)->SetState(state);
}

void CKVR6View::ShowListeningPositionReset()
{
    for (int i = 0; i < kListenPositions; ++i)
        ControlAs<CXPButton>(kListenPositionFirst + i)->SetState(0);
}

void CKVR6View::CheckDevicePresence()
{
    m_Connection->CheckDevicePresence();
}

void CKVR6View::OnConnectButton()
{
    m_Connection->OnConnectButton();
}

// The argument is ignored.
void CKVR6View::StopCommThread(int /*forget*/)
{
    m_Connection->Thread().StopCommThread();
}

void CKVR6View::ReleaseDevicePath()
{
    m_Connection->Link().ReleaseDevicePath();
}

// ---- Messages, keys and the mouse -----------------------------------------------------------------

bool CKVR6View::event(QEvent* event)
{
    // Only user-message events are dispatched here. Any that the dispatcher declines, and every
    // other event, go to the base class.
    if (const UserMessageEvent* message = UserMessageEvent::From(event);
        message && DispatchUserMessage(*message))
        return true;
    return CViewServices::event(event);
}

bool CKVR6View::DispatchUserMessage(const UserMessageEvent& message)
{
    const auto w = static_cast<int>(message.GetWParam());
    // Messages sharing UM_PARAM_RECEIVED's receiver are offered to the connection first. If it
    // declines one, it falls through to the view's own messages below.
    if (message.Message().receiver == UM_PARAM_RECEIVED.receiver &&
        m_Connection->HandleMessage(LinkPost{message.Message().offset,
                                             static_cast<std::intptr_t>(message.GetWParam()),
                                             static_cast<std::intptr_t>(message.GetLParam()), message.Tag()}))
        return true; // the link's own messages (a read ends in RefreshAll)
    if (message.Is(UM_GRAPH_CHANGED))
        OnGraphChanged(w);
    else if (message.Is(UM_LIST_SELECT))
        OnListSelect(w, static_cast<int>(message.GetLParam()));
    else if (message.Is(UM_SLIDER_MOVING))
        OnSliderMoving(w);
    else if (message.Is(UM_SLIDER_MOVED))
        OnSliderMoved(w);
    else if (message.Is(UM_LINK_GROUP_SELECTED))
        OnLinkGroupSelected(w);
    else if (message.Is(UM_DELAY_CHANGED))
        RefreshPositionDelays();
    else if (message.Is(UM_DELAY_WINDOW_CLOSED))
        OnDelayWindowClosed();
    else if (message.Is(UM_MIX_DLG_CLOSED))
        OnMixDlgClosed();
    else
        return false;
    return true;
}

bool CKVR6View::IsInView(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Non-widgets and widgets outside the view are ignored by the filter.
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

bool CKVR6View::HandleKey(QObject* /*watched*/, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
    {
        // The field being edited loses the focus and commits; nothing closes.
        setFocus(Qt::OtherFocusReason);
        // Returning false lets the key still reach its target after the focus has moved.
        return false;
    }
    if (key->key() != Qt::Key_Tab)
        return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* frame = OutputFrame();
    // Tab on the output frame moves into the panel. It goes to the first control inside the panel
    // that is visible and takes Tab focus, in focus-chain order. If there is none, the loop stops
    // after one full cycle and Tab is still consumed.
    if (focus == frame && m_pOutput != nullptr)
    {
        // The first control of the panel that takes the focus by Tab.
        for (QWidget* next = m_pOutput->nextInFocusChain(); next != m_pOutput;
             next = next->nextInFocusChain())
        {
            if (m_pOutput->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible())
            {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    // Tab from the last delay field goes to the output frame.
    if (focus == FindControl(kLastDelayFieldInTabOrder))
    {
        frame->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Tab from the panel's last gain edit goes back to the view's first gain edit, closing the
    // cycle.
    if (focus != nullptr && ControlId(focus) == COutputDlg::kGainEditBase + kOutputBands - 1 &&
        m_pOutput != nullptr && m_pOutput->isAncestorOf(focus))
    {
        ControlAs<CNumEdit>(kGainEditFirst)->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool CKVR6View::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsInView(watched))
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    // A left press on any child moves the focus to the view, so a field being edited loses the
    // focus and commits, as Enter does. Presses on the view itself are handled in mousePressEvent.
    if (event->type() == QEvent::MouseButtonPress && IsInView(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && watched != this)
        setFocus(Qt::MouseFocusReason);
    return CViewServices::eventFilter(watched, event);
}

void CKVR6View::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // A drag starts only inside m_DragRect, which OnInitialUpdate sets to the whole view.
    if (event->button() == Qt::LeftButton && m_DragRect.contains(event->position().toPoint()))
    {
        m_DragStart = event->position().toPoint();
        m_Dragging = 1;
    }
    CViewServices::mousePressEvent(event);
}

void CKVR6View::mouseMoveEvent(QMouseEvent* event)
{
    if (m_Dragging == 1)
    {
        // The frames have no border or caption: the spot under the cursor stays under it.
        const QPoint offset = mapTo(window(), QPoint(0, 0));
        window()->move(event->globalPosition().toPoint() - m_DragStart - offset);
    }
    CViewServices::mouseMoveEvent(event);
}

void CKVR6View::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_Dragging = 0;
    CViewServices::mouseReleaseEvent(event);
}

// ---- Drawing --------------------------------------------------------------------------------------

int CKVR6View::BackgroundId() const
{
    // While locked (m_bUnlocked 0), the locked picture is shown. Only a g_Language of 1 selects
    // the Chinese one.
    if (m_bUnlocked == 0)
        return g_Language == 1 ? kLockedChinese : kLockedEnglish;
    return g_Language == 1 ? kBackgroundChinese : kBackgroundEnglish;
}

QImage CKVR6View::CurrentBackground() const
{
    return ArtLibrary::Image(BackgroundId());
}

void CKVR6View::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Limits drawing of the full background to the region being repainted.
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), CurrentBackground());
    // The hook is queued, so it runs after this paint has finished, and it runs only on each
    // view's first paint.
    if (!m_Painted)
    {
        m_Painted = true;
        if (FirstPaintHook())
            QMetaObject::invokeMethod(
                this, [] { FirstPaintHook()(); }, Qt::QueuedConnection);
    }
}

void CKVR6View::SetFirstPaintHook(std::function<void()> hook)
{
    // Replaces the one hook for every view; an empty function turns it off.
    FirstPaintHook() = std::move(hook);
}
