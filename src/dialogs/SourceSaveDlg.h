#pragma once

// The preset save dialog: six buttons name the live settings and store them as the device's
// presets 1 to 6; below, a button saves the live settings as a one-preset file (.dsps) or, with
// the all-presets mark, reads the device's six presets and saves them all (.dspa). Each preset
// button's right-click menu loads, stores or deletes that preset. The main view keeps one for its
// whole life and runs it modally; every opening sets it up again.

#include "PresetSlotDlg.h"

class CBitButton;
class QLineEdit;

class CSourceSaveDlg : public CPresetSlotDlg
{
    Q_OBJECT

public:
    static constexpr int kHiddenEditId = 2407;
    static constexpr int kSaveFileButtonId = 2410;
    static constexpr int kAllPresetsCheckId = 2409;
    static constexpr int kOnePresetCheckId = 2411;
    // Button kFirstPresetId + n is preset n.
    static constexpr int kFirstPresetId = 2400;

    explicit CSourceSaveDlg(QWidget* parent = nullptr);

    // Set-up at every opening: the dialog becomes g_PresetSaveDlg, the menu preset is cleared,
    // the one-preset mark is checked, pictures, caption and names follow the language and link.
    void OnInitDialog() override;

    // Names the live settings and stores them as device preset n.
    void OnPresetButton(int preset) override;
    void OnSaveFile();
    void OnAllPresetsCheck();
    void OnOnePresetCheck();

    CBitButton* SaveFileButton() const { return m_SaveFileButton; }
    CBitButton* AllPresetsCheck() const { return m_AllPresetsCheck; }
    CBitButton* OnePresetCheck() const { return m_OnePresetCheck; }

private:
    void SaveOnePreset();
    void SaveAllPresets();

    QLineEdit* m_HiddenEdit = nullptr;
    CBitButton* m_SaveFileButton = nullptr;
    CBitButton* m_AllPresetsCheck = nullptr;
    CBitButton* m_OnePresetCheck = nullptr;
};
