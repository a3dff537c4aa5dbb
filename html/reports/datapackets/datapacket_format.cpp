/*
 * Formats cell values of a datapacket and prepares their texts for plain output and for template
 * passes. FormatDatapacketValue first has ReadNumber turn the text into a number, with times held
 * as days and fractions of a day, and then lets the format choose how that number is written. Text
 * that cannot be read comes back unchanged, so a wrong format does not lose data.
 */
#include "html/reports/datapackets/datapacket_format.h"

#include "html/markup/nodes/char_references.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/format.h"
#include "platform/runtime/rounding.h"

#include <QStringList>
#include <cmath>

namespace {

bool ReadWhole(const QString& Text, int& Value)
{
    bool ok = false;
    Value = Text.trimmed().toInt(&ok);
    // The sign check matters because toInt accepts "-5", which would otherwise pass as an hour or
    // a minute.
    return ok && Value >= 0;
}

// "dd.mm.yyyy" at the start of Text.
bool ReadDate(const QString& Text, TDateTime& Value)
{
    // The length is tested first because the fixed positions are read without further checks; text
    // after the tenth character is ignored, which lets ReadFullDateTime pass its whole text.
    if (Text.size() < 10 || Text[2] != u'.' || Text[5] != u'.')
        return false;
    int day, month, year;
    return ReadWhole(Text.mid(0, 2), day) && ReadWhole(Text.mid(3, 2), month) && ReadWhole(Text.mid(6, 4), year)
        && TryEncodeDate(year, month, day, Value);
}

// "dd.mm.yyyy hh:nn:ss".
bool ReadFullDateTime(const QString& Text, double& Value)
{
    // Needs a text of 19 characters, which ReadNumber ensures before calling.
    if (Text[10] != u' ' || Text[13] != u':' || Text[16] != u':')
        return false;
    int hour, minute, second;
    if (!ReadWhole(Text.mid(11, 2), hour) || !ReadWhole(Text.mid(14, 2), minute)
        || !ReadWhole(Text.mid(17, 2), second))
        return false;
    TDateTime date, time;
    if (!ReadDate(Text, date) || !TryEncodeTime(hour, minute, second, 0, time))
        return false;
    Value = date + time;
    return true;
}

// Hours before the first colon, then minutes and optional seconds; the hours may run
// past a day.
bool ReadHours(const QString& Text, double& Value)
{
    // ReadNumber calls this only for text with a colon, so there are at least two parts.
    const QStringList parts = Text.split(u':');
    if (parts.size() > 3)
        return false;
    int hours = 0, minutes = 0, seconds = 0;
    if (!ReadWhole(parts[0], hours) || !ReadWhole(parts[1], minutes) || minutes > 59)
        return false;
    if (parts.size() == 3 && (!ReadWhole(parts[2], seconds) || seconds > 59))
        return false;
    // "36:30" becomes 131400 / 86400, about 1.5208 days.
    Value = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    return true;
}

bool ReadNumber(const QString& Text, double& Value)
{
    if (Text.contains(u':'))
        return Text.size() == 19 ? ReadFullDateTime(Text, Value) : ReadHours(Text, Value);
    QString decimal = Text;
    decimal.replace(u',', u'.');
    bool ok = false;
    Value = decimal.toDouble(&ok);
    return ok && std::isfinite(Value);
}

QString TwoDigits(int64_t Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatDatapacketValue(const QString& Value, const QString& Format)
{
    if (Format.isEmpty())
        return Value;
    const QChar first = Format[0];
    const bool numberPicture = first == u'#' || first == u'-' || first == u'0';
    // What is neither a number picture nor one of the two duration formats counts as a date-time
    // picture; only there may a bare date be read.
    const bool datePicture = !numberPicture && Format != u"mmm" && Format != u"hhh:nn:ss";
    const QString text = Value.trimmed();
    double number = 0;
    if (!ReadNumber(text, number)) {
        // A date without a time, as a DATE column gives it, takes a date-time picture.
        TDateTime date = 0;
        // "01.02.2024" gets here because its two points keep it from reading as a decimal number.
        if (datePicture && text.size() == 10 && ReadDate(text, date))
            return FormatDateTime(Format, date);
        return Value;
    }
    if (numberPicture)
        return Value.isEmpty() ? Value : FormatFloat(Format, number).trimmed();
    // A day has 1440 minutes, so "36:30" gives "2190".
    if (Format == u"mmm")
        return IntToStr(RoundHalfEven(number * 1440));
    if (Format == u"hhh:nn:ss") {
        // Rounding to whole seconds before splitting keeps a part from showing as 60; the hours
        // are not reduced by days, so "36:30" gives "36:30:00".
        const int64_t seconds = RoundHalfEven(number * 86400);
        return IntToStr(seconds / 3600) + u':' + TwoDigits(seconds / 60 % 60) + u':' + TwoDigits(seconds % 60);
    }
    return FormatDateTime(Format, number);
}

QString PlainTextPrefix(const QString& Html, int MaxLength)
{
    QString result;
    const char16_t* p = reinterpret_cast<const char16_t*>(Html.constData());
    const char16_t* end = p + Html.size();
    while (p < end && result.size() < MaxLength) {
        char16_t c = *p++;
        if (c != u'&') {
            result.append(QChar(c));
            continue;
        }
        // One reference can yield two UTF-16 units, so the result may pass MaxLength by one before
        // it is cut below.
        char16_t decoded[2];
        const int32_t count = DecodeCharReference(p, end, decoded);
        result.append(QStringView(decoded, count));
    }
    // A pair cut in half would leave a lone surrogate.
    if (result.size() > MaxLength)
        result.truncate(MaxLength);
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    return result;
}

QString ShieldTemplateBraces(const QString& Html)
{
    if (!Html.contains(u"{{"))
        return Html;
    QString result = Html;
    // Replacement runs left to right without overlap: "{{{" becomes "{&#123;{", which holds no
    // "{{" any more.
    result.replace(QStringLiteral("{{"), QStringLiteral("{&#123;"));
    return result;
}
