#pragma once

// The user's own settings of the program: what the Windows program kept in the registry under the
// current user. One store for the whole program, so tests redirect all of it at once with
// QSettings::setPath (NativeFormat, UserScope) to a folder of their own.
//
// Groups keep the registry key's path ("Software/QAD-320-PRO.exe/USB"); a value that has a default
// gets it here and nowhere else.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace SettingsStore
{
// The registry key of the firmware file settings, with its values "Name" and "Path".
inline constexpr const char* kFirmwareGroup = "Software/QAD-320-PRO.exe/USB";
inline constexpr const char* kFirmwareName = "Name";
inline constexpr const char* kFirmwarePath = "Path";
// The device lock's settings: the master code, kept only in its hashed form.
inline constexpr const char* kLockGroup = "Software/QAD-320-PRO.exe/Lock";
inline constexpr const char* kMasterCodeHash = "MasterCodeHash";

std::unique_ptr<QSettings> Open();

// The stored value of group/key, or the key's default when nothing is stored (an empty QVariant
// for a key without one).
QVariant Value(const QString& group, const QString& key);
QVariant Default(const QString& group, const QString& key);
} // namespace SettingsStore
