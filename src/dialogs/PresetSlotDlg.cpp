/*
 * Base of the preset load and save dialogs. It builds six preset buttons and a hidden button, ties
 * each button's click and right-click menu to a preset number from 1 to 6, and hands naming,
 * storing and deleting to PresetSlots. The caller's QPointer global links the dialog to the menu
 * messages the buttons post: InitSlots points it here, OnDestroy clears it, and event ignores a
 * menu message once it points elsewhere. DoModal calls the derived OnInitDialog, then the modal
 * loop, then OnDestroy, in that order.
 */
#include "PresetSlotDlg.h"

#include "BitButton.h"
#include "DataDefine.h"
#include "MessageBoxPort.h"
#include "PresetSlots.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "ViewServices.h"

namespace
{
// The hidden button 2408: normal, hover, down.
constexpr int kHiddenChinese[3] = {469, 468, 470};
constexpr int kHiddenEnglish[3] = {472, 471, 473};
const QPoint kHiddenPosition(372, 190);
} // namespace

CPresetSlotDlg::CPresetSlotDlg(QPointer<QObject>& openDialog, int firstPresetId, QWidget* parent)
    : CSkinDialog(parent), m_pOpenDialog(&openDialog), m_nFirstPresetId(firstPresetId)
{
    SetKeyRule(KeyRule::Default);
    setFixedSize(PresetSlots::kDialogWidth, PresetSlots::kDialogHeight);
}

void CPresetSlotDlg::CreateSlotButtons()
{
    // Buttons are built from preset 6 down to 1, in the controls' order. The lambda captures the
    // preset number, so a click on control firstPresetId + 3 calls OnPresetButton(3).
    for (int preset = PresetSlots::kPresets; preset >= 1; --preset)
    {
        auto* button = new CBitButton(m_nFirstPresetId + preset, this);
        button->move(PresetSlots::ButtonPosition(preset));
        connect(button, &CBitButton::clicked, this, [this, preset] { OnPresetButton(preset); });
        m_PresetButtons[static_cast<std::size_t>(preset - 1)] = button;
    }

    // The hidden button is built but stays disabled and hidden; InitSlots still gives it its
    // pictures.
    m_HiddenButton = new CBitButton(kHiddenButtonId, this);
    m_HiddenButton->move(kHiddenPosition);
    m_HiddenButton->setEnabled(false);
    m_HiddenButton->hide();
}

CBitButton* CPresetSlotDlg::PresetButton(int preset) const
{
    // Numbers out of range, such as a menu preset of 0, give nullptr, which StorePreset and
    // OnMenuDelete test for.
    if (preset < 1 || preset > PresetSlots::kPresets)
        return nullptr;
    return m_PresetButtons[static_cast<std::size_t>(preset - 1)];
}

int CPresetSlotDlg::DoModal()
{
    OnInitDialog();
    const int result = exec();
    // OnDestroy runs after exec returns, whether the dialog was accepted or not, so the global
    // does not outlive the modal loop.
    OnDestroy();
    return result == QDialog::Accepted ? MessageBoxPort::IdOk : MessageBoxPort::IdCancel;
}

void CPresetSlotDlg::InitSlots(int background, const QString& title)
{
    *m_pOpenDialog = this;
    // With the menu preset at 0, Load, Save and Delete do nothing until a right-click picks a
    // preset again.
    m_nMenuPreset = 0;
    SetBackground(background);
    setWindowTitle(title);
    for (CBitButton* button : m_PresetButtons)
        PresetSlots::SetPresetButtonLook(button);
    PresetSlots::SetButtonPictures(m_HiddenButton, kHiddenChinese, kHiddenEnglish);
}

void CPresetSlotDlg::OnDestroy()
{
    if (*m_pOpenDialog == this)
        *m_pOpenDialog = nullptr;
}

void CPresetSlotDlg::OnPresetNamesChanged()
{
    RefreshPresetButtons();
}

void CPresetSlotDlg::RefreshPresetButtons()
{
    // A missing view counts as not connected, and every button then shows its default caption.
    // PresetButton is not null here once CreateSlotButtons has run.
    const bool connected = m_pView != nullptr && m_pView->m_bConnected != 0;
    for (int preset = 1; preset <= PresetSlots::kPresets; ++preset)
        PresetButton(preset)->setText(PresetSlots::ButtonText(preset, connected));
}

void CPresetSlotDlg::StorePreset(int preset)
{
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    // The button's current text seeds the name entry. After a store the button reads the new bank
    // name, because ButtonText with connected true prefers it.
    if (PresetSlots::StoreNamed(m_pView, this, preset, button->text()))
        button->setText(PresetSlots::ButtonText(preset, true));
}

void CPresetSlotDlg::OnPresetSlotMenu(int preset)
{
    // The menu commands take no argument; they act on the preset kept here, the one whose button
    // was right-clicked.
    m_nMenuPreset = preset;
    // RunSlotMenu gives 0 when nothing is chosen, which falls to default and does nothing.
    switch (PresetSlots::RunSlotMenu(this))
    {
    case PresetSlots::kMenuLoad:
        OnMenuLoad();
        break;
    case PresetSlots::kMenuSave:
        OnMenuSave();
        break;
    case PresetSlots::kMenuDelete:
        OnMenuDelete();
        break;
    default:
        break;
    }
}

void CPresetSlotDlg::OnMenuLoad()
{
    if (m_nMenuPreset != 0 && m_pView != nullptr)
        m_pView->UploadPreset(m_nMenuPreset);
}

void CPresetSlotDlg::OnMenuSave()
{
    StorePreset(m_nMenuPreset);
}

void CPresetSlotDlg::OnMenuDelete()
{
    const int preset = m_nMenuPreset;
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    if (PresetSlots::DeleteName(m_pView, this, preset))
        button->setText(PresetSlots::DefaultText(preset));
}

bool CPresetSlotDlg::event(QEvent* event)
{
    // The message's wParam carries the preset number. The message is consumed (true) even when it
    // is ignored.
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_PRESET_SLOT_MENU))
    {
        // A right-click posted just before the dialog closed finds it gone.
        if (*m_pOpenDialog == this)
            OnPresetSlotMenu(static_cast<int>(message->GetWParam()));
        return true;
    }
    return CSkinDialog::event(event);
}
