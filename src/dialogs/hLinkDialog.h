#pragma once

// The link popup under a channel's link button in the main view: ten picture buttons to put the
// channel into link group 1..6, take it out of its group or clear every group. Each choice is
// posted to the notify window as UM_LINK_GROUP_SELECTED; the popup never closes itself, the view
// destroys it. Enter and Escape do nothing here.

#include "SkinDialog.h"

#include <QPointer>

#include <array>

class CXPButton;

class ChLinkDialog : public CSkinDialog
{
    Q_OBJECT

public:
    static constexpr int kBackground = 890;
    // Button ids in the order the dialog holds them.
    static constexpr std::array<int, 10> kButtonIds = {1985, 1984, 1983, 1982, 1981,
                                                       1980, 1979, 1977, 1978, 1986};

    explicit ChLinkDialog(QWidget* parent = nullptr);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The receiver of the posted choices; set before the popup is shown.
    void SetNotifyWnd(QObject* window) { m_pNotifyWnd = window; }
    // Texts and pictures in the language of the moment.
    void OnInitDialog();
    // A point outside the popup (screen coordinates) starts a drag of it: 2, the caption's hit
    // code; inside: 1, the client's.
    unsigned CaptionHitTest(const QPoint& globalPoint);

    CXPButton* Button(int id) const;
    bool IsDragging() const { return m_bDragging != 0; }

private:
    void OnButton(int id);
    void Post(int wParam) const;

    QPointer<QObject> m_pNotifyWnd;
    std::array<CXPButton*, 10> m_Buttons{};
    int m_bDragging = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
