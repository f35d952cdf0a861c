#pragma once

// The one way the program shows a message box. The program answers with QMessageBox; tests install
// a port of their own that records the text and picks the button, so no box ever waits for a
// person there. Results keep the numbers callers compare with (IDOK 1, IDCANCEL 2, IDYES 6,
// IDNO 7). Every box opens centred over its parent's window, wholly on that screen
// (ScreenPlacement).

#include <QString>

class QWidget;

class MessageBoxPort
{
public:
    enum Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel,
    };
    enum Icon
    {
        NoIcon,
        Information,
        Warning,
        Question,
        Critical,
    };
    enum Result
    {
        IdOk = 1,
        IdCancel = 2,
        IdYes = 6,
        IdNo = 7,
    };

    struct Request
    {
        QString text;
        QString caption; // empty: the program's title
        Buttons buttons = Ok;
        Icon icon = NoIcon;
        QWidget* parent = nullptr;
    };

    virtual ~MessageBoxPort() = default;
    // The button pressed; closing the box counts as Cancel (No where there is no Cancel, OK for
    // a box with OK alone).
    virtual int Show(const Request& request) = 0;

    // The port in use; the QMessageBox one unless another was installed.
    static MessageBoxPort& Current();
    // nullptr goes back to the QMessageBox one. The caller keeps port alive while installed.
    static void Install(MessageBoxPort* port);
};

// Shows a box through the current port.
int ShowMessageBox(const QString& text, MessageBoxPort::Buttons buttons = MessageBoxPort::Ok,
                   MessageBoxPort::Icon icon = MessageBoxPort::NoIcon, QWidget* parent = nullptr,
                   const QString& caption = QString());
