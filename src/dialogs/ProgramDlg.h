#pragma once

// The preset manager: lists the device's six presets by number and name and stores the live
// settings as one of them under a typed name, recalls one into the live settings or deletes its
// name; below, it starts the main view's file commands (load or save one preset or all presets).
// While it is open g_ProgramDlg points to it, so that the transfer popup disables this dialog
// instead of the main view. One instance per opening, on the opener's stack.

#include "SkinDialog.h"

#include <QString>

#include <array>

class CButtonRadio;
class CChEnEdit;
class CFontStatic;
class CSxGroupBox;
class CViewServices;
class QButtonGroup;
class QPushButton;
class QTableWidget;

class CProgramDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kNameCaptionId = 1971;
    static constexpr int kRecallModeId = 1533;
    static constexpr int kStoreModeId = 1536;
    static constexpr int kRecallOneFromPcId = 1538;
    static constexpr int kRecallAllFromPcId = 1540;
    static constexpr int kStoreOneToPcId = 1539;
    static constexpr int kStoreAllToPcId = 1541;
    static constexpr int kStoreToPcId = 1542;
    static constexpr int kRecallFromPcId = 1553;
    static constexpr int kGroupBoxId = 1532;
    static constexpr int kNumberLabelId = 1537;
    static constexpr int kNumberCaptionId = 1847;
    static constexpr int kPresetListId = 1534;
    static constexpr int kNameEditId = 1002;
    static constexpr int kRecallId = 1543;
    static constexpr int kDeleteId = 1544;
    static constexpr int kStoreId = 1557;
    // The name edit takes at most 13 characters, and no more than 13 bytes of a name pasted in
    // Chinese; that many bytes decide whether two names are the same.
    static constexpr int kNameCharacters = 13;

    explicit CProgramDlg(QWidget* parent = nullptr);

    // The opener sets both before DoModal.
    CViewServices* m_pView = nullptr;
    int m_bConnected = 0;

    // IDOK (1) or IDCANCEL (2); the close box cancels.
    int DoModal();

    void OnInitDialog();
    void InitControls();
    void RefreshPresetList();
    void ShowSelectedPreset();
    void InvalidateNumberLabel();
    // save true: the radio groups into the two choices; false: the choices onto the radios.
    void UpdateData(bool save);

    void OnClickPresetList();
    // A key pressed in the list, before the list moves its own highlight.
    void OnKeydownPresetList(int key);
    void OnStorePreset();
    void OnRecallPreset();
    void OnDeletePreset();
    void OnRecallFromPc();
    void OnStoreToPc();
    void OnRecallMode();
    void OnStoreMode();
    void OnStoreAndClose();

    int SelectedPreset() const { return m_nSelected; }
    int RecallChoice() const { return m_nRecallChoice; }
    int StoreChoice() const { return m_nStoreChoice; }
    const QString& WorkingName() const { return m_strName; }
    QTableWidget* PresetList() const { return m_List; }
    CChEnEdit* NameEdit() const { return m_NameEdit; }
    CFontStatic* NumberLabel() const { return m_NumberLabel; }
    QPushButton* Button(int id) const;
    CButtonRadio* Radio(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedRow() const;
    void EmptyNameEditWithFocus();

    CFontStatic* m_NameCaption = nullptr;
    // 1533, 1536, 1538, 1540, 1539, 1541.
    std::array<CButtonRadio*, 6> m_Radios{};
    QPushButton* m_StoreToPc = nullptr;
    QPushButton* m_RecallFromPc = nullptr;
    CSxGroupBox* m_GroupBox = nullptr;
    CFontStatic* m_NumberLabel = nullptr;
    CFontStatic* m_NumberCaption = nullptr;
    QTableWidget* m_List = nullptr;
    CChEnEdit* m_NameEdit = nullptr;
    QPushButton* m_Recall = nullptr;
    QPushButton* m_Delete = nullptr;
    QPushButton* m_Store = nullptr;
    // 0 all presets, 1 one preset.
    int m_nRecallChoice = 0;
    int m_nStoreChoice = 0;
    int m_nSelected = 1;
    QString m_strName;

    QButtonGroup* m_RecallGroup = nullptr;
    QButtonGroup* m_StoreGroup = nullptr;
    QButtonGroup* m_ModeGroup = nullptr;
};
