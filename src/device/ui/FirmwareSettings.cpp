/*
 * Reads and writes the last firmware file's path and a folder text through SettingsStore. Whether
 * the group has keys decides between a first-run write and a read. A value longer than the old
 * fixed buffers counts as unreadable: the name becomes empty, and the folder keeps its current
 * text.
 */
#include "FirmwareSettings.h"

#include "DataDefine.h"
#include "FileDialogPort.h"
#include "SettingsStore.h"

#include <QDir>

namespace
{
// The sizes of the buffers the values were read into; a longer value could not be read.
constexpr int kNameBytes = 300;
constexpr int kFolderCharacters = 260;
} // namespace

CFirmwareSettings::CFirmwareSettings(QString folder) : m_FirmwareFolder(std::move(folder)) {}

bool CFirmwareSettings::LoadFirmwarePathSettings()
{
    const auto settings = SettingsStore::Open();
    settings->beginGroup(QLatin1String(SettingsStore::kFirmwareGroup));
    // An empty group means first use: the current values are written as the stored ones instead of
    // being read.
    if (settings->childKeys().isEmpty())
    {
        settings->setValue(QLatin1String(SettingsStore::kFirmwareName),
                           QString::fromStdString(g_FirmwarePath));
        settings->setValue(QLatin1String(SettingsStore::kFirmwarePath), m_FirmwareFolder);
    }
    else
    {
        const QVariant name = settings->value(QLatin1String(SettingsStore::kFirmwareName));
        const QByteArray bytes = name.toString().toUtf8();
        // The limit counts UTF-8 bytes and leaves room for a terminator. A 299-byte name is taken,
        // while a 300-byte one or a missing key clears g_FirmwarePath.
        g_FirmwarePath = name.isValid() && bytes.size() < kNameBytes ? bytes.toStdString() : std::string();
        const QVariant folder = settings->value(QLatin1String(SettingsStore::kFirmwarePath));
        // This limit counts UTF-16 characters. A missing value, or one of 260 characters or more,
        // keeps the text from the constructor or from the last choice.
        if (folder.isValid() && folder.toString().size() < kFolderCharacters)
            m_FirmwareFolder = folder.toString();
    }
    settings->endGroup();
    return true;
}

bool CFirmwareSettings::SaveFirmwarePathSettings()
{
    const auto settings = SettingsStore::Open();
    settings->beginGroup(QLatin1String(SettingsStore::kFirmwareGroup));
    // Writes nothing until the group has keys, which Load creates when it finds the group empty.
    if (!settings->childKeys().isEmpty())
    {
        settings->setValue(QLatin1String(SettingsStore::kFirmwareName),
                           QString::fromStdString(g_FirmwarePath));
        settings->setValue(QLatin1String(SettingsStore::kFirmwarePath), m_FirmwareFolder);
    }
    settings->endGroup();
    return true;
}

bool CFirmwareSettings::SelectFirmwareFile(QWidget* owner)
{
    FileDialogPort::Request request;
    request.open = true;
    request.filter = QStringLiteral("*.contr;*.dsp (*.contr *.dsp)");
    request.parent = owner;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    if (!chosen || chosen->isEmpty())
        return false;
    g_FirmwarePath = chosen->front().toStdString();
    // Taken from the current directory, cut to 260 characters, rather than from the chosen file's
    // path.
    m_FirmwareFolder = QDir::toNativeSeparators(QDir::currentPath()).left(kFolderCharacters) +
                       QStringLiteral("/DataFile/*.bin");
    SaveFirmwarePathSettings();
    return true;
}
