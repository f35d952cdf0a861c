#pragma once

// The small name-entry dialog of the preset load and save dialogs: a label, one edit, OK and
// Cancel. The caller's 16-byte buffer (GBK bytes) fills the edit when the dialog opens and takes the
// name on OK: its 15 bytes and a NUL. The edit holds no more than those 15 bytes (15 characters, or
// 7 Chinese ones), so the name stored is the one it shows. Cancel leaves the buffer as it was.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class CInputSourceNameDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxCharacters = 15;

    explicit CInputSourceNameDlg(QWidget* parent = nullptr);

    // At least 16 bytes; kept by the caller while the dialog runs.
    void SetBuffer(std::uint8_t* buffer) { m_pBuffer = buffer; }
    // IDOK (1) or IDCANCEL (2).
    int DoModal();

    QLineEdit* NameEdit() const { return m_NameEdit; }
    QPushButton* OkButton() const { return m_OkButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }

    void OnInitDialog();
    void OnOK();
    void OnCancel();

private:
    QPushButton* m_OkButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QLabel* m_Label = nullptr;
    QLineEdit* m_NameEdit = nullptr;
    std::uint8_t* m_pBuffer = nullptr;
};
