#pragma once

#include <QString>
#include <cstdint>
#include <map>

namespace framework {

// Application settings under dotted keys "A.B.C" (a frame's class name, a component's name
// or "FORM", then "WIDTH" or "HEIGHT"); keys are compared exactly.
struct SettingsHolder
{
    std::map<QString, QString> Values;
};

// The value under A.B.C, or "" when there is none.
QString GetSetting(const SettingsHolder& Holder, const QString& A, const QString& B, const QString& C);
// The value under A.B.C as an integer; Default when there is none or it is not a number.
int32_t GetSettingInt(const SettingsHolder& Holder, const QString& A, const QString& B, int32_t Default,
                      const QString& C);
// Stores Value under A.B.C, replacing what was there.
void SetSetting(SettingsHolder& Holder, const QString& A, const QString& B, const QString& Value, const QString& C);

} // namespace framework
