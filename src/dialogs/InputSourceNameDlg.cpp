/*
 * Lays out the name dialog in dialog units in the constructor, and fills it in OnInitDialog.
 * DoModal runs OnInitDialog before every exec, so the label language and the buffer are read anew
 * at each opening. The buffer holds GBK bytes while the edit works in Unicode, so the text is
 * converted to UTF-8 on the way in and back to GBK on OK.
 */
#include "InputSourceNameDlg.h"

#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "MessageBoxPort.h"
#include "NameByteLimit.h"
#include "NameField.h"
#include "ProgramFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace
{
constexpr int kLabelId = 2413;
constexpr int kEditId = 2412;
constexpr int kBufferBytes = 16;
constexpr int kFontHeight = 16;
} // namespace

CInputSourceNameDlg::CInputSourceNameDlg(QWidget* parent) : QDialog(parent)
{
    setFixedSize(DialogUnits::Size(94, 53));
    setFont(ProgramFont::Arial(kFontHeight));

    m_OkButton = new QPushButton(this);
    SetControlId(m_OkButton, MessageBoxPort::IdOk);
    m_OkButton->setGeometry(DialogUnits::Rect(7, 35, 36, 13));
    m_OkButton->setDefault(true);
    m_CancelButton = new QPushButton(this);
    SetControlId(m_CancelButton, MessageBoxPort::IdCancel);
    m_CancelButton->setGeometry(DialogUnits::Rect(51, 35, 36, 13));
    m_Label = new QLabel(this);
    SetControlId(m_Label, kLabelId);
    m_Label->setGeometry(DialogUnits::Rect(7, 5, 80, 10));
    m_NameEdit = new QLineEdit(this);
    SetControlId(m_NameEdit, kEditId);
    m_NameEdit->setGeometry(DialogUnits::Rect(7, 17, 80, 12));
    m_NameEdit->setMaxLength(kMaxCharacters);
    m_NameEdit->setValidator(new NameByteLimit(kBufferBytes - 1, m_NameEdit));

    connect(m_OkButton, &QPushButton::clicked, this, &CInputSourceNameDlg::OnOK);
    connect(m_CancelButton, &QPushButton::clicked, this, &CInputSourceNameDlg::OnCancel);
}

int CInputSourceNameDlg::DoModal()
{
    OnInitDialog();
    // Only Accepted maps to IdOk. Any other ending, including closing the window, counts as
    // IdCancel.
    return exec() == QDialog::Accepted ? MessageBoxPort::IdOk : MessageBoxPort::IdCancel;
}

void CInputSourceNameDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("请输入音效名"));
    // Only the label follows g_Language; the title and the two button texts are Chinese in either
    // language.
    m_Label->setText(g_Language != 0 ? QStringLiteral("音效组名:") : QStringLiteral("Source Name:"));
    m_OkButton->setText(QStringLiteral("确定"));
    m_CancelButton->setText(QStringLiteral("取消"));
    QString text;
    if (m_pBuffer != nullptr)
    {
        const auto* bytes = reinterpret_cast<const char*>(m_pBuffer);
        // strnlen stops at the first NUL or after 15 bytes, so a buffer with no terminator is not
        // read past the name's part. An empty name gives an empty edit.
        text = QString::fromStdString(GbkToUtf8(std::string(bytes, strnlen(bytes, kBufferBytes - 1))));
    }
    m_NameEdit->setText(text);
    m_NameEdit->setFocus(Qt::OtherFocusReason);
}

void CInputSourceNameDlg::OnOK()
{
    if (m_pBuffer != nullptr)
        CopyStringToField(m_pBuffer, kBufferBytes, Utf8ToGbk(m_NameEdit->text().toStdString()));
    accept();
}

void CInputSourceNameDlg::OnCancel()
{
    reject();
}
