/*
 * Hosts the device link in a plain main window that shows the link state in one status label. The
 * window owns the port and builds a CDeviceConnection that reports back through ConnectionView and
 * posts through a ViewMessagePoster aimed at the window. Posted user messages return through
 * event() on the user-interface thread and are handed to the connection, and a one-second timer
 * drives the presence scan. Closing stops the timer before the link is closed.
 */
#include "StartupWindow.h"

#include "DataDefine.h"
#include "NameField.h"
#include "PostUserMessage.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QVBoxLayout>

namespace
{
// Picks the second text when g_Language is set and the first otherwise; both are read as UTF-8.
QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_Language ? chinese : english);
}
} // namespace

StartupWindow::StartupWindow(CKVR6Doc& document, std::unique_ptr<HidPort> port, QWidget* parent)
    : QMainWindow(parent), m_Document(document), m_Port(std::move(port)), m_Poster(this)
{
    setWindowTitle(QString::fromLatin1(g_ProductTitle));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(QString::fromLatin1(g_ProductTitle), central);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(24);
    title->setFont(big);
    m_Status = new QLabel(central);
    m_Status->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(m_Status);
    setCentralWidget(central);
    resize(1024, 700);

    // Created only after m_Status exists, because SetConnectButtonBitmap writes to it on the next
    // line.
    m_Connection = std::make_unique<CDeviceConnection>(m_Document.GetData(), *m_Port, m_Poster, *this);
    SetConnectButtonBitmap(false);

    // Arrival and removal: the devices present are compared about once a second.
    connect(&m_PresenceTimer, &QTimer::timeout, this, [this] { m_Connection->CheckDevicePresence(); });
    m_PresenceTimer.start(1000);
    // Posted rather than called, so the first search for the device runs once the event loop
    // delivers the message.
    PostUserMessage(QPointer<QObject>(this), UM_USB_RECONNECT, 0, 0);
}

StartupWindow::~StartupWindow()
{
    // Stopped first, so no timeout can call into the connection while it is being destroyed.
    m_PresenceTimer.stop();
    m_Connection.reset();
}

bool StartupWindow::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event))
    {
        // A message is consumed only when it is addressed to the main view and the connection
        // accepts it; every other event goes on to QMainWindow.
        if (message->Message().receiver == "main view" &&
            m_Connection->HandleMessage(
                LinkPost{message->Message().offset, static_cast<std::intptr_t>(message->GetWParam()),
                         static_cast<std::intptr_t>(message->GetLParam()), message->Tag()}))
            return true;
    }
    return QMainWindow::event(event);
}

void StartupWindow::closeEvent(QCloseEvent* event)
{
    m_PresenceTimer.stop();
    m_Connection->CloseAtExit();
    QMainWindow::closeEvent(event);
}

void StartupWindow::ShowMessage(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(g_ProductTitle), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void StartupWindow::ShowConnectFailure()
{
    ShowMessage(Text("unable to connect", "无法连接设备"));
}

void StartupWindow::ShowFirmwareMessage()
{
    ShowMessage(Text("Please Update the Firmware!", "数据回传错误!"));
}

void StartupWindow::SetConnectButtonBitmap(bool connected)
{
    m_Status->setText(connected ? Text("Connected", "已连接") : Text("Not connected", "未连接"));
}

void StartupWindow::ShowDisconnected()
{
    SetConnectButtonBitmap(false);
}

void StartupWindow::RefreshAll()
{
    const std::string preset = GbkToUtf8(BytesToString(g_CurrentPreset.name, kPresetNameBytes));
    // The model is the first 17 bytes of g_DeviceModel with spaces trimmed. A model blanked to
    // spaces therefore adds an empty part after the separator, and an empty preset name adds no
    // part at all.
    const QString model = QString::fromLatin1(reinterpret_cast<const char*>(g_DeviceModel), 17).trimmed();
    m_Status->setText(Text("Connected", "已连接") + QStringLiteral(" — ") + model +
                      (preset.empty() ? QString() : QStringLiteral(" — ") + QString::fromStdString(preset)));
}
