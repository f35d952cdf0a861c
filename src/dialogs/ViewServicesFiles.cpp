// The main view's preset file commands, and the steps they share with the preset dialogs.

#include "ViewServices.h"

#include "DataDefine.h"
#include "DeviceConnection.h"
#include "FileDialogPort.h"
#include "KVR6Doc.h"
#include "MessageBoxPort.h"
#include "OutOfRangeQuestion.h"
#include "PresetSlots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace
{
constexpr std::uint8_t kLastListeningPosition = 3;

QString Message(const char* chinese, const char* english)
{
    return QString::fromUtf8(g_MsgLanguage != 0 ? chinese : english);
}

std::filesystem::path ToPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

using PresetSlots::FileTitle;
using PresetSlots::WithExtension;

// A save dialog never asks for an existing file: the person names a new one or confirms the
// overwrite of an old one.
std::optional<QString> ChooseFile(CViewServices* view, bool open, const QString& filter)
{
    FileDialogPort::Request request;
    request.open = open;
    request.confirmOverwrite = !open;
    request.filter = filter;
    request.initialPath = CViewServices::DataFolder();
    request.parent = view;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty() || chosen->front().isEmpty())
        return std::nullopt;
    return chosen->front();
}
// Loads a file of either kind: a file with values outside their ranges asks its user first, and
// loads as it is only after Yes (No, the default, Esc and closing the box change nothing). Shows
// `error` for a file that is no preset file of the kind. True when the file was loaded.
using Loader = PresetLoad (CKVR6Doc::*)(std::span<const std::uint8_t>, OutOfRangeValues);

bool LoadAsked(CKVR6Doc& doc, const std::optional<std::vector<std::uint8_t>>& file, Loader load,
               const QString& error, QWidget* over)
{
    PresetLoad done = file ? (doc.*load)(*file, OutOfRangeValues::Refuse) : PresetLoad{};
    if (done.outcome == PresetLoad::OutOfRange)
    {
        MessageBoxPort::Request question;
        question.text = OutOfRangeQuestion(done.findings, g_MsgLanguage != 0);
        question.buttons = MessageBoxPort::YesNo;
        question.icon = MessageBoxPort::Question;
        question.parent = over;
        question.defaultButton = MessageBoxPort::IdNo;
        if (MessageBoxPort::Current().Show(question) != MessageBoxPort::IdYes)
            return false;
        done = (doc.*load)(*file, OutOfRangeValues::Load);
    }
    if (done.outcome == PresetLoad::NotAPresetFile)
        ShowMessageBox(error, MessageBoxPort::Ok, MessageBoxPort::NoIcon, over);
    return static_cast<bool>(done);
}
} // namespace

QString CViewServices::DataFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DataFile"));
    if (QFileInfo(beside).isDir() || QFileInfo(QCoreApplication::applicationDirPath()).isWritable())
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("DataFile"));
}

int CViewServices::LoadPresetFile(const QString& path, QWidget* parent)
{
    if (!LoadAsked(*GetDocument(), CKVR6Doc::ReadPresetFile(ToPath(path)), &CKVR6Doc::LoadPresetBytes,
                   Message("文件错误!", "error for file!"), parent != nullptr ? parent : this))
        return 0;
    DownloadPreset(0, 0);
    ShowPresetName(FileTitle(path));
    RefreshAll();
    return 1;
}

int CViewServices::LoadAllPresetsFile(const QString& path, QWidget* parent)
{
    if (!LoadAsked(*GetDocument(), CKVR6Doc::ReadAllPresetsFile(ToPath(path)), &CKVR6Doc::LoadAllPresetsBytes,
                   Message("读所有音乐文件错误!", "Read all MusicFile Error"),
                   parent != nullptr ? parent : this))
        return 0;
    // A file may carry any current-position byte; the view uses it only as one of the four
    // positions, so it is limited before anything reads it.
    g_ListenPositions[kListenCurrentByte] =
        std::min<std::uint8_t>(g_ListenPositions[kListenCurrentByte], kLastListeningPosition);
    DownloadAll();
    // The position fields take the listening position's delays, then the refresh shows the
    // channels' own delays again: those are the delays the device receives.
    SelectListeningPosition(0, 0);
    RefreshAll();
    ShowPresetName(FileTitle(path));
    return 1;
}

int CViewServices::SavePresetFile(const QString& path, QWidget* parent)
{
    if (!GetDocument()->SerializePreset(ToPath(path), FileMode::Store))
    {
        ShowMessageBox(Message("保存音乐文件错误!", "Save MusicFile Error!"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, parent != nullptr ? parent : this);
        return 0;
    }
    ShowPresetName(FileTitle(path));
    return 1;
}

int CViewServices::DoLoadPresetFile()
{
    const std::optional<QString> path = ChooseFile(this, true, QStringLiteral("*.dsps (*.dsps)"));
    if (!path)
        return 0;
    return LoadPresetFile(*path);
}

int CViewServices::DoSavePresetFile()
{
    const std::optional<QString> chosen = ChooseFile(this, false, QStringLiteral("*.dsps (*.dsps)"));
    if (!chosen)
        return 0;
    return SavePresetFile(WithExtension(*chosen, QStringLiteral(".dsps")));
}

int CViewServices::DoLoadAllPresetsFile()
{
    const std::optional<QString> path = ChooseFile(this, true, QStringLiteral("*.sxba (*.sxba)"));
    if (!path)
        return 0;
    return LoadAllPresetsFile(*path);
}

int CViewServices::DoChooseAllPresetsFile()
{
    const std::optional<QString> chosen = ChooseFile(this, false, QStringLiteral("*.sxba (*.sxba)"));
    if (!chosen)
        return 0;
    const QString path = WithExtension(*chosen, QStringLiteral(".sxba"));
    g_AllPresetsPath = path.toStdString();
    g_AllPresetsTitle = FileTitle(path).toStdString();
    return 1;
}

int CViewServices::UploadAllPresets()
{
    CDeviceConnection* link = Connection();
    if (m_bConnected == 0 || link == nullptr)
    {
        ShowConnectFailure();
        return 0;
    }
    const int queued = link->UploadAllToFile();
    m_nBatchCount = link->GetBatchCount();
    return queued;
}

int CViewServices::UploadAllToFile()
{
    if (m_bConnected == 0 || Connection() == nullptr)
    {
        ShowConnectFailure();
        return 0;
    }
    if (DoChooseAllPresetsFile() == 0)
        return 0;
    return UploadAllPresets();
}

void CViewServices::SaveAllPresetsFile()
{
    if (!GetDocument()->SerializeAllPresets(ToPath(QString::fromStdString(g_AllPresetsPath)),
                                            FileMode::Store))
    {
        ShowMessageBox(Message("保存文件错误!", "save File Error!"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
        return;
    }
    ShowPresetName(QString::fromStdString(g_AllPresetsTitle));
}
