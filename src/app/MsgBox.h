#pragma once

// The hidden window of the main view through which it shows the connection-failure message. It is
// created once, with the view. A message opens a box with an OK button, modal to the view's
// window, and returns at once: the program goes on (the link's messages keep coming) while the
// box stands. One box stands at a time: a failure reported while one stands adds none, and the
// view withdraws the box once the device is back and read.

#include "MessageBoxPort.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class CMsgBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kWindowName = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

    CMsgBox() = default;

    // Creates the hidden window as a child of parent; a second call leaves it as it is.
    void CreateWnd(QWidget* parent);
    bool IsCreated() const { return m_Created != 0; }
    // Opens a box with text unless one still stands.
    void Show(QString text);
    // Takes a box that still stands off the screen.
    void Withdraw();
    bool IsStanding() const { return m_Box != nullptr && m_Box->IsStanding(); }
    QString LastText() const { return m_Text; }

private:
    QString m_Text;
    int m_Created = 0;
    std::unique_ptr<StandingBox> m_Box;
};

// The model's user messages (a name too long for its field, a value outside a field's range): a
// box with a warning and OK over the window the user works in, through the message-box port like
// every other box of the program. The program's message sink.
void ShowModelMessageBox(const std::string& text);
