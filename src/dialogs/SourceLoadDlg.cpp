/*
 * Builds the load dialog's controls once: a read-only path field, the six preset buttons of the
 * shared slot base, and the load-file button. Every opening runs OnInitDialog again, which picks
 * the language's background, caption and button pictures and refreshes the preset names. A preset
 * click asks the view to recall that preset only while g_ChangeStamp is non-zero. A chosen file
 * goes to the view by its extension: .dsps as one preset, .dspa as all presets.
 */
#include "SourceLoadDlg.h"

#include "BitButton.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "FileDialogPort.h"
#include "PresetSlotTargets.h"
#include "PresetSlots.h"
#include "ViewServices.h"

#include <QLineEdit>

namespace
{
constexpr int kBackgroundChinese = 457;
constexpr int kBackgroundEnglish = 458;
// Load-file button 2409: normal, hover, down.
constexpr int kLoadFileChinese[3] = {475, 474, 476};
constexpr int kLoadFileEnglish[3] = {478, 477, 479};

const QRect kPathEditArea(30, 160, 318, 26);
const QPoint kLoadFilePosition(372, 160);
} // namespace

CSourceLoadDlg::CSourceLoadDlg(QWidget* parent) : CPresetSlotDlg(g_PresetLoadDlg, kFirstPresetId, parent)
{
    m_PathEdit = new QLineEdit(this);
    SetControlId(m_PathEdit, kPathEditId);
    m_PathEdit->setReadOnly(true);
    m_PathEdit->setGeometry(kPathEditArea);
    m_PathEdit->setStyleSheet(
        QStringLiteral("QLineEdit { background: #1E2126; color: #E6E9EE; "
                       "border: 1px solid #3C424B; border-radius: 3px; padding: 0 4px; }"));

    CreateSlotButtons();

    m_LoadFileButton = new CBitButton(kLoadFileButtonId, this);
    m_LoadFileButton->move(kLoadFilePosition);
    connect(m_LoadFileButton, &CBitButton::clicked, this, &CSourceLoadDlg::OnLoadFile);
}

void CSourceLoadDlg::OnInitDialog()
{
    // ForLanguage takes the English picture first and the Chinese one second; the caption follows
    // the same g_Language test.
    InitSlots(ForLanguage(kBackgroundEnglish, kBackgroundChinese),
              g_Language != 0 ? QStringLiteral("音效调用") : QStringLiteral("Source Load"));
    PresetSlots::SetButtonPictures(m_LoadFileButton, kLoadFileChinese, kLoadFileEnglish);
    RefreshPresetButtons();
}

void CSourceLoadDlg::OnPresetButton(int preset)
{
    // While g_ChangeStamp is zero or no view is set, the click is dropped without any message.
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
    // A cancelled dialog, an empty list and an empty first path all stop here and leave the field
    // unchanged; only the first chosen file is ever used.
    if (!chosen || chosen->isEmpty() || chosen->front().isEmpty())
        return;
    const QString path = chosen->front();
    // The field shows the path even when nothing is loaded afterwards, because the type matches
    // neither test or no view is set.
    m_PathEdit->setText(path);

    // The type is what follows the path's last dot, exactly as written.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // The tests are case-sensitive, so "set.DSPS" gives "DSPS" and loads nothing. A dot in a
    // folder counts too: "C:/a.b/set" gives "b/set".
    const QString type = dot < 0 ? QString() : path.mid(dot + 1);
    if (m_pView == nullptr)
        return;
    if (type == QStringLiteral("dsps"))
        m_pView->LoadPresetFile(path, this);
    else if (type == QStringLiteral("dspa"))
        m_pView->LoadAllPresetsFile(path, this);
}
