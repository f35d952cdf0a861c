/*
 * Maps a Request onto a QMessageBox subclass that places itself when first shown and turns its
 * clicked button back into the caller's result numbers. Show runs such a box modally on the stack;
 * Open puts one on the heap, lets it delete itself when finished and hands back a StandingBox that
 * watches it through a QPointer. Current prefers an installed port to the built-in one.
 */
#include "MessageBoxPort.h"

#include "ScreenPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>

#include <utility>

namespace
{
// The results callers compare with, and the box's buttons that give them.
constexpr std::pair<int, QMessageBox::StandardButton> kButtons[] = {
    {MessageBoxPort::IdOk, QMessageBox::Ok},
    {MessageBoxPort::IdYes, QMessageBox::Yes},
    {MessageBoxPort::IdNo, QMessageBox::No},
    {MessageBoxPort::IdCancel, QMessageBox::Cancel},
};

// A message box that opens centred over its parent's window and wholly on that window's screen.
class PlacedMessageBox : public QMessageBox
{
public:
    explicit PlacedMessageBox(const MessageBoxPort::Request& request) : QMessageBox(request.parent)
    {
        setText(request.text);
        setWindowTitle(request.caption.isEmpty() ? QApplication::applicationName() : request.caption);
        setIcon(IconOf(request.icon));
        setStandardButtons(ButtonsOf(request.buttons));
        // 0 is the Request's default and leaves setDefaultButton uncalled; an id missing from
        // kButtons would give OK.
        if (request.defaultButton != 0)
            setDefaultButton(ButtonOf(request.defaultButton));
    }

    // What the box's answer means to the caller.
    int Result(MessageBoxPort::Buttons buttons) const
    {
        // A button outside kButtons, or none, matches no entry and counts as closing the box: a
        // YesNo box closed that way returns IdNo (7).
        const QMessageBox::StandardButton clicked = standardButton(clickedButton());
        for (const auto& [result, button] : kButtons)
        {
            if (button == clicked)
                return result;
        }
        // Closed without a button.
        if (buttons == MessageBoxPort::Ok)
            return MessageBoxPort::IdOk;
        return buttons == MessageBoxPort::YesNo ? MessageBoxPort::IdNo : MessageBoxPort::IdCancel;
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its size here; the system's own showing again (a restore) keeps its place.
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        // window() is used so a box whose parent is a child widget centres over the whole
        // top-level window.
        const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        const QRect area = ScreenPlacement::AvailableArea(owner);
        // Without an owner window the box is centred over the available area itself.
        const QRect over = owner != nullptr ? owner->frameGeometry() : area;
        move(ScreenPlacement::CentredOver(over, frameGeometry().size(), area).topLeft());
    }

private:
    static QMessageBox::Icon IconOf(MessageBoxPort::Icon icon)
    {
        switch (icon)
        {
        case MessageBoxPort::Information:
            return QMessageBox::Information;
        case MessageBoxPort::Warning:
            return QMessageBox::Warning;
        case MessageBoxPort::Question:
            return QMessageBox::Question;
        case MessageBoxPort::Critical:
            return QMessageBox::Critical;
        case MessageBoxPort::NoIcon:
            break;
        }
        // NoIcon and any value outside the enum give no icon.
        return QMessageBox::NoIcon;
    }

    static QMessageBox::StandardButton ButtonOf(int result)
    {
        for (const auto& [id, button] : kButtons)
        {
            if (id == result)
                return button;
        }
        return QMessageBox::Ok;
    }

    static QMessageBox::StandardButtons ButtonsOf(MessageBoxPort::Buttons buttons)
    {
        switch (buttons)
        {
        case MessageBoxPort::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageBoxPort::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageBoxPort::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageBoxPort::Ok:
            break;
        }
        // Ok and any value outside the enum give OK alone.
        return QMessageBox::Ok;
    }
};

class QtStandingBox : public StandingBox
{
public:
    explicit QtStandingBox(QMessageBox* box) : m_Box(box) {}
    ~QtStandingBox() override { Withdraw(); }
    bool IsStanding() const override { return m_Box != nullptr && m_Box->isVisible(); }
    void Withdraw() override
    {
        if (m_Box != nullptr && m_Box->isVisible())
            m_Box->done(QMessageBox::Ok);
    }

private:
    // QPointer reads null once the box has been deleted, so IsStanding and Withdraw then do
    // nothing.
    QPointer<QMessageBox> m_Box;
};

class QtMessageBoxPort : public MessageBoxPort
{
public:
    int Show(const Request& request) override
    {
        PlacedMessageBox box(request);
        box.exec();
        return box.Result(request.buttons);
    }

    std::unique_ptr<StandingBox> Open(const Request& request) override
    {
        // The buttons are OK alone whatever the request asked, and defaultButton keeps its 0.
        auto* box = new PlacedMessageBox({request.text, request.caption, Ok, request.icon, request.parent});
        // However it ends, by its user or withdrawn, the box goes once it has closed.
        QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
        // open() shows the box window-modal and returns without waiting.
        box->open();
        return std::make_unique<QtStandingBox>(box);
    }
};

MessageBoxPort* g_Installed = nullptr;
} // namespace

MessageBoxPort& MessageBoxPort::Current()
{
    // The built-in port is created on first use and lives until the program ends.
    static QtMessageBoxPort qt;
    return g_Installed != nullptr ? *g_Installed : qt;
}

void MessageBoxPort::Install(MessageBoxPort* port)
{
    g_Installed = port;
}

int ShowMessageBox(const QString& text, MessageBoxPort::Buttons buttons, MessageBoxPort::Icon icon,
                   QWidget* parent, const QString& caption)
{
    // Requests made here never set a default button.
    return MessageBoxPort::Current().Show({text, caption, buttons, icon, parent});
}

std::unique_ptr<StandingBox> OpenMessageBox(const QString& text, QWidget* parent)
{
    return MessageBoxPort::Current().Open(
        {text, QString(), MessageBoxPort::Ok, MessageBoxPort::NoIcon, parent});
}
