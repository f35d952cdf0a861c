/*
 * Creates the hidden host window once and opens at most one standing box at a time, keeping its
 * text. A box is withdrawn by releasing it, and model messages are shown as warnings.
 */
#include "MsgBox.h"

#include "DataDefine.h"

#include <QApplication>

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
    if (IsStanding())
        return;
    m_Text = std::move(text);
    m_Box = OpenMessageBox(m_Text, parentWidget());
}

void CMsgBox::Withdraw()
{
    m_Box.reset();
}

void ShowModelMessageBox(const std::string& text)
{
    ShowMessageBox(QString::fromStdString(text), MessageBoxPort::Ok, MessageBoxPort::Warning,
                   QApplication::activeWindow(), QString::fromLatin1(g_ProductTitle));
}
