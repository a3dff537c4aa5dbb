/*
 * Turns a script value into the text that the validators check, choosing the notation by the kind
 * of the value.
 */
#include "Libs/services/checks/value_text.h"

#include "platform/runtime/conversions.h"

#include <cmath>

namespace framework {

QString ValueText(const TScriptValue& value)
{
    switch (value.Kind()) {
    case vkString:
        return value.AsString();
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return IntToStr(value.AsInteger());
    case vkDouble:
        return FloatToStr(value.AsDouble());
    case vkDate: {
        const double d = value.AsDouble();
        // Dates the calendar cannot hold have no text.
        if (!std::isfinite(d) || std::fabs(d) > 3'000'000.0)
            return QString();
        // A whole number of days has no time part: 45000.0 gives "15.03.2023", and 45000.5 gives
        // "15.03.2023 12:00:00".
        return FormatDateTime(d == std::trunc(d) ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn:ss"),
                              d);
    }
    case vkBoolean:
        return value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

} // namespace framework
