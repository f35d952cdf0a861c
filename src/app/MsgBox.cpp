#include "MsgBox.h"

#include "MessageBoxPort.h"

void CMsgBox::CreateWnd(QWidget* parent)
{
    if (m_Created != 0)
        return;
    setParent(parent);
    setObjectName(QString::fromLatin1(kWindowName));
    setGeometry(0, 0, 0, 0);
    hide();
    m_Created = 1;
}

void CMsgBox::Show(QString text)
{
    m_Text = std::move(text);
    ShowMessageBox(m_Text, MessageBoxPort::Ok, MessageBoxPort::NoIcon, parentWidget());
}
