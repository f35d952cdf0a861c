// The main view's preset file commands.

#include "ViewServices.h"

#include "DataDefine.h"
#include "DeviceConnection.h"
#include "FileDialogPort.h"
#include "KVR6Doc.h"
#include "MessageBoxPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace
{
QString Message(const char* chinese, const char* english)
{
    return QString::fromUtf8(g_MsgLanguage != 0 ? chinese : english);
}

std::filesystem::path ToPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// The path with the extension appended unless it already ends with it, in any case.
QString WithExtension(const QString& path, const QString& extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

std::optional<QString> ChooseFile(CViewServices* view, bool open, const QString& filter)
{
    FileDialogPort::Request request;
    request.open = open;
    request.confirmOverwrite = !open;
    request.filter = filter;
    request.initialPath = CViewServices::DataFolder();
    request.parent = view;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty())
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

int CViewServices::DoLoadPresetFile()
{
    const std::optional<QString> path = ChooseFile(this, true, QStringLiteral("*.dsps (*.dsps)"));
    if (!path)
        return 0;
    if (!GetDocument()->SerializePreset(ToPath(*path), FileMode::Load))
    {
        ShowMessageBox(Message("文件错误!", "error for file!"), MessageBoxPort::Ok, MessageBoxPort::NoIcon,
                       this);
        return 0;
    }
    DownloadPreset(0, 0);
    ShowPresetName(QFileInfo(*path).completeBaseName());
    RefreshAll();
    return 1;
}

int CViewServices::DoSavePresetFile()
{
    const std::optional<QString> chosen = ChooseFile(this, false, QStringLiteral("*.dsps (*.dsps)"));
    if (!chosen)
        return 0;
    const QString path = WithExtension(*chosen, QStringLiteral(".dsps"));
    if (!GetDocument()->SerializePreset(ToPath(path), FileMode::Store))
    {
        ShowMessageBox(Message("保存音乐文件错误!", "Save MusicFile Error!"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
        return 0;
    }
    ShowPresetName(QFileInfo(path).completeBaseName());
    return 1;
}

int CViewServices::DoLoadAllPresetsFile()
{
    const std::optional<QString> path = ChooseFile(this, true, QStringLiteral("*.sxba (*.sxba)"));
    if (!path)
        return 0;
    if (!GetDocument()->SerializeAllPresets(ToPath(*path), FileMode::Load))
    {
        ShowMessageBox(Message("读所有音乐文件错误!", "Read all MusicFile Error"), MessageBoxPort::Ok,
                       MessageBoxPort::NoIcon, this);
        return 0;
    }
    DownloadAll();
    RefreshAll();
    ShowPresetName(QFileInfo(*path).completeBaseName());
    g_ListenPositions[kListenCurrentByte] = std::min<std::uint8_t>(g_ListenPositions[kListenCurrentByte], 3);
    return 1;
}

int CViewServices::DoChooseAllPresetsFile()
{
    const std::optional<QString> chosen = ChooseFile(this, false, QStringLiteral("*.sxba (*.sxba)"));
    if (!chosen)
        return 0;
    const QString path = WithExtension(*chosen, QStringLiteral(".sxba"));
    g_AllPresetsPath = path.toStdString();
    g_AllPresetsTitle = QFileInfo(path).completeBaseName().toStdString();
    return 1;
}

int CViewServices::UploadAllToFile()
{
    CDeviceConnection* link = Connection();
    if (m_bConnected == 0 || link == nullptr)
    {
        ShowConnectFailure();
        return 0;
    }
    if (DoChooseAllPresetsFile() == 0)
        return 0;
    return link->UploadAllToFile();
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
