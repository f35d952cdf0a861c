#pragma once

// The preset load dialog: six buttons recall the device's presets 1 to 6 into the live image, a
// button loads a one-preset (.dsps) or all-presets (.dspa) file and sends it, and each preset
// button's right-click menu loads, renames and stores, or deletes that preset. The main view
// keeps one for its whole life and runs it modally; every opening sets it up again.

#include "PresetSlotDlg.h"

class CBitButton;
class QLineEdit;

class CSourceLoadDlg : public CPresetSlotDlg
{
    Q_OBJECT

public:
    static constexpr int kPathEditId = 2407;
    static constexpr int kLoadFileButtonId = 2409;
    // Button kFirstPresetId + n is preset n.
    static constexpr int kFirstPresetId = 2418;

    explicit CSourceLoadDlg(QWidget* parent = nullptr);

    // Set-up at every opening: the dialog becomes g_PresetLoadDlg, the menu preset is cleared,
    // pictures, caption and names follow the language and the link.
    void OnInitDialog() override;

    // Recalls device preset n into the live image.
    void OnPresetButton(int preset) override;
    void OnLoadFile();

    QLineEdit* PathEdit() const { return m_PathEdit; }
    CBitButton* LoadFileButton() const { return m_LoadFileButton; }

private:
    QLineEdit* m_PathEdit = nullptr;
    CBitButton* m_LoadFileButton = nullptr;
};
