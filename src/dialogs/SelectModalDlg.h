#pragma once

// The model-selection dialog: how output channels 5 and 6 are used. Centre output mode (CH5 a
// centre speaker, CH6 a subwoofer) or left-and-right subwoofer mode (CH5 and CH6 a subwoofer
// pair), each a car picture to press. Pressing the layout already in use does nothing; pressing
// the other one switches the main view to it and closes the dialog.

#include "SkinDialog.h"

class CBitButton;
class CViewServices;

class CSelectModalDlg : public CSkinDialog
{
    Q_OBJECT

public:
    explicit CSelectModalDlg(QWidget* parent = nullptr);

    // Required before DoModal.
    void SetView(CViewServices* view);
    int DoModal() { return exec(); }

    // Button 2415: centre output mode; ends with IDOK (1).
    virtual void OnCenterMode();
    // Button 2416: left-and-right subwoofer mode; ends with IDCANCEL (2).
    virtual void OnDualSubMode();

    static constexpr int kDualSubButton = 2416;
    static constexpr int kCenterButton = 2415;
    static constexpr int kBackgroundEn = 556;
    static constexpr int kBackgroundZh = 555;

protected:
    // Enter presses the default button 2415; Esc and the close box end with IDCANCEL.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();

    CViewServices* m_pView = nullptr;
    CBitButton* m_DualSubButton = nullptr;
    CBitButton* m_CenterButton = nullptr;
};
