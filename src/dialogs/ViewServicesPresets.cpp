// The main view's preset launchers: the preset popup menu and its two commands, the preset load
// and save dialogs it keeps, the preset manager and the quick-select popup.

#include "ViewServices.h"

#include "DataDefine.h"
#include "MessageBoxPort.h"
#include "PopupMenuPort.h"
#include "PresetSlotTargets.h"
#include "PresetSlots.h"
#include "ProgramDlg.h"
#include "ScreenPlacement.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QCursor>

namespace
{
// The popup offers the Chinese pair of ids when g_Language is 1 and the English pair otherwise.
// OnPresetCommand maps both members of each pair to the same dialog.
constexpr int kPresetRecallChinese = 32771;
constexpr int kPresetStoreChinese = 32772;
constexpr int kPresetRecallEnglish = 32827;
constexpr int kPresetStoreEnglish = 32828;
// The preset popup opens beside the menu button, not under its own button.
const QPoint kPresetMenuOffset(50, 5);
// The gap handed to ScreenPlacement::BelowOrAbove between the quick-select button's rectangle and
// the popup.
constexpr int kSourcePopupGap = 2;
} // namespace

// Created on first use as a child of the view and then reused. The QPointer turns null if the
// dialog is destroyed, so the next call builds a new one.
CSourceLoadDlg* CViewServices::PresetLoadDlg()
{
    if (m_PresetLoadDlg == nullptr)
        m_PresetLoadDlg = new CSourceLoadDlg(this);
    return m_PresetLoadDlg;
}

CSourceSaveDlg* CViewServices::PresetSaveDlg()
{
    if (m_PresetSaveDlg == nullptr)
        m_PresetSaveDlg = new CSourceSaveDlg(this);
    return m_PresetSaveDlg;
}

// The mode is set before the modal run so that OnPresetNamesChanged routes name replies to this
// dialog while it is open. It goes back to 0 only when the dialog ends with Ok; otherwise it stays
// 1.
void CViewServices::OnPresetRecall()
{
    m_nPresetDlgMode = 1;
    CSourceLoadDlg* dialog = PresetLoadDlg();
    dialog->SetView(this);
    if (dialog->DoModal() == MessageBoxPort::IdOk)
        m_nPresetDlgMode = 0;
}

void CViewServices::OnPresetStore()
{
    // Same as OnPresetRecall, except that mode 2 routes name replies to the save dialog.
    m_nPresetDlgMode = 2;
    CSourceSaveDlg* dialog = PresetSaveDlg();
    dialog->SetView(this);
    if (dialog->DoModal() == MessageBoxPort::IdOk)
        m_nPresetDlgMode = 0;
}

void CViewServices::OnPresetPopup()
{
    const bool zh = g_Language == 1;
    const std::vector<MenuEntry> entries =
        zh ? std::vector<MenuEntry>{MenuEntry::Item(kPresetRecallChinese, QStringLiteral("音效调用")),
                                    MenuEntry::Item(kPresetStoreChinese, QStringLiteral("音效保存"))}
           : std::vector<MenuEntry>{MenuEntry::Item(kPresetRecallEnglish, QStringLiteral("Open")),
                                    MenuEntry::Item(kPresetStoreEnglish, QStringLiteral("Save"))};
    const QWidget* menuButton = Control(kMenuButton);
    // The menu opens below the menu button's bottom-left corner, moved by kPresetMenuOffset. A
    // view without that control opens it at the cursor instead.
    const QPoint position = menuButton != nullptr
                                ? menuButton->mapToGlobal(QPoint(0, menuButton->height())) + kPresetMenuOffset
                                : QCursor::pos();
    // The returned id goes straight to OnPresetCommand, where any id other than the four does
    // nothing.
    OnPresetCommand(RunPopupMenu(entries, position, this));
}

bool CViewServices::OnPresetCommand(int command)
{
    switch (command)
    {
    case kPresetRecallChinese:
    case kPresetRecallEnglish:
        OnPresetRecall();
        return true;
    case kPresetStoreChinese:
    case kPresetStoreEnglish:
        OnPresetStore();
        return true;
    default:
        return false;
    }
}

void CViewServices::OnProgramButton()
{
    // The manager runs modal on the stack, with the connection flag copied in at opening.
    // g_ProgramDlg is set to null once DoModal has returned.
    CProgramDlg dialog(this);
    dialog.m_pView = this;
    dialog.m_bConnected = m_bConnected;
    dialog.DoModal();
    g_ProgramDlg = nullptr;
}

void CViewServices::OnSourcePopupButton()
{
    // Only one popup at a time: while the QPointer still refers to a live popup, the button does
    // nothing.
    if (m_pSourceChangeDlg != nullptr)
        return;
    auto* popup = new CSourceChangeDlg(this);
    m_pSourceChangeDlg = popup;
    popup->SetView(this);
    popup->OnInitDialog();
    const QWidget* button = Control(kSourcePopup);
    const QSize size(popup->GetWidth(), popup->GetHeight());
    // With the button, the popup goes below it (or above, as BelowOrAbove decides) within that
    // button's available screen area. Without the button, it is kept on this view's screen at the
    // view's top-left corner.
    popup->setGeometry(
        button != nullptr
            ? ScreenPlacement::BelowOrAbove(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()),
                                            kSourcePopupGap, size, ScreenPlacement::AvailableArea(button))
            : ScreenPlacement::OnScreenOf(QRect(mapToGlobal(QPoint(0, 0)), size), this));
    popup->show();
    popup->raise();
    popup->activateWindow();
}

void CViewServices::OnSourceDlgClosed()
{
    // qobject_cast gives null for a null pointer or a widget of another class, so Close runs only
    // on a live quick-select popup. The pointer is cleared either way, so the button can open a
    // new popup.
    if (auto* popup = qobject_cast<CSourceChangeDlg*>(m_pSourceChangeDlg.data()))
        popup->Close();
    m_pSourceChangeDlg = nullptr;
}

void CViewServices::OnPresetNamesChanged()
{
    // Names go only to the dialog the mode names, and only while both the global pointer and the
    // view's own pointer to it are set. Mode 0 sends them nowhere.
    if (m_nPresetDlgMode == 1 && g_PresetLoadDlg != nullptr && m_PresetLoadDlg != nullptr)
        m_PresetLoadDlg->OnPresetNamesChanged();
    else if (m_nPresetDlgMode == 2 && g_PresetSaveDlg != nullptr && m_PresetSaveDlg != nullptr)
        m_PresetSaveDlg->OnPresetNamesChanged();
}

bool CViewServices::event(QEvent* event)
{
    // UM_SOURCE_DLG_CLOSED is consumed here and reported handled; every other event goes on to
    // QWidget::event.
    if (UserMessageEvent::From(event, UM_SOURCE_DLG_CLOSED) != nullptr)
    {
        OnSourceDlgClosed();
        return true;
    }
    return QWidget::event(event);
}
