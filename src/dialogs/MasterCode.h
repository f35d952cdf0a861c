#pragma once

// The device lock's master code: a six-digit code that opens a locked device whatever its own
// password, for the installer of a customer who forgot theirs. It is a setting
// (SettingsStore::kLockGroup / kMasterCodeHash) with a default, kept only as the SHA-256 of kSalt
// followed by the six digits, in lower-case hexadecimal: the code itself appears in no source,
// setting, message or log, and an entry is checked by hashing it.
//
// To change it, an installer stores the hash of the new code, e.g. with Store or with
//   printf '%s' "QAD-320-PRO master code:NNNNNN" | sha256sum

#include <QString>

namespace MasterCode
{
inline constexpr const char* kSalt = "QAD-320-PRO master code:";

// Exactly six characters, each an ASCII digit.
bool IsSixDigits(const QString& text);
// The stored form of a code.
QString HashOf(const QString& code);
// The stored form in effect: the setting, or its default.
QString StoredHash();
// Whether entry is the master code; only six ASCII digits can be.
bool Matches(const QString& entry);
// Makes code (six ASCII digits) the master code; false, and nothing stored, for anything else.
bool Store(const QString& code);
} // namespace MasterCode
