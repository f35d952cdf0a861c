// The main view's preset file commands, and the steps they share with the preset dialogs.

#include "ViewServices.h"

#include "DataDefine.h"
#include "DeviceConnection.h"
#include "FileDialogPort.h"
#include "KVR6Doc.h"
#include "MessageBoxPort.h"
#include "PresetSlots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <optional>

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
    if (!GetDocument()->SerializePreset(ToPath(path), FileMode::Load))
    {
        ShowMessageBox(Message("文件错误!", "error for file!"), MessageBoxPort::Ok, MessageBoxPort::NoIcon,
                       parent != nullptr ? parent : this);
        return 0;
    }
    DownloadPreset(0, 0);
    ShowPresetName(FileTitle(path));
    RefreshAll();
    return 1;
}

int CViewServices::LoadAllPresetsFile(const QString& path, QWidget* parent)
{
    if (!GetDocument()->SerializeAllPresets(ToPath(path), FileMode::Load))
    {
        ShowMessageBox(Message("读所有音乐文件错误!", "Read all MusicFile Error"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, parent != nullptr ? parent : this);
        return 0;
    }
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
