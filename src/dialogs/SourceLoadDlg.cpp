#include "SourceLoadDlg.h"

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

namespace
{
constexpr int kBackgroundChinese = 457;
constexpr int kBackgroundEnglish = 458;
// Load-file button 2409 and the hidden button 2408: normal, hover, down.
constexpr int kLoadFileChinese[3] = {475, 474, 476};
constexpr int kLoadFileEnglish[3] = {478, 477, 479};
constexpr int kHiddenChinese[3] = {469, 468, 470};
constexpr int kHiddenEnglish[3] = {472, 471, 473};

const QRect kPathEditArea(30, 160, 318, 26);
const QPoint kLoadFilePosition(372, 160);
const QPoint kHiddenPosition(372, 190);

void SetButtonPictures(CBitButton* button, const int (&chinese)[3], const int (&english)[3])
{
    const int* ids = g_Language != 0 ? chinese : english;
    button->SetBitmaps(ids[0], ids[1], ids[2], 0, 0, 0);
}
} // namespace

CSourceLoadDlg::CSourceLoadDlg(QWidget* parent) : CSkinDialog(parent)
{
    SetKeyRule(KeyRule::Default);
    setFixedSize(PresetSlots::kDialogWidth, PresetSlots::kDialogHeight);

    m_PathEdit = new QLineEdit(this);
    SetControlId(m_PathEdit, kPathEditId);
    m_PathEdit->setReadOnly(true);
    m_PathEdit->setGeometry(kPathEditArea);
    m_PathEdit->setStyleSheet(
        QStringLiteral("QLineEdit { background: #1E2126; color: #E6E9EE; "
                       "border: 1px solid #3C424B; border-radius: 3px; padding: 0 4px; }"));

    for (int preset = PresetSlots::kPresets; preset >= 1; --preset)
    {
        auto* button = new CBitButton(kFirstPresetId + preset, this);
        button->move(PresetSlots::ButtonPosition(preset));
        connect(button, &CBitButton::clicked, this, [this, preset] { OnRecallPreset(preset); });
        m_PresetButtons[static_cast<std::size_t>(preset - 1)] = button;
    }

    m_HiddenButton = new CBitButton(kHiddenButtonId, this);
    m_HiddenButton->move(kHiddenPosition);
    m_HiddenButton->setEnabled(false);
    m_HiddenButton->hide();

    m_LoadFileButton = new CBitButton(kLoadFileButtonId, this);
    m_LoadFileButton->move(kLoadFilePosition);
    connect(m_LoadFileButton, &CBitButton::clicked, this, &CSourceLoadDlg::OnLoadFile);
}

CBitButton* CSourceLoadDlg::PresetButton(int preset) const
{
    if (preset < 1 || preset > PresetSlots::kPresets)
        return nullptr;
    return m_PresetButtons[static_cast<std::size_t>(preset - 1)];
}

int CSourceLoadDlg::DoModal()
{
    OnInitDialog();
    const int result = exec();
    OnDestroy();
    return result == QDialog::Accepted ? MessageBoxPort::IdOk : MessageBoxPort::IdCancel;
}

void CSourceLoadDlg::OnInitDialog()
{
    g_PresetLoadDlg = this;
    m_nMenuPreset = 0;
    SetBackground(ForLanguage(kBackgroundEnglish, kBackgroundChinese));
    setWindowTitle(g_Language != 0 ? QStringLiteral("音效调用") : QStringLiteral("Source Load"));
    for (CBitButton* button : m_PresetButtons)
        PresetSlots::SetPresetButtonLook(button);
    SetButtonPictures(m_HiddenButton, kHiddenChinese, kHiddenEnglish);
    SetButtonPictures(m_LoadFileButton, kLoadFileChinese, kLoadFileEnglish);
    RefreshPresetButtons();
}

void CSourceLoadDlg::OnDestroy()
{
    if (g_PresetLoadDlg == this)
        g_PresetLoadDlg = nullptr;
}

void CSourceLoadDlg::OnPresetNamesChanged()
{
    RefreshPresetButtons();
}

void CSourceLoadDlg::RefreshPresetButtons()
{
    const bool connected = m_pView != nullptr && m_pView->m_bConnected != 0;
    for (int preset = 1; preset <= PresetSlots::kPresets; ++preset)
        PresetButton(preset)->setText(PresetSlots::ButtonText(preset, connected));
}

void CSourceLoadDlg::OnRecallPreset(int preset)
{
    if (g_ChangeStamp != 0 && m_pView != nullptr)
        m_pView->UploadPreset(preset);
}

void CSourceLoadDlg::OnLoadFile()
{
    FileDialogPort::Request request;
    request.open = true;
    request.filter = QStringLiteral("*.dsps;*.dspa (*.dsps *.dspa)");
    request.parent = this;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty() || chosen->front().isEmpty())
        return;
    const QString path = chosen->front();
    m_PathEdit->setText(path);

    // The type is what follows the path's last dot, exactly as written.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString type = dot < 0 ? QString() : path.mid(dot + 1);
    if (m_pView == nullptr)
        return;
    if (type == QStringLiteral("dsps"))
        m_pView->LoadPresetFile(path, this);
    else if (type == QStringLiteral("dspa"))
        m_pView->LoadAllPresetsFile(path, this);
}

void CSourceLoadDlg::OnPresetSlotMenu(int preset)
{
    m_nMenuPreset = preset;
    switch (PresetSlots::RunSlotMenu(this))
    {
    case PresetSlots::kMenuLoad:
        OnMenuLoad();
        break;
    case PresetSlots::kMenuSave:
        OnMenuRename();
        break;
    case PresetSlots::kMenuDelete:
        OnMenuDelete();
        break;
    default:
        break;
    }
}

void CSourceLoadDlg::OnMenuLoad()
{
    if (m_nMenuPreset != 0 && m_pView != nullptr)
        m_pView->UploadPreset(m_nMenuPreset);
}

void CSourceLoadDlg::OnMenuRename()
{
    const int preset = m_nMenuPreset;
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    if (PresetSlots::StoreNamed(m_pView, this, preset, button->text()))
        button->setText(PresetSlots::ButtonText(preset, true));
}

void CSourceLoadDlg::OnMenuDelete()
{
    const int preset = m_nMenuPreset;
    CBitButton* button = PresetButton(preset);
    if (button == nullptr)
        return;
    if (PresetSlots::DeleteName(m_pView, this, preset))
        button->setText(PresetSlots::DefaultText(preset));
}

bool CSourceLoadDlg::event(QEvent* event)
{
    if (const UserMessageEvent* message = UserMessageEvent::From(event, UM_PRESET_SLOT_MENU))
    {
        // A right-click posted just before the dialog closed finds it gone.
        if (g_PresetLoadDlg == this)
            OnPresetSlotMenu(static_cast<int>(message->GetWParam()));
        return true;
    }
    return CSkinDialog::event(event);
}
