#include "html/reports/datapackets/datapacket_total_text.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

bool ReadTotalNumber(const QString& Text, double& Value)
{
    // Totals read every value of every row: short ASCII numbers are read from a byte
    // copy on the stack, without the detour of a locale-aware conversion.
    const QStringView text = QStringView(Text).trimmed();
    char buffer[64];
    if (text.isEmpty() || text.front() == u'+')
        return false;
    if (text.size() >= qsizetype(sizeof buffer)) {
        QString decimal = text.toString();
        decimal.replace(u',', u'.');
        bool ok = false;
        Value = decimal.toDouble(&ok);
        return ok && std::isfinite(Value);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        buffer[i] = c == u',' ? '.' : char(c);
    }
    const char* end = buffer + text.size();
    const auto [stop, error] = std::from_chars(buffer, end, Value);
    return error == std::errc() && stop == end && std::isfinite(Value);
}

double RoundedTo(const QString& Pattern, double Value)
{
    double rounded = 0;
    return ReadTotalNumber(FormatFloat(Pattern, Value), rounded) ? rounded : Value;
}

QString TotalTimeText(long double Days)
{
    constexpr int64_t kMSecsPerDay = 86400000;
    const double value = static_cast<double>(Days);
    const int64_t msecs = std::isfinite(value) && std::fabs(value) < 1e9 ? std::llround(value * kMSecsPerDay) : 0;
    if (msecs < kMSecsPerDay)
        return FormatDateTime(QStringLiteral("h:nn:ss"), value);
    // The time of day alone would drop the whole days; they become hours.
    const int64_t seconds = msecs / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
