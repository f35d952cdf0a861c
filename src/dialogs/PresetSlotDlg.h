#pragma once

// What the preset load and save dialogs have in common: a 500 x 228 skinned dialog in which
// Enter accepts and Escape cancels, six preset buttons in the upper group and a disabled hidden
// button below, the view they work for, and each preset button's right-click menu (Load recalls
// that preset, Save names and stores it, Delete empties its name). The menu arrives as
// UM_PRESET_SLOT_MENU from the preset buttons, which post it to the open dialog's global
// (g_PresetLoadDlg or g_PresetSaveDlg); while it is open, the dialog is that global.

#include "SkinDialog.h"

#include <QPointer>

#include <array>

class CBitButton;
class CViewServices;

class CPresetSlotDlg : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kHiddenButtonId = 2408;

    void SetView(CViewServices* view) { m_pView = view; }
    // IDOK (1) or IDCANCEL (2): Escape and the close box cancel.
    int DoModal();
    // The preset buttons show the names again.
    void OnPresetNamesChanged();

    // Set-up at every opening; DoModal calls it.
    virtual void OnInitDialog() = 0;
    // The window goes: the dialog's global is cleared.
    void OnDestroy();
    // Each preset button shows its bank's name while connected, else its default caption.
    void RefreshPresetButtons();

    // A preset button's click.
    virtual void OnPresetButton(int preset) = 0;
    // The right-click menu of preset button n, and its three commands on that preset.
    void OnPresetSlotMenu(int preset);
    void OnMenuLoad();
    void OnMenuSave();
    void OnMenuDelete();

    CBitButton* PresetButton(int preset) const;
    int MenuPreset() const { return m_nMenuPreset; }

protected:
    // openDialog is the global the preset buttons post their menu to; button firstPresetId + n
    // is preset n.
    CPresetSlotDlg(QPointer<QObject>& openDialog, int firstPresetId, QWidget* parent);

    // The preset buttons, built in the order of controls firstPresetId + 6 down to + 1, then the
    // hidden button: each dialog calls it after the control that comes before them.
    void CreateSlotButtons();
    // The opening's shared steps: the dialog becomes its global, the menu preset is cleared, the
    // background and caption are set, the preset buttons and the hidden button take their looks.
    void InitSlots(int background, const QString& title);
    // The name entry for preset n, starting from its button's text; stored, the button shows the
    // new name.
    void StorePreset(int preset);

    bool event(QEvent* event) override;

    CViewServices* m_pView = nullptr;

private:
    QPointer<QObject>* m_pOpenDialog;
    int m_nFirstPresetId;
    // Index n - 1 is preset n.
    std::array<CBitButton*, 6> m_PresetButtons{};
    CBitButton* m_HiddenButton = nullptr;
    int m_nMenuPreset = 0;
};
