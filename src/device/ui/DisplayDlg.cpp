/*
 * Builds the transfer popup: a frameless, non-modal dialog with one picture-based progress bar,
 * centred over the main view each time it is shown. Show records the window it disables in
 * m_Disabled as a QPointer, so Hide enables again only windows that still exist. The close event,
 * Escape, Enter and reject are all swallowed, so only Hide takes the popup away.
 */
#include "DisplayDlg.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "MyProgressCtrl.h"
#include "PresetSlotTargets.h"
#include "ScreenPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

CDisplayDlg* g_TransferDlg = nullptr;

namespace
{
const QColor kBackground(229, 229, 229);
const QColor kEdge(0x3C, 0x42, 0x4B);
constexpr int kBarBackground = 411;
constexpr int kBarFill = 410;
} // namespace

CDisplayDlg::CDisplayDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_Owner(parent)
{
    setModal(false);
    setFixedSize(DialogUnits::Size(224, 40));
    m_Progress = new CMyProgressCtrl(this);
    SetControlId(m_Progress, kProgressId);
    m_Progress->setGeometry(DialogUnits::Rect(23, 12, 137, 12));
    // Runs once from the constructor and needs m_Progress to exist already.
    OnInitDialog();
}

void CDisplayDlg::OnInitDialog()
{
    m_Disabled.clear();
    m_Progress->SetBkBitmap(kBarBackground);
    m_Progress->SetFillBitmap(kBarFill);
    // The bar takes the size of its empty picture and keeps its top-left corner.
    m_Progress->resize(ArtLibrary::Size(kBarBackground));
    m_Progress->setRange(0, 100);
    m_Progress->SetPos(0);
    // The title follows g_Language as it is when the popup is built.
    setWindowTitle(QString::fromUtf8(g_Language ? "数据传输中" : "Data transmissionning"));
    CentreOverOwner();
}

void CDisplayDlg::CentreOverOwner()
{
    // With no owner, or once the owner is destroyed and the QPointer reads null, the popup keeps
    // its position.
    if (!m_Owner)
        return;
    const QRect owner(m_Owner->mapToGlobal(QPoint(0, 0)), m_Owner->size());
    // The owner's rectangle is in screen coordinates, and the available area comes from the
    // owner's screen.
    move(ScreenPlacement::CentredOver(owner, size(), ScreenPlacement::AvailableArea(m_Owner)).topLeft());
}

void CDisplayDlg::Disable(QWidget* window)
{
    // A null window, such as no open preset manager, is skipped. A window that is already disabled
    // is not recorded, so Hide never enables a window that something else disabled.
    if (window == nullptr || !window->isEnabled())
        return;
    window->setEnabled(false);
    m_Disabled.emplace_back(window);
}

void CDisplayDlg::Show(int flag)
{
    // Flag 0 is the connection read, which keeps the whole main view still; any other batch
    // keeps only the preset manager still, and only while it is open.
    Disable(flag == 0 ? m_Owner.data() : g_ProgramDlg.data());
    CentreOverOwner();
    show();
    raise();
}

void CDisplayDlg::Hide()
{
    for (const QPointer<QWidget>& window : m_Disabled)
    {
        if (window)
            window->setEnabled(true);
    }
    m_Disabled.clear();
    hide();
}

std::vector<QWidget*> CDisplayDlg::DisabledWindows() const
{
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& window : m_Disabled)
    {
        if (window)
            windows.push_back(window.data());
    }
    return windows;
}

void CDisplayDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kEdge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDisplayDlg::closeEvent(QCloseEvent* event)
{
    // Neither Alt+F4 nor the system close a popup whose batch is still running.
    event->ignore();
}

void CDisplayDlg::keyPressEvent(QKeyEvent* event)
{
    // Consumed here, so the dialog's default-button and cancel handling never see these keys.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Empty, so no route through reject hides or closes the popup.
void CDisplayDlg::reject() {}
