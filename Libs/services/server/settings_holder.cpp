/*
 * Reads and writes settings in the holder's map, with one helper building the key for reading and
 * storing alike.
 */
#include "Libs/services/server/settings_holder.h"

#include "platform/runtime/conversions.h"

namespace framework {

namespace {

// "TMain", "FORM" and "WIDTH" give "TMain.FORM.WIDTH".
QString SettingKey(const QString& A, const QString& B, const QString& C)
{
    return A + u'.' + B + u'.' + C;
}

} // namespace

QString GetSetting(const SettingsHolder& Holder, const QString& A, const QString& B, const QString& C)
{
    // find, unlike operator[], adds no entry for a missing key.
    const auto found = Holder.Values.find(SettingKey(A, B, C));
    return found == Holder.Values.end() ? QString() : found->second;
}

int32_t GetSettingInt(const SettingsHolder& Holder, const QString& A, const QString& B, int32_t Default,
                      const QString& C)
{
    // A missing setting arrives as empty text, fails the conversion and so gives Default.
    int32_t value = 0;
    return TryStrToInt(GetSetting(Holder, A, B, C), value) ? value : Default;
}

void SetSetting(SettingsHolder& Holder, const QString& A, const QString& B, const QString& Value, const QString& C)
{
    Holder.Values[SettingKey(A, B, C)] = Value;
}

} // namespace framework
