#include "SettingsStore.h"

namespace SettingsStore
{
namespace
{
struct DefaultValue
{
    const char* group;
    const char* key;
    const char* value;
};

// Every default of a stored setting.
//
// The device lock's master code, in the hashed form MasterCode keeps it in (src/dialogs).
constexpr DefaultValue kDefaults[] = {
    {kLockGroup, kMasterCodeHash, "c21247de62c7111dc31909edbe507cc8270ff52a153be5ab3115b0f4bfb81715"},
};
} // namespace

std::unique_ptr<QSettings> Open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QAD"),
                                       QStringLiteral("QAD-320-PRO"));
}

QVariant Default(const QString& group, const QString& key)
{
    for (const DefaultValue& d : kDefaults)
    {
        if (group == QLatin1String(d.group) && key == QLatin1String(d.key))
            return QString::fromLatin1(d.value);
    }
    return {};
}

QVariant Value(const QString& group, const QString& key)
{
    const auto settings = Open();
    settings->beginGroup(group);
    const QVariant stored = settings->value(key);
    settings->endGroup();
    return stored.isValid() ? stored : Default(group, key);
}
} // namespace SettingsStore
