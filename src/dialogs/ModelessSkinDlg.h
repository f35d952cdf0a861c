#pragma once

// What the delay and mix-matrix windows share as modeless windows over the main view: Create
// makes the window a borderless window of the view, in the size of its Chinese background
// picture, and sets it up; the background follows the language at every paint; Tab does not move
// between the controls. The view opens at most one of each and deletes it when the window
// reports that it closed; the window never deletes itself. The controls go with the window, and
// none of them may report to it while it is taken apart.

#include "SkinDialog.h"

#include <QPointer>

struct UserMessage;
class CKTV_Data;
class CViewServices;

class CModelessSkinDlg : public CSkinDialog
{
    Q_OBJECT

public:
    ~CModelessSkinDlg() override;

    void SetView(CViewServices* view);
    // The size of the Chinese background picture.
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Makes the window a borderless window of parent (the view) and sets it up; m_pData must be
    // set first. The window is not shown.
    bool Create(QWidget* parent);
    // The close button: the window reports to the view that it closed.
    void OnCloseButton();

    // The model root whose output channels the window edits; set before Create.
    CKTV_Data* m_pData = nullptr;

protected:
    // closedMessage is what the window posts to the view when its close button is clicked.
    CModelessSkinDlg(int englishBackground, int chineseBackground, const UserMessage& closedMessage,
                     QWidget* parent);

    // Create's steps after the window took its place and size.
    virtual void CreateControls() = 0;
    virtual bool OnInitDialog() = 0;

    void paintEvent(QPaintEvent* event) override;

    QPointer<CViewServices> m_pView;

private:
    int m_nEnglishBackground;
    int m_nChineseBackground;
    const UserMessage* m_pClosedMessage;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
