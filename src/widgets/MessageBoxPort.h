#pragma once

// The one way the program shows a message box. The program answers with QMessageBox; tests install
// a port of their own that records the text and picks the button, so no box ever waits for a
// person there. Results keep the numbers callers compare with (IDOK 1, IDCANCEL 2, IDYES 6,
// IDNO 7). A box the program does not wait for (Open) stands on the screen until its user answers
// it or the program withdraws it. Every box opens centred over its parent's window, wholly on that
// screen (ScreenPlacement).

#include <QString>

#include <memory>

class QWidget;

// A box that was opened without waiting for it.
class StandingBox
{
public:
    // A box that still stands goes with its handle.
    virtual ~StandingBox() = default;
    // Still on the screen: its user has not answered it and the program has not withdrawn it.
    virtual bool IsStanding() const = 0;
    // Takes the box off the screen, as if its user had answered it.
    virtual void Withdraw() = 0;
};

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
        // The button Enter presses (IdYes, IdNo, ...); 0 leaves the choice to the box.
        int defaultButton = 0;
    };

    virtual ~MessageBoxPort() = default;
    // The button pressed; closing the box counts as Cancel (No where there is no Cancel, OK for
    // a box with OK alone).
    virtual int Show(const Request& request) = 0;
    // Opens a box with OK alone, modal to its parent's window, and returns at once.
    virtual std::unique_ptr<StandingBox> Open(const Request& request) = 0;

    // The port in use; the QMessageBox one unless another was installed.
    static MessageBoxPort& Current();
    // nullptr goes back to the QMessageBox one. The caller keeps port alive while installed.
    static void Install(MessageBoxPort* port);
};

// Shows a box through the current port.
int ShowMessageBox(const QString& text, MessageBoxPort::Buttons buttons = MessageBoxPort::Ok,
                   MessageBoxPort::Icon icon = MessageBoxPort::NoIcon, QWidget* parent = nullptr,
                   const QString& caption = QString());
// Opens a box with text and OK through the current port, without waiting for it.
std::unique_ptr<StandingBox> OpenMessageBox(const QString& text, QWidget* parent);
