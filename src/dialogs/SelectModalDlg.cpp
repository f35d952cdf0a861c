/*
 * Builds the two-picture layout chooser, whose check states mirror the view's m_bDualSub, so
 * SetView must come before DoModal. Pressing the picture already checked returns at once and
 * leaves the dialog open. Pressing the other one writes m_bDualSub, calls SetModelVariant, sets
 * g_Ch56Mode and closes: 1 for centre mode, 2 for dual-sub mode. Esc and the close box also give
 * 2, so that result alone does not show whether the layout changed.
 */
#include "SelectModalDlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "ViewServices.h"

#include <QKeyEvent>

#include <algorithm>

namespace
{
// The template is 243 units wide, which would cut 7 pixels off the right-hand picture; the dialog
// is widened to hold it.
constexpr int kWidthPixels = 380;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
} // namespace

CSelectModalDlg::CSelectModalDlg(QWidget* parent) : CSkinDialog(parent)
{
    const QSize size = DialogUnits::Size(243, 111);
    // Only the width is raised to the pixel minimum; the height stays the converted 111 units.
    setFixedSize(std::max(size.width(), kWidthPixels), size.height());
    m_DualSubButton = new CBitButton(kDualSubButton, this);
    m_DualSubButton->move(DialogUnits::Point(145, 8));
    m_CenterButton = new CBitButton(kCenterButton, this);
    m_CenterButton->move(DialogUnits::Point(31, 9));
    connect(m_CenterButton, &QAbstractButton::clicked, this, [this] { OnCenterMode(); });
    connect(m_DualSubButton, &QAbstractButton::clicked, this, [this] { OnDualSubMode(); });
    SetKeyRule(KeyRule::Default);
}

void CSelectModalDlg::SetView(CViewServices* view)
{
    m_pView = view;
    // Initialised here rather than in the constructor, because the check states need the view.
    OnInitDialog();
}

void CSelectModalDlg::OnInitDialog()
{
    SetBackground(ForLanguage(kBackgroundEn, kBackgroundZh));
    m_CenterButton->SetBitmaps(523, 522, 524, 524, 524, 524);
    m_DualSubButton->SetBitmaps(526, 525, 527, 527, 527, 527);
    setWindowTitle(g_Language != 0 ? QStringLiteral("机型选择") : QStringLiteral("Select Modal"));
    // With no view the dialog shows centre mode as the one in use.
    const bool dual = m_pView != nullptr && m_pView->m_bDualSub != 0;
    m_DualSubButton->SetCheck(dual ? 1 : 0);
    m_CenterButton->SetCheck(dual ? 0 : 1);
}

void CSelectModalDlg::OnCenterMode()
{
    // Already checked means centre mode is in use; with no view nothing can be switched.
    if (m_CenterButton->GetCheck() != 0 || m_pView == nullptr)
        return;
    // The view is switched before done, so it is already in the new mode when exec returns.
    m_pView->m_bDualSub = 0;
    m_pView->SetModelVariant(0);
    g_Ch56Mode = 255;
    m_CenterButton->SetCheck(1);
    done(kIdOk);
}

void CSelectModalDlg::OnDualSubMode()
{
    if (m_DualSubButton->GetCheck() != 0 || m_pView == nullptr)
        return;
    m_pView->m_bDualSub = 1;
    m_pView->SetModelVariant(1);
    g_Ch56Mode = 0;
    m_DualSubButton->SetCheck(1);
    // Ends with 2, the same value Esc and the close box give.
    done(kIdCancel);
}

void CSelectModalDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        // Enter is taken here, so QDialog's default button handling never runs; when centre mode
        // is already in use, Enter does nothing and the dialog stays open.
        event->accept();
        OnCenterMode();
        return;
    }
    CSkinDialog::keyPressEvent(event);
}

void CSelectModalDlg::reject()
{
    // Gives 2 rather than QDialog's 0 (Rejected).
    done(kIdCancel);
}
