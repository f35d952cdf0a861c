#include "MessageBoxPort.h"

#include <QApplication>
#include <QMessageBox>

namespace
{
class QtMessageBoxPort : public MessageBoxPort
{
public:
    int Show(const Request& request) override
    {
        QMessageBox box(request.parent);
        box.setText(request.text);
        box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationName() : request.caption);
        switch (request.icon)
        {
        case Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case NoIcon:
            break;
        }
        switch (request.buttons)
        {
        case Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        box.exec();
        switch (box.standardButton(box.clickedButton()))
        {
        case QMessageBox::Ok:
            return IdOk;
        case QMessageBox::Yes:
            return IdYes;
        case QMessageBox::No:
            return IdNo;
        case QMessageBox::Cancel:
            return IdCancel;
        default:
            break;
        }
        // Closed without a button.
        if (request.buttons == Ok)
            return IdOk;
        return request.buttons == YesNo ? IdNo : IdCancel;
    }
};

MessageBoxPort* g_Installed = nullptr;
} // namespace

MessageBoxPort& MessageBoxPort::Current()
{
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
    return MessageBoxPort::Current().Show({text, caption, buttons, icon, parent});
}
