/*
 * Turns totals into text and back: reading typed numbers, rounding through a display pattern and
 * writing day counts as times.
 */
#include "html/reports/datapacket_total_text.h"

#include "platform/conversions.h"
#include "platform/format.h"

#include <cmath>
#include <cstdint>

bool ReadTotalNumber(const QString& Text, double& Value)
{
    QString decimal = Text.trimmed();
    decimal.replace(u',', u'.');
    bool ok = false;
    Value = decimal.toDouble(&ok);
    return ok && std::isfinite(Value);
}

double RoundedTo(const QString& Pattern, double Value)
{
    double rounded = 0;
    // Reading the formatted text back gives the number a reader sees; if the pattern's text is no
    // plain number, Value stays unrounded.
    return ReadTotalNumber(FormatFloat(Pattern, Value), rounded) ? rounded : Value;
}

QString TotalTimeText(long double Days)
{
    constexpr int64_t kMSecsPerDay = 86400000;
    const double value = static_cast<double>(Days);
    // Rounding to whole milliseconds first keeps a sum just short of a day from losing a second:
    // 1.5 days give 129600 seconds, "36:00:00".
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
