#pragma once

// The version dialog: the device's model and version text and its serial field, the language
// switch, and the entry to the firmware update, whose button ends the dialog with IDOK (the main
// view then opens the firmware dialog). Quit and the close box end it with IDCANCEL. Enter and
// Escape only move the focus to the dialog; Tab does not move between the controls.

#include "SkinDialog.h"

class CHyLink;
class CSN_Edit;
class CTransparentStatic;
class QLabel;
class QPushButton;

class CVersionDlg : public CSkinDialog
{
    Q_OBJECT

public:
    explicit CVersionDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // Button 2278: the other language, for the whole program; the dialog stays open.
    void OnLanguage();

    static constexpr int kSerialEdit = 2298;
    static constexpr int kLanguageButton = 2278;
    static constexpr int kPicture = 2065;
    static constexpr int kWebLink = 1895;
    static constexpr int kFixedLabel = 1894;
    static constexpr int kQuitButton = 8804;
    static constexpr int kHiddenLabel = 1875;
    static constexpr int kDeviceLabel = 1877;
    static constexpr int kEmptyLabel = 1876;
    static constexpr int kUpdateButton = 1874;

private:
    void OnInitDialog();
    // Title, button texts; the title is "帮助" in Chinese when the dialog opens, "关于" after a switch.
    void ShowTexts(bool opening);

    CSN_Edit* m_SerialEdit = nullptr;
    QPushButton* m_LanguageButton = nullptr;
    QLabel* m_Picture = nullptr;
    CHyLink* m_WebLink = nullptr;
    CTransparentStatic* m_FixedLabel = nullptr;
    QPushButton* m_QuitButton = nullptr;
    CTransparentStatic* m_HiddenLabel = nullptr;
    CTransparentStatic* m_DeviceLabel = nullptr;
    CTransparentStatic* m_EmptyLabel = nullptr;
    QPushButton* m_UpdateButton = nullptr;
};
