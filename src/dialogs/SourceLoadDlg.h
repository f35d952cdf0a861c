#pragma once

// The preset load dialog: six buttons recall the device's presets 1 to 6 into the live image, a
// button loads a one-preset (.dsps) or all-presets (.dspa) file and sends it, and each preset
// button's right-click menu loads, renames and stores, or deletes that preset. The main view
// keeps one for its whole life and runs it modally; every opening sets it up again.

#include "SkinDialog.h"

#include <array>

class CBitButton;
class CViewServices;
class QLineEdit;

class CSourceLoadDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kPathEditId = 2407;
    static constexpr int kHiddenButtonId = 2408;
    static constexpr int kLoadFileButtonId = 2409;
    // Button kFirstPresetId + n is preset n.
    static constexpr int kFirstPresetId = 2418;

    explicit CSourceLoadDlg(QWidget* parent = nullptr);

    void SetView(CViewServices* view) { m_pView = view; }
    // IDOK (1) or IDCANCEL (2): Escape and the close box cancel.
    int DoModal();
    // The preset buttons show the names again.
    void OnPresetNamesChanged();

    // Set-up at every opening: the dialog becomes g_PresetLoadDlg, the menu preset is cleared,
    // pictures, caption and names follow the language and the link.
    void OnInitDialog();
    // The window goes: g_PresetLoadDlg is cleared.
    void OnDestroy();
    void RefreshPresetButtons();

    void OnRecallPreset(int preset);
    void OnLoadFile();
    void OnPresetSlotMenu(int preset);
    void OnMenuLoad();
    void OnMenuRename();
    void OnMenuDelete();

    CBitButton* PresetButton(int preset) const;
    QLineEdit* PathEdit() const { return m_PathEdit; }
    CBitButton* LoadFileButton() const { return m_LoadFileButton; }
    int MenuPreset() const { return m_nMenuPreset; }

protected:
    bool event(QEvent* event) override;

private:
    QLineEdit* m_PathEdit = nullptr;
    // Index n - 1 is preset n; built in the order of controls 2424 down to 2419.
    std::array<CBitButton*, 6> m_PresetButtons{};
    CBitButton* m_HiddenButton = nullptr;
    CBitButton* m_LoadFileButton = nullptr;
    CViewServices* m_pView = nullptr;
    int m_nMenuPreset = 0;
};
