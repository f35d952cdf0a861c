#include "SourceSaveDlg.h"

#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "FileDialogPort.h"
#include "MessageBoxPort.h"
#include "PresetSlotTargets.h"
#include "PresetSlots.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"
#include "ViewServices.h"

#include <QLineEdit>

#include <optional>

namespace
{
constexpr int kBackgroundChinese = 480;
constexpr int kBackgroundEnglish = 481;
// Save-file button 2410 and the hidden button 2408: normal, hover, down.
constexpr int kSaveFileChinese[3] = {483, 482, 484};
constexpr int kSaveFileEnglish[3] = {486, 485, 487};
constexpr int kHiddenChinese[3] = {469, 468, 470};
constexpr int kHiddenEnglish[3] = {472, 471, 473};
// The check marks: unticked, unticked under the mouse, ticked; ticked in every checked look.
constexpr int kCheckNormal = 575;
constexpr int kCheckHover = 574;
constexpr int kCheckTicked = 576;

// The check marks sit where the background letters their labels.
const QPoint kAllPresetsCheckPosition(30, 147);
const QPoint kOnePresetCheckPosition(30, 181);
const QPoint kSaveFilePosition(372, 160);
const QPoint kHiddenPosition(372, 190);
const QRect kHiddenEditArea(30, 160, 318, 26);

void SetButtonPictures(CBitButton* button, const int (&chinese)[3], const int (&english)[3])
{
    const int* ids = g_Language != 0 ? chinese : english;
    button->SetBitmaps(ids[0], ids[1], ids[2], 0, 0, 0);
}

std::optional<QString> ChooseSavePath(QWidget* parent, const QString& filter)
{
    FileDialogPort::Request request;
    request.open = false;
    request.confirmOverwrite = true;
    request.filter = filter;
    request.parent = parent;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty() || chosen->front().isEmpty())
        return std::nullopt;
    return chosen->front();
}
} // namespace

CSourceSaveDlg::CSourceSaveDlg(QWidget* parent) : CSkinDialog(parent)
{
    SetKeyRule(KeyRule::Default);
    setFixedSize(PresetSlots::kDialogWidth, PresetSlots::kDialogHeight);

    m_HiddenEdit = new QLineEdit(this);
    SetControlId(m_HiddenEdit, kHiddenEditId);
    m_HiddenEdit->setGeometry(kHiddenEditArea);
    m_HiddenEdit->setEnabled(false);
    m_HiddenEdit->hide();

    for (int preset = PresetSlots::kPresets; preset >= 1; --preset)
    {
        auto* button = new CBitButton(kFirstPresetId + preset, this);
        button->move(PresetSlots::ButtonPosition(preset));
        connect(button, &CBitButton::clicked, this, [this, preset] { OnStorePreset(preset); });
        m_PresetButtons[static_cast<std::size_t>(preset - 1)] = button;
    }

    m_HiddenButton = new CBitButton(kHiddenButtonId, this);
    m_HiddenButton->move(kHiddenPosition);
    m_HiddenButton->setEnabled(false);
    m_HiddenButton->hide();

    m_SaveFileButton = new CBitButton(kSaveFileButtonId, this);
    m_SaveFileButton->move(kSaveFilePosition);
    connect(m_SaveFileButton, &CBitButton::clicked, this, &CSourceSaveDlg::OnSaveFile);

    m_AllPresetsCheck = new CBitButton(kAllPresetsCheckId, this);
    m_AllPresetsCheck->move(kAllPresetsCheckPosition);
    connect(m_AllPresetsCheck, &CBitButton::clicked, this, &CSourceSaveDlg::OnAllPresetsCheck);

    m_OnePresetCheck = new CBitButton(kOnePresetCheckId, this);
    m_OnePresetCheck->move(kOnePresetCheckPosition);
    connect(m_OnePresetCheck, &CBitButton::clicked, this, &CSourceSaveDlg::OnOnePresetCheck);
}

CBitButton* CSourceSaveDlg::PresetButton(int preset) const
{
    if (preset < 1 || preset > PresetSlots::kPresets)
        return nullptr;
    return m_PresetButtons[static_cast<std::size_t>(preset - 1)];
}

int CSourceSaveDlg::DoModal()
{
    OnInitDialog();
    const int result = exec();
    OnDestroy();
    return result == QDialog::Accepted ? MessageBoxPort::IdOk : MessageBoxPort::IdCancel;
}

void CSourceSaveDlg::OnInitDialog()
{
    g_PresetSaveDlg = this;
    m_nMenuPreset = 0;
    SetBackground(ForLanguage(kBackgroundEnglish, kBackgroundChinese));
    setWindowTitle(g_Language != 0 ? QStringLiteral("音效保存") : QStringLiteral("Source Save"));
    for (CBitButton* button : m_PresetButtons)
        PresetSlots::SetPresetButtonLook(button);
    SetButtonPictures(m_HiddenButton, kHiddenChinese, kHiddenEnglish);
    SetButtonPictures(m_SaveFileButton, kSaveFileChinese, kSaveFileEnglish);
    for (CBitButton* mark : {m_AllPresetsCheck, m_OnePresetCheck})
        mark->SetBitmaps(kCheckNormal, kCheckHover, kCheckTicked, kCheckTicked, kCheckTicked, kCheckTicked);
    m_OnePresetCheck->SetCheck(1);
    m_AllPresetsCheck->SetCheck(0);
    RefreshPresetButtons();
}

void CSourceSaveDlg::OnDestroy()
{
    if (g_PresetSaveDlg == this)
        g_PresetSaveDlg = nullptr;
}

void CSourceSaveDlg::OnPresetNamesChanged()
{
    RefreshPresetButtons();
}

void CSourceSaveDlg::RefreshPresetButtons()
{
    const bool connected = m_pView != nullptr && m_pView->m_bConnected != 0;
    for (int preset = 1; preset <= PresetSlots::kPresets; ++preset)
        PresetButton(preset)->setText(PresetSlots::ButtonText(preset, connected));
}

void CSourceSaveDlg::OnStorePreset(int preset)
{
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    if (PresetSlots::StoreNamed(m_pView, this, preset, button->text()))
        button->setText(PresetSlots::ButtonText(preset, true));
}

void CSourceSaveDlg::OnSaveFile()
{
    if (m_AllPresetsCheck->GetCheck() == 0)
        SaveOnePreset();
    else
        SaveAllPresets();
}

void CSourceSaveDlg::SaveOnePreset()
{
    const std::optional<QString> chosen = ChooseSavePath(this, QStringLiteral("*.dsps (*.dsps)"));
    if (!chosen || m_pView == nullptr)
        return;
    m_pView->SavePresetFile(PresetSlots::WithExtension(*chosen, QStringLiteral(".dsps")), this);
}

void CSourceSaveDlg::SaveAllPresets()
{
    if (m_pView == nullptr)
        return;
    if (m_pView->m_bConnected == 0)
    {
        m_pView->ShowConnectFailure();
        return;
    }
    const std::optional<QString> chosen = ChooseSavePath(this, QStringLiteral("*.dspa (*.dspa)"));
    if (!chosen)
        return;
    const QString path = PresetSlots::WithExtension(*chosen, QStringLiteral(".dspa"));
    g_AllPresetsPath = path.toStdString();
    g_AllPresetsTitle = PresetSlots::FileTitle(path).toStdString();
    m_pView->UploadAllPresets();
}

void CSourceSaveDlg::OnAllPresetsCheck()
{
    if (m_AllPresetsCheck->GetCheck() != 0)
        return;
    m_AllPresetsCheck->SetCheck(1);
    m_OnePresetCheck->SetCheck(0);
}

void CSourceSaveDlg::OnOnePresetCheck()
{
    if (m_OnePresetCheck->GetCheck() != 0)
        return;
    m_OnePresetCheck->SetCheck(1);
    m_AllPresetsCheck->SetCheck(0);
}

void CSourceSaveDlg::OnPresetSlotMenu(int preset)
{
    m_nMenuPreset = preset;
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

void CSourceSaveDlg::OnMenuLoad()
{
    if (m_nMenuPreset != 0 && m_pView != nullptr)
        m_pView->UploadPreset(m_nMenuPreset);
}

void CSourceSaveDlg::OnMenuSave()
{
    if (m_nMenuPreset != 0)
        OnStorePreset(m_nMenuPreset);
}

void CSourceSaveDlg::OnMenuDelete()
{
    const int preset = m_nMenuPreset;
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    if (PresetSlots::DeleteName(m_pView, this, preset))
        button->setText(PresetSlots::DefaultText(preset));
}

bool CSourceSaveDlg::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_PRESET_SLOT_MENU))
    {
        // A right-click posted just before the dialog closed finds it gone.
        if (g_PresetSaveDlg == this)
            OnPresetSlotMenu(static_cast<int>(message->GetWParam()));
        return true;
    }
    return CSkinDialog::event(event);
}
