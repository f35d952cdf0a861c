/*
 * Builds the firmware update dialog and ties it to the running update through program-wide values.
 * At init it publishes its progress bar and hidden status label in g_UpgradeProgressBar and
 * g_UpgradeStatusLabel, and the destructor withdraws them only while they are still its own. A 50
 * ms timer copies the update's status text into the label, and after a start it also copies
 * g_FirmwareProgress into the bar until g_UpgradeRunning falls. Browsing, the factory reset and
 * every way of closing are refused while an update runs.
 */
#include "UpgradeDlg.h"

#include "ArtLibrary.h"
#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "DialogUnits.h"
#include "FirmwareSettings.h"
#include "FrameRequest.h"
#include "GradientProgressCtrl.h"
#include "MessageBoxPort.h"
#include "ProgramFont.h"
#include "TransparentStatic.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

// QPointer globals read null once the widget they name is destroyed.
QPointer<CGradientProgressCtrl> g_UpgradeProgressBar;
QPointer<CTransparentStatic> g_UpgradeStatusLabel;

namespace
{
const QColor kDialogColour(227, 228, 238);
constexpr int kPollMilliseconds = 50;

// Chooses by g_Language at call time, so each text follows the language current when it is built.
QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_Language != 0 ? chinese : english);
}

struct ButtonPictures
{
    int id;
    // Three picture ids per language, passed as the button's first three bitmaps; the remaining
    // three are 0.
    int en[3];
    int zh[3];
};
constexpr ButtonPictures kStartPictures{CUpgradeDlg::kStartButton, {518, 517, 519}, {503, 502, 504}};
constexpr ButtonPictures kBrowsePictures{CUpgradeDlg::kBrowseButton, {509, 508, 510}, {494, 493, 495}};
constexpr ButtonPictures kResetPictures{CUpgradeDlg::kFactoryResetButton, {515, 514, 516}, {500, 499, 501}};

void SetPictures(CBitButton* button, const ButtonPictures& pictures)
{
    const int* ids = g_Language != 0 ? pictures.zh : pictures.en;
    button->SetBitmaps(ids[0], ids[1], ids[2], 0, 0, 0);
}
} // namespace

CUpgradeDlg::CUpgradeDlg(CDeviceConnection& link, CFirmwareSettings& settings, QWidget* parent)
    : QDialog(parent), m_Link(link), m_Settings(settings)
{
    setFont(ProgramFont::ArialPoints(100));
    setFixedSize(DialogUnits::Size(285, 111));

    m_PathEdit = new QLineEdit(this);
    SetControlId(m_PathEdit, kPathEdit);
    m_PathEdit->setGeometry(DialogUnits::Rect(22, 25, 183, 10));

    m_BrowseButton = new CBitButton(kBrowseButton, this);
    m_BrowseButton->move(DialogUnits::Point(218, 23));

    m_Progress = new CGradientProgressCtrl(this);
    SetControlId(m_Progress, kProgressBar);
    m_Progress->setGeometry(DialogUnits::Rect(21, 48, 185, 10));

    m_StartButton = new CBitButton(kStartButton, this);
    m_StartButton->move(DialogUnits::Point(218, 48));

    m_FactoryResetButton = new CBitButton(kFactoryResetButton, this);
    m_FactoryResetButton->move(DialogUnits::Point(219, 91));

    // Hidden and never shown: the update writes its status texts here.
    m_StatusLabel = new CTransparentStatic(this);
    SetControlId(m_StatusLabel, kStatusLabel);
    m_StatusLabel->setGeometry(DialogUnits::Rect(194, 59, 79, 8));
    m_StatusLabel->hide();

    connect(m_StartButton, &QAbstractButton::clicked, this, &CUpgradeDlg::OnStartUpdate);
    connect(m_BrowseButton, &QAbstractButton::clicked, this, &CUpgradeDlg::OnBrowse);
    connect(m_FactoryResetButton, &QAbstractButton::clicked, this, &CUpgradeDlg::OnFactoryReset);
    m_PollTimer.setInterval(kPollMilliseconds);
    connect(&m_PollTimer, &QTimer::timeout, this, &CUpgradeDlg::PollProgress);

    OnInitDialog();
}

CUpgradeDlg::~CUpgradeDlg()
{
    // Cleared only while they still point at this dialog's widgets, so controls published by
    // another dialog stay published.
    if (g_UpgradeProgressBar == m_Progress)
        g_UpgradeProgressBar = nullptr;
    if (g_UpgradeStatusLabel == m_StatusLabel)
        g_UpgradeStatusLabel = nullptr;
}

void CUpgradeDlg::OnInitDialog()
{
    m_Background = g_Language != 0 ? kBackgroundZh : kBackgroundEn;
    setWindowTitle(Text("Device Firmware Update", "设备固件更新"));
    SetPictures(m_StartButton, kStartPictures);
    SetPictures(m_BrowseButton, kBrowsePictures);
    SetPictures(m_FactoryResetButton, kResetPictures);
    m_PathEdit->setText(QString::fromStdString(g_FirmwarePath));
    // Published for ShowCompleted and for the update code.
    g_UpgradeProgressBar = m_Progress;
    m_Progress->EnableText(true);
    g_UpgradeStatusLabel = m_StatusLabel;
    m_StatusLabel->SetTextColor(QColor(0, 0, 255));
    m_StatusLabel->setText(QString());
    // Empties the status text, so the first poll does not copy text left over from an earlier
    // update.
    SetUpgradeStatusText(std::string());
    // The timer runs for the dialog's whole life, with or without an update.
    m_PollTimer.start();
}

void CUpgradeDlg::ShowRunningMessage()
{
    ShowMessageBox(Text("Don't close up the update!", "更新中 请勿关闭!"), MessageBoxPort::Ok,
                   MessageBoxPort::NoIcon, this);
}

void CUpgradeDlg::OnStartUpdate()
{
    // A second start during a running update is ignored without a message.
    if (g_UpgradeRunning)
        return;
    // A path typed into the edit is used without browsing.
    g_FirmwarePath = m_PathEdit->text().toStdString();
    // On failure the edit shows g_FirmwarePath as it stands after the load attempt.
    if (!m_Link.LoadFirmwareFile(g_FirmwarePath))
    {
        m_PathEdit->setText(QString::fromStdString(g_FirmwarePath));
        return;
    }
    // The normal link is dropped before the firmware connection is made. If that connection fails,
    // the bar is not reset and is not followed.
    m_Link.DisconnectForUpdate();
    if (!m_Link.ConnectForFirmwareUpdate())
        return;
    m_Progress->SetRange(0, g_FirmwareProgressRange);
    m_Progress->SetPos(0);
    // Set only after a successful connect, so PollProgress moves the bar only for an update this
    // dialog started.
    m_Following = true;
}

void CUpgradeDlg::OnBrowse()
{
    if (g_UpgradeRunning)
    {
        ShowRunningMessage();
        return;
    }
    // The file dialog is owned by the main view when there is one, otherwise by this dialog.
    m_Settings.SelectFirmwareFile(parentWidget() != nullptr ? parentWidget() : this);
    // Refreshed after a cancel too, which just shows the unchanged path.
    m_PathEdit->setText(QString::fromStdString(g_FirmwarePath));
}

void CUpgradeDlg::OnFactoryReset()
{
    if (g_UpgradeRunning)
    {
        ShowRunningMessage();
        return;
    }
    const int answer = ShowMessageBox(
        Text("After restoring the factory settings, all your data will be lost. This process is not "
             "recoverable!  Choose 'YES' to clear the data, and choose 'NO' to do nothing.",
             "恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ "
             "选择'是'则清除数据，选择'否'则不进行操作"),
        MessageBoxPort::YesNo, MessageBoxPort::Question, this);
    if (answer != MessageBoxPort::IdYes)
        return;
    // The reset command is sent only over a connected link. Either way the dialog then closes
    // through accept, its one exit that is not a cancel.
    if (m_Link.IsConnected())
        m_Link.SendCommand(SYS_FACTORY_RESET, 0);
    else
        ShowMessageBox(Text("The device is not connected", "设备未连接"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
    accept();
}

void CUpgradeDlg::PollProgress()
{
    const QString status = QString::fromStdString(GetUpgradeStatusText());
    // Set only on a change, so the label is not rewritten every 50 ms.
    if (status != m_StatusLabel->text())
        m_StatusLabel->setText(status);
    if (!m_Following)
        return;
    // While the update runs, the bar tracks g_FirmwareProgress directly.
    if (g_UpgradeRunning)
    {
        m_Progress->SetPos(g_FirmwareProgress);
        return;
    }
    // The update has ended: the bar shows how far it got, unless a completion filled it.
    m_Following = false;
    // For example, a bar filled to 100 of 100 by ShowCompleted stays at 100 when
    // g_FirmwareProgress is 97, and an update that stopped at 40 leaves the bar at 40.
    m_Progress->SetPos(std::max(m_Progress->GetPos(), g_FirmwareProgress.load()));
}

void CUpgradeDlg::ShowCompleted()
{
    // Does nothing when no bar is published or the published bar is gone.
    if (g_UpgradeProgressBar != nullptr)
        g_UpgradeProgressBar->SetPos(g_UpgradeProgressBar->GetRangeUpper());
}

void CUpgradeDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDialogColour);
    // The background picture, chosen by language at init, is drawn over the fill colour.
    painter.drawImage(0, 0, ArtLibrary::Image(m_Background));
}

void CUpgradeDlg::closeEvent(QCloseEvent* event)
{
    if (g_UpgradeRunning)
    {
        // The close is refused and the dialog stays open.
        ShowRunningMessage();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Every way out of the dialog other than the factory reset is a cancel; none is taken while an
// update runs.
void CUpgradeDlg::reject()
{
    if (g_UpgradeRunning)
    {
        ShowRunningMessage();
        return;
    }
    QDialog::reject();
}

// Enter and Escape move the focus to the dialog itself and do nothing else.
void CUpgradeDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
    {
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Tab does not move between the controls.
bool CUpgradeDlg::focusNextPrevChild(bool /*next*/)
{
    return false;
}
