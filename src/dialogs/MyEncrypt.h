#pragma once

// The device-lock password dialog. It only checks and returns; the main view holds the lock
// state, stores the password and tells the device (CViewServices::OnLockButton).
//
// Set mode (the program is unlocked): the entry must be six ASCII digits other than "000000"; it
// is returned in m_nPassword with result 4. The second button cancels (10).
// Verify mode (locked): six digits equal to the stored password, or the master code (a setting,
// MasterCode), give 3; anything else "Wrong password!". The second button is the way out of a
// forgotten password, the factory reset (0).
// The close box gives 2. Enter and Escape only move the focus to the dialog.

#include "SkinDialog.h"

#include <cstdint>

class CBitButton;
class QLineEdit;

class CMyEncrypt : public CSkinDialog
{
    Q_OBJECT

public:
    enum Result
    {
        kFactoryResetExit = 0,
        kClosed = 2,
        kUnlocked = 3,
        kNewPassword = 4,
        kCancelled = 10,
    };

    explicit CMyEncrypt(QWidget* parent = nullptr);

    // 1 set mode, 0 verify mode.
    void SetMode(std::uint8_t setMode);
    int DoModal();

    // Button 3412.
    void OnConfirm();
    // Button 2593.
    void OnSecondButton();

    std::uint8_t m_bSetMode = 0;
    // The stored password from the caller; in set mode it receives the new one.
    int m_nPassword = 0;

    static constexpr int kPasswordEdit = 2592;
    static constexpr int kConfirmButton = 3412;
    static constexpr int kSecondButton = 2593;
    static constexpr int kBackgroundEn = 808;
    static constexpr int kBackgroundZh = 807;

    // Runs the set-up of DoModal; for callers that show the dialog another way.
    void OnInitDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    QLineEdit* m_PasswordEdit = nullptr;
    CBitButton* m_ConfirmButton = nullptr;
    CBitButton* m_SecondButton = nullptr;
};
