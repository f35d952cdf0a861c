/*
 * Checks and stores the master code only through HashOf. Matches compares an entry's hash with
 * StoredHash, and Store writes HashOf of the new code, so both rely on the same salt and hex form.
 */
#include "MasterCode.h"

#include "SettingsStore.h"

#include <QCryptographicHash>

namespace MasterCode
{
bool IsSixDigits(const QString& text)
{
    if (text.size() != 6)
        return false;
    // The QChar comparison accepts only ASCII 0 to 9, so full-width or other-script digits fail.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString HashOf(const QString& code)
{
    const QByteArray input = QByteArray(kSalt) + code.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

QString StoredHash()
{
    // Trimming and lower-casing let a hand-edited setting with spaces or upper-case hex still
    // equal HashOf's lower-case hex.
    return SettingsStore::Value(QLatin1String(SettingsStore::kLockGroup),
                                QLatin1String(SettingsStore::kMasterCodeHash))
        .toString()
        .trimmed()
        .toLower();
}

bool Matches(const QString& entry)
{
    // The digit test runs first, so any other entry is never hashed.
    return IsSixDigits(entry) && HashOf(entry) == StoredHash();
}

bool Store(const QString& code)
{
    if (!IsSixDigits(code))
        return false;
    const auto settings = SettingsStore::Open();
    settings->beginGroup(QLatin1String(SettingsStore::kLockGroup));
    settings->setValue(QLatin1String(SettingsStore::kMasterCodeHash), HashOf(code));
    settings->endGroup();
    return true;
}
} // namespace MasterCode
