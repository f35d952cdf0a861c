/*
 * Builds the save dialog once: a hidden, disabled edit, the six preset buttons of the shared slot
 * base, the save-file button, and two check marks that act as a radio pair. Every opening resets
 * the pictures, caption and names for the language and ticks the one-preset mark again. The
 * save-file button either saves the live settings through the view or, when the all-presets mark
 * is ticked, leaves the target in globals and starts an upload of all presets.
 */
#include "SourceSaveDlg.h"

#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "FileDialogPort.h"
#include "PresetSlotTargets.h"
#include "PresetSlots.h"
#include "ViewServices.h"

#include <QLineEdit>

#include <optional>

namespace
{
constexpr int kBackgroundChinese = 480;
constexpr int kBackgroundEnglish = 481;
// Save-file button 2410: normal, hover, down.
constexpr int kSaveFileChinese[3] = {483, 482, 484};
constexpr int kSaveFileEnglish[3] = {486, 485, 487};
// The check marks: unticked, unticked under the mouse, ticked; ticked in every checked look.
constexpr int kCheckNormal = 575;
constexpr int kCheckHover = 574;
constexpr int kCheckTicked = 576;

// The check marks sit where the background letters their labels.
const QPoint kAllPresetsCheckPosition(30, 147);
const QPoint kOnePresetCheckPosition(30, 181);
const QPoint kSaveFilePosition(372, 160);
const QRect kHiddenEditArea(30, 160, 318, 26);

// Asks the installed file-dialog port for a save path with overwrite confirmation. A cancel, an
// empty list or an empty first entry gives nullopt; otherwise the first entry comes back as
// chosen.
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

CSourceSaveDlg::CSourceSaveDlg(QWidget* parent) : CPresetSlotDlg(g_PresetSaveDlg, kFirstPresetId, parent)
{
    m_HiddenEdit = new QLineEdit(this);
    SetControlId(m_HiddenEdit, kHiddenEditId);
    m_HiddenEdit->setGeometry(kHiddenEditArea);
    m_HiddenEdit->setEnabled(false);
    m_HiddenEdit->hide();

    CreateSlotButtons();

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

void CSourceSaveDlg::OnInitDialog()
{
    InitSlots(ForLanguage(kBackgroundEnglish, kBackgroundChinese),
              g_Language != 0 ? QStringLiteral("音效保存") : QStringLiteral("Source Save"));
    PresetSlots::SetButtonPictures(m_SaveFileButton, kSaveFileChinese, kSaveFileEnglish);
    for (CBitButton* mark : {m_AllPresetsCheck, m_OnePresetCheck})
        mark->SetBitmaps(kCheckNormal, kCheckHover, kCheckTicked, kCheckTicked, kCheckTicked, kCheckTicked);
    // The one-preset choice is the default at every opening, so a tick on all presets from an
    // earlier opening does not carry over.
    m_OnePresetCheck->SetCheck(1);
    m_AllPresetsCheck->SetCheck(0);
    RefreshPresetButtons();
}

void CSourceSaveDlg::OnPresetButton(int preset)
{
    StorePreset(preset);
}

void CSourceSaveDlg::OnSaveFile()
{
    // Any non-zero check on the all-presets mark selects the all-presets save.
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
    // The chosen name passes through WithExtension with ".dsps" before the view saves to it;
    // without a view, nothing is saved.
    m_pView->SavePresetFile(PresetSlots::WithExtension(*chosen, QStringLiteral(".dsps")), this);
}

void CSourceSaveDlg::SaveAllPresets()
{
    if (m_pView == nullptr)
        return;
    // Without a connection the view's failure message appears before any file dialog opens, so the
    // user never picks a path for a save that cannot run.
    if (m_pView->m_bConnected == 0)
    {
        m_pView->ShowConnectFailure();
        return;
    }
    const std::optional<QString> chosen = ChooseSavePath(this, QStringLiteral("*.dspa (*.dspa)"));
    if (!chosen)
        return;
    const QString path = PresetSlots::WithExtension(*chosen, QStringLiteral(".dspa"));
    // UploadAllPresets takes no path, so the target path and its title are left in these globals
    // before the upload starts.
    g_AllPresetsPath = path.toStdString();
    g_AllPresetsTitle = PresetSlots::FileTitle(path).toStdString();
    m_pView->UploadAllPresets();
}

void CSourceSaveDlg::OnAllPresetsCheck()
{
    // A click on the mark that is already ticked changes nothing. Otherwise the mark is ticked and
    // the other one cleared, which keeps one mark ticked after each handled click.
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
