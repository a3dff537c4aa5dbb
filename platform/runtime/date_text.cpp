/*
 * Turns date and time text into TDateTime values by the current format settings, and a time of day
 * back into text. ReadDate and ReadTime split their text through Numbers and leave the calendar
 * and clock ranges to TryEncodeDate and TryEncodeTime. Both answer false for bad text, which lets
 * StrToDateTime try a date first and then a time; the public readers turn a final failure into
 * EConvertError through Invalid, quoting the text as the caller gave it.
 */
#include "platform/runtime/date_text.h"

#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void Invalid(const QString& S, const char* what)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(S, QLatin1String(what)));
}

// Values is appended to, so it must come in empty, and it may hold the first numbers when the
// result is false. An empty part does not convert, so a doubled separator is refused.
bool Numbers(const QString& S, QChar Separator, QList<int>& Values)
{
    const QStringList parts = S.trimmed().split(Separator);
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < 0)
            return false;
        Values << value;
    }
    return true;
}

bool ReadDate(const QString& S, TDateTime& Result)
{
    QList<int> values;
    if (!Numbers(S, FormatSettings().DateSeparator, values) || values.size() < 2 || values.size() > 3)
        return false;
    // The order of day, month and year in the short date format.
    const QString order = FormatSettings().ShortDateFormat.toLower();
    // Only the first place of each letter counts: "dd/mm/yyyy" gives 0, 3 and 6.
    const qsizetype d = order.indexOf(u'd'), m = order.indexOf(u'm'), y = order.indexOf(u'y');
    int year = QDate::currentDate().year(), month = 0, day = 0;
    if (values.size() == 2) {
        day = d < m ? values[0] : values[1];
        month = d < m ? values[1] : values[0];
    } else {
        QList<std::pair<qsizetype, int*>> places{{d, &day}, {m, &month}, {y, &year}};
        std::sort(places.begin(), places.end(), [](auto a, auto b) { return a.first < b.first; });
        for (int k = 0; k < 3; ++k)
            *places[k].second = values[k];
        // The number alone cannot tell "50" from "0050", so the year's text is looked at again:
        // two characters give 1950, four keep year 50.
        const QStringList parts = S.trimmed().split(FormatSettings().DateSeparator);
        const int yearPlace = int(std::find_if(places.begin(), places.end(), [&](auto p) { return p.second == &year; })
                                  - places.begin());
        if (parts[yearPlace].trimmed().size() <= 2)
            year += year < 50 ? 2000 : 1900;
    }
    return TryEncodeDate(year, month, day, Result);
}

bool ReadTime(const QString& S, TDateTime& Result)
{
    QString text = S.trimmed();
    int shift = -1; // no AM or PM
    const TFormatSettings& settings = FormatSettings();
    for (const auto& [mark, value] : {std::pair{settings.TimeAMString, 0}, std::pair{settings.TimePMString, 12}})
        if (!mark.isEmpty() && text.endsWith(mark, Qt::CaseInsensitive)) {
            text = text.left(text.size() - mark.size()).trimmed();
            shift = value;
        }
    int msec = 0;
    const qsizetype dot = text.indexOf(settings.DecimalSeparator);
    if (dot >= 0) {
        bool ok = false;
        msec = text.mid(dot + 1).toInt(&ok);
        if (!ok)
            return false;
        text.truncate(dot);
    }
    QList<int> values;
    if (!Numbers(text, settings.TimeSeparator, values) || values.size() < 2 || values.size() > 3)
        return false;
    int hour = values[0];
    if (shift >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + shift;
    }
    return TryEncodeTime(hour, values[1], values.size() > 2 ? values[2] : 0, msec, Result);
}

} // namespace

TDateTime StrToDate(const QString& S)
{
    TDateTime result = 0;
    if (!ReadDate(S, result))
        Invalid(S, "date");
    return result;
}

TDateTime StrToTime(const QString& S)
{
    TDateTime result = 0;
    if (!ReadTime(S, result))
        Invalid(S, "time");
    return result;
}

TDateTime StrToDateTime(const QString& S)
{
    const QString text = S.trimmed();
    // The first blank parts the date from the time, so a blank before AM or PM stays in the time.
    const qsizetype blank = text.indexOf(u' ');
    TDateTime date = 0, time = 0;
    if (blank < 0) {
        if (ReadDate(text, date))
            return date;
        if (ReadTime(text, time))
            return time;
    } else if (ReadDate(text.left(blank), date) && ReadTime(text.mid(blank + 1), time)) {
        // Before day 0 the time is taken away: day -1 at 06:00 is -1.25, which DecodeTime reads as
        // 06:00.
        return date < 0 ? date - time : date + time;
    }
    Invalid(S, "date and time");
}

QString TimeToStr(TDateTime T)
{
    return FormatDateTime(FormatSettings().LongTimeFormat, T);
}
