/*
 * The lock password dialog. The constructor builds the password edit and two picture buttons in
 * dialog units. OnInitDialog, which DoModal runs before exec, picks the background and button
 * pictures for the language and mode. OnConfirm and OnSecondButton end the dialog with a Result
 * code. SetMode must come before DoModal, because the second button's pictures and every check in
 * OnConfirm follow m_bSetMode.
 */
#include "MyEncrypt.h"

#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "MasterCode.h"
#include "MessageBoxPort.h"
#include "ProgramFont.h"

#include <QLineEdit>

namespace
{
constexpr int kPasswordLength = 6;
const QString kUnlockedPassword = QStringLiteral("000000");

// The first picture is the button's normal state; the other picture covers the remaining five
// states.
void SetOneImage(CBitButton* button, int normal, int other)
{
    button->SetBitmaps(normal, other, other, other, other, other);
}
} // namespace

CMyEncrypt::CMyEncrypt(QWidget* parent) : CSkinDialog(parent)
{
    setFixedSize(DialogUnits::Size(159, 77));
    SetKeyRule(KeyRule::FocusThenKeep);
    SetTabMovesFocus(false);
    m_PasswordEdit = new QLineEdit(this);
    SetControlId(m_PasswordEdit, kPasswordEdit);
    m_PasswordEdit->setGeometry(DialogUnits::Rect(48, 18, 94, 12));
    m_PasswordEdit->setEchoMode(QLineEdit::Password);
    m_PasswordEdit->setFont(ProgramFont::ArialPoints(100));
    m_ConfirmButton = new CBitButton(kConfirmButton, this);
    m_ConfirmButton->move(DialogUnits::Point(99, 50));
    m_SecondButton = new CBitButton(kSecondButton, this);
    m_SecondButton->move(DialogUnits::Point(30, 50));
    connect(m_ConfirmButton, &QAbstractButton::clicked, this, &CMyEncrypt::OnConfirm);
    connect(m_SecondButton, &QAbstractButton::clicked, this, &CMyEncrypt::OnSecondButton);
}

void CMyEncrypt::SetMode(std::uint8_t setMode)
{
    m_bSetMode = setMode;
}

int CMyEncrypt::DoModal()
{
    OnInitDialog();
    return exec();
}

void CMyEncrypt::OnInitDialog()
{
    // With at most six characters allowed, the length check in OnConfirm only has to catch short
    // entries.
    m_PasswordEdit->setMaxLength(kPasswordLength);
    setWindowTitle(g_Language != 0 ? QStringLiteral("加密") : QStringLiteral("Encryption"));
    SetBackground(ForLanguage(kBackgroundEn, kBackgroundZh));
    const bool zh = g_Language != 0;
    // Set mode and verify mode show different second-button pictures, each with a Chinese and an
    // English version.
    if (m_bSetMode != 0)
        SetOneImage(m_SecondButton, zh ? 819 : 820, zh ? 817 : 818);
    else
        SetOneImage(m_SecondButton, zh ? 815 : 816, zh ? 813 : 814);
    SetOneImage(m_ConfirmButton, zh ? 811 : 812, zh ? 809 : 810);
    m_PasswordEdit->setFocus(Qt::OtherFocusReason);
}

void CMyEncrypt::OnConfirm()
{
    const QString entry = m_PasswordEdit->text();
    // Any entry shorter than six characters, the empty one included, gets the blank-password
    // message.
    if (entry.size() < kPasswordLength)
    {
        ShowMessageBox(QStringLiteral("Password cannot be blank!"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
        return;
    }
    if (m_bSetMode != 0)
    {
        // A new password is six digits; "000000" would read as the unlocked state.
        if (!MasterCode::IsSixDigits(entry) || entry == kUnlockedPassword)
        {
            ShowMessageBox(g_Language != 0 ? QStringLiteral("密码必须是六位数字，且不能是000000!")
                                           : QStringLiteral("The password must be six digits, not 000000!"),
                           MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
            return;
        }
        // Six digits cannot overflow an int. Leading zeros are dropped, so "001234" is returned as
        // 1234.
        m_nPassword = entry.toInt();
        done(kNewPassword);
        return;
    }
    const bool digits = MasterCode::IsSixDigits(entry);
    // The unsigned comparison matches "001234" against a stored 1234. The master code is checked
    // only when the stored password does not match.
    if (digits && (entry.toUInt() == static_cast<std::uint32_t>(m_nPassword) || MasterCode::Matches(entry)))
    {
        done(kUnlocked);
        return;
    }
    // The dialog stays open with the entry in place, so the user can try again.
    ShowMessageBox(QStringLiteral("Wrong password!"), MessageBoxPort::Ok, MessageBoxPort::NoIcon, this);
}

void CMyEncrypt::OnSecondButton()
{
    done(m_bSetMode != 0 ? kCancelled : kFactoryResetExit);
}

// The title follows the language at every paint.
void CMyEncrypt::paintEvent(QPaintEvent* event)
{
    setWindowTitle(g_Language != 0 ? QStringLiteral("加密") : QStringLiteral("Encryption"));
    CSkinDialog::paintEvent(event);
}

// The close box ends the dialog with kClosed instead of the default rejected result.
void CMyEncrypt::reject()
{
    done(kClosed);
}
