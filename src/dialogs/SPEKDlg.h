#pragma once

// The channel-type dialog: what to do with the speaker positions of the six outputs. "Default"
// ends with IDOK (1), "Empty" with 3, "Exit", the close box and Esc with IDCANCEL (2); the main
// view acts on the result.

#include "SkinDialog.h"

class CBitButton;
class CFontStatic;

class CSPEKDlg : public CSkinDialog
{
    Q_OBJECT

public:
    explicit CSPEKDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    static constexpr int kDefaultButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kEmptyButton = 3;
    static constexpr int kQuestionLabel = 2590;
    static constexpr int kBackground = 776;
    static constexpr int kResultEmpty = 3;

protected:
    // The close box and Esc: IDCANCEL.
    void reject() override;

private:
    void OnInitDialog();

    CBitButton* m_EmptyButton = nullptr;
    CBitButton* m_CancelButton = nullptr;
    CBitButton* m_DefaultButton = nullptr;
    CFontStatic* m_Question = nullptr;
};
