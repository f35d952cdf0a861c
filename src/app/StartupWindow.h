#pragma once

// The program's window while the main view is being built: it shows the product title and the
// state of the link, finds the amplifier at start-up, connects, reads the device and keeps the
// link polling until it is closed. It is the main view's stand-in for the device operations.

#include "ConnectionView.h"
#include "DeviceConnection.h"
#include "HidPort.h"
#include "KVR6Doc.h"
#include "ViewMessagePoster.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class StartupWindow : public QMainWindow, public ConnectionView
{
    Q_OBJECT

public:
    StartupWindow(CKVR6Doc& document, std::unique_ptr<HidPort> port, QWidget* parent = nullptr);
    ~StartupWindow() override;

    CDeviceConnection& Connection() { return *m_Connection; }
    QString StatusText() const { return m_Status->text(); }

    // ConnectionView
    void ShowConnectFailure() override;
    void ShowFirmwareMessage() override;
    void SetConnectButtonBitmap(bool connected) override;
    void ShowDisconnected() override;
    void RefreshAll() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowMessage(const QString& text);

    CKVR6Doc& m_Document;
    std::unique_ptr<HidPort> m_Port;
    ViewMessagePoster m_Poster;
    std::unique_ptr<CDeviceConnection> m_Connection;
    QLabel* m_Status = nullptr;
    QTimer m_PresenceTimer;
};
