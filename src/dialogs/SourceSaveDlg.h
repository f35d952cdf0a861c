#pragma once

// The preset save dialog: six buttons name the live settings and store them as the device's
// presets 1 to 6; below, a button saves the live settings as a one-preset file (.dsps) or, with
// the all-presets mark, reads the device's six presets and saves them all (.dspa). Each preset
// button's right-click menu loads, stores or deletes that preset. The main view keeps one for its
// whole life and runs it modally; every opening sets it up again.

#include "SkinDialog.h"

#include <array>

class CBitButton;
class CViewServices;
class QLineEdit;

class CSourceSaveDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kHiddenEditId = 2407;
    static constexpr int kHiddenButtonId = 2408;
    static constexpr int kSaveFileButtonId = 2410;
    static constexpr int kAllPresetsCheckId = 2409;
    static constexpr int kOnePresetCheckId = 2411;
    // Button kFirstPresetId + n is preset n.
    static constexpr int kFirstPresetId = 2400;

    explicit CSourceSaveDlg(QWidget* parent = nullptr);

    void SetView(CViewServices* view) { m_pView = view; }
    // IDOK (1) or IDCANCEL (2): Escape and the close box cancel.
    int DoModal();
    void OnPresetNamesChanged();

    // Set-up at every opening: the dialog becomes g_PresetSaveDlg, the menu preset is cleared,
    // the one-preset mark is checked, pictures, caption and names follow the language and link.
    void OnInitDialog();
    void OnDestroy();
    void RefreshPresetButtons();

    void OnStorePreset(int preset);
    void OnSaveFile();
    void OnAllPresetsCheck();
    void OnOnePresetCheck();
    void OnPresetSlotMenu(int preset);
    void OnMenuLoad();
    void OnMenuSave();
    void OnMenuDelete();

    CBitButton* PresetButton(int preset) const;
    CBitButton* SaveFileButton() const { return m_SaveFileButton; }
    CBitButton* AllPresetsCheck() const { return m_AllPresetsCheck; }
    CBitButton* OnePresetCheck() const { return m_OnePresetCheck; }
    int MenuPreset() const { return m_nMenuPreset; }

protected:
    bool event(QEvent* event) override;

private:
    void SaveOnePreset();
    void SaveAllPresets();

    QLineEdit* m_HiddenEdit = nullptr;
    // Index n - 1 is preset n; built in the order of controls 2406 down to 2401.
    std::array<CBitButton*, 6> m_PresetButtons{};
    CBitButton* m_HiddenButton = nullptr;
    CBitButton* m_SaveFileButton = nullptr;
    CBitButton* m_AllPresetsCheck = nullptr;
    CBitButton* m_OnePresetCheck = nullptr;
    CViewServices* m_pView = nullptr;
    int m_nMenuPreset = 0;
};
