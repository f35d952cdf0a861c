/*
 * Runs a borderless preset popup: four named preset buttons and a close button on a picture that
 * sets its size, dragged by a band along its top. Each preset button opens a menu whose command
 * number carries both the preset and the action (load, save or delete); OnMenuCommand decodes it.
 * The popup closes itself when it loses activation, unless m_bBusy is set around a transfer or a
 * confirmation. Close clears the view's pointer and deletes the dialog later. The close button
 * only posts a message and leaves it to the view to close the popup.
 */
#include "SourceChangeDlg.h"

#include "ArtLibrary.h"
#include "BitButton.h"
#include "DataDefine.h"
#include "DialogUnits.h"
#include "PopupMenuPort.h"
#include "PostUserMessage.h"
#include "PresetSlots.h"
#include "ProgramFont.h"
#include "UserMessages.h"
#include "ViewServices.h"

#include <QCursor>

namespace
{
constexpr int kSysPreset = 134;
constexpr int kPopupPresets = 4;
constexpr int kFirstPresetId = 2388;
constexpr int kPresetNormal = 400;
constexpr int kPresetHover = 399;
constexpr int kCloseNormal = 398;
constexpr int kCloseHover = 397;
constexpr int kFontHeight = 16;

struct PresetButtonPlace
{
    int preset;
    int x;
    int y;
    const char* english;
    const char* chinese;
};
// In the order the template attaches them: 2391, 2389, 2390, 2392.
constexpr PresetButtonPlace kPlaces[kPopupPresets] = {
    {3, 10, 48, "Rock", "摇滚"},
    {1, 10, 23, "Pop", "流行"},
    {2, 66, 23, "Jazz", "爵士"},
    {4, 66, 48, "Dance", "舞曲"},
};
constexpr int kCloseX = 114;
constexpr int kCloseY = 4;

const PresetButtonPlace& PlaceOf(int preset)
{
    for (const PresetButtonPlace& place : kPlaces)
        if (place.preset == preset)
            return place;
    // A preset that is not in the table gets the first entry.
    return kPlaces[0];
}
} // namespace

CSourceChangeDlg::CSourceChangeDlg(QWidget* parent) : CSkinDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Closing never deletes the dialog; only Close's deleteLater does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Enter and Escape do not close the popup; they only move the focus to the dialog.
    SetKeyRule(KeyRule::FocusThenKeep);
    SetTabMovesFocus(false);
    SetBackground(kBackground);
    const QSize size = ArtLibrary::Size(kBackground);
    m_Width = size.width();
    m_Height = size.height();
    setFixedSize(size);

    for (std::size_t i = 0; i < m_PresetButtons.size(); ++i)
    {
        const PresetButtonPlace& place = kPlaces[i];
        // The button id is kFirstPresetId plus the preset number, so preset 3 gets 2391, as the
        // table's comment lists.
        auto* button = new CBitButton(kFirstPresetId + place.preset, this);
        button->move(DialogUnits::Point(place.x, place.y));
        const int preset = place.preset;
        // The preset is captured by value, so each lambda keeps its own number after the loop
        // moves on.
        connect(button, &CBitButton::clicked, this, [this, preset] { OnPresetButton(preset); });
        m_PresetButtons[i] = button;
    }
    m_CloseButton = new CBitButton(kCloseButtonId, this);
    m_CloseButton->move(DialogUnits::Point(kCloseX, kCloseY));
    connect(m_CloseButton, &CBitButton::clicked, this,
            [this] { PostUserMessage(m_pView, UM_SOURCE_DLG_CLOSED, 0, 0); });
}

CBitButton* CSourceChangeDlg::PresetButton(int preset) const
{
    for (std::size_t i = 0; i < m_PresetButtons.size(); ++i)
        if (kPlaces[i].preset == preset)
            return m_PresetButtons[i];
    return nullptr;
}

void CSourceChangeDlg::OnInitDialog()
{
    const QFont font = ProgramFont::Arial(kFontHeight);
    const QColor white(255, 255, 255);
    for (int preset = 1; preset <= kPopupPresets; ++preset)
    {
        CBitButton* button = PresetButton(preset);
        // Each preset button uses the same two pictures, the hover one given twice, and 0 for the
        // last three slots, so the buttons differ only in their labels.
        button->SetBitmaps(kPresetNormal, kPresetHover, kPresetHover, 0, 0, 0);
        button->SetFonts(font, font, font, std::nullopt, std::nullopt, std::nullopt);
        button->SetTextColors(white, white, white, white, white, white);
        const PresetButtonPlace& place = PlaceOf(preset);
        button->setText(QString::fromUtf8(g_Language != 0 ? place.chinese : place.english));
    }
    m_CloseButton->SetBitmaps(kCloseNormal, kCloseHover, kCloseHover, 0, 0, 0);
    SetDragBand(QRect(0, 0, width(), kDragBandHeight));
    // Starts out not busy, so the first deactivation closes the popup.
    m_bBusy = 0;
}

void CSourceChangeDlg::Close()
{
    // A second call, for example from a deactivation during hide, does nothing.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // The view's pointer is cleared only while it still points to this dialog, so a newer popup is
    // left alone.
    if (m_pView != nullptr && m_pView->m_pSourceChangeDlg == this)
        m_pView->m_pSourceChangeDlg = nullptr;
    hide();
    // Deleted later rather than at once, because Close can run inside this dialog's own event
    // handler.
    deleteLater();
}

void CSourceChangeDlg::OnPresetButton(int preset)
{
    // Preset p gets commands kFirstMenuCommand + 3(p−1) plus 0, 1 or 2: for preset 2 the three
    // items are base+3, base+4 and base+5. The item texts stay in Chinese whatever g_Language is.
    const std::vector<MenuEntry> entries{
        MenuEntry::Item(kFirstMenuCommand - 3 + 3 * preset, QStringLiteral("读取")),
        MenuEntry::Item(kFirstMenuCommand - 2 + 3 * preset, QStringLiteral("保存")),
        MenuEntry::Item(kFirstMenuCommand - 1 + 3 * preset, QStringLiteral("删除")),
    };
    // Centred on the pointer across, opening down from it.
    OnMenuCommand(RunPopupMenu(entries, QCursor::pos(), this, MenuAlign::Centre));
}

void CSourceChangeDlg::OnMenuCommand(int command)
{
    const int offset = command - kFirstMenuCommand;
    // Any number outside the twelve commands of the four presets is ignored.
    if (offset < 0 || offset >= 3 * kPopupPresets)
        return;
    // Command base+7 gives offset 7, so preset 3 and action 7 % 3 = 1, a save.
    const int preset = offset / 3 + 1;
    switch (offset % 3)
    {
    case 0:
        LoadPreset(preset);
        break;
    case 1:
        SavePreset(preset);
        break;
    default:
        DeletePreset(preset);
        break;
    }
}

void CSourceChangeDlg::LoadPreset(int preset)
{
    // Nothing is loaded while g_ChangeStamp is 0 or there is no view.
    if (g_ChangeStamp == 0 || m_pView == nullptr)
        return;
    PresetSlots::CopyBankNameToLive(preset);
    // Busy while the view uploads, so a loss of activation meanwhile does not close the popup
    // under it.
    m_bBusy = 1;
    m_pView->UploadPreset(preset);
    m_bBusy = 0;
}

void CSourceChangeDlg::SavePreset(int preset)
{
    // The bank is named by its number, e.g. "2", and copied to the live name even when there is no
    // view to download.
    PresetSlots::SetBankName(preset, QString::number(preset));
    PresetSlots::CopyBankNameToLive(preset);
    if (m_pView == nullptr)
        return;
    m_bBusy = 1;
    m_pView->DownloadPreset(preset, 1);
    m_bBusy = 0;
}

void CSourceChangeDlg::DeletePreset(int preset)
{
    m_bBusy = 1;
    // The confirmation box takes the activation, so busy keeps OnActivate from closing the popup
    // while the box is open.
    const bool confirmed = PresetSlots::ConfirmDelete(this);
    m_bBusy = 0;
    // A refusal, or a g_ChangeStamp of 0, leaves the name and the device as they were.
    if (!confirmed || g_ChangeStamp == 0)
        return;
    PresetSlots::ClearBankName(preset);
    if (m_pView != nullptr)
        m_pView->SendCommand(kSysPreset, preset);
}

void CSourceChangeDlg::OnActivate(bool active)
{
    // Only a loss of activation closes the popup, and only when it is not busy and is still the
    // view's current popup.
    if (active || m_bBusy != 0 || m_pView == nullptr || m_pView->m_pSourceChangeDlg != this)
        return;
    Close();
}

bool CSourceChangeDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate(true);
    else if (event->type() == QEvent::WindowDeactivate)
        OnActivate(false);
    // The event still goes to the base class after the activation check, so Qt handles it as
    // usual.
    return CSkinDialog::event(event);
}
