/*
 * Adapts a QDateTimeEdit to the platform's TDateTime, a number whose whole part is the day and
 * whose fraction is the time of day. The helpers at the top convert each part to and from Qt's
 * types, and the setters split a value with floor before passing it on. The kind selects the
 * display format, and property texts may hold either a number or a written date or time.
 */
#include "platform/editors/date_time_picker.h"

#include "platform/components/published_properties.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/clock.h"

#include <QDateTimeEdit>
#include <cmath>

namespace {

QDate ToQDate(TDateTime Value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Value, year, month, day);
    return QDate(year, month, day);
}

// Gives 0 both for an invalid date and for one that TryEncodeDate refuses, so a caller cannot tell
// these from day 0.
TDateTime FromQDate(const QDate& Date)
{
    TDateTime value = 0;
    return Date.isValid() && TryEncodeDate(Date.year(), Date.month(), Date.day(), value) ? value : 0;
}

QTime ToQTime(TDateTime Value)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(Value, hour, minute, second, msec);
    return QTime(hour, minute, second, msec);
}

} // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(new QDateTimeEdit, AOwner, true)
{
    SetClassName(QStringLiteral("TDateTimePicker"));
    QDateTimeEdit* edit = DateEdit();
    edit->setCalendarPopup(true);
    // Qt's default minimum lies in 1752 and would hold back earlier dates, so it is lowered before
    // any date is set.
    edit->setMinimumDate(QDate(100, 1, 1));
    SetKind(dtkDate);
    edit->resize(186, 21);
    // SetDate passes on just the day, so the moment of creation does not become the picker's time.
    SetDate(NowDateTime());
}

QDateTimeEdit* TDateTimePicker::DateEdit() const
{
    return static_cast<QDateTimeEdit*>(Widget());
}

TDateTime TDateTimePicker::Date() const
{
    const QDateTimeEdit* edit = DateEdit();
    return edit ? FromQDate(edit->date()) : 0;
}

void TDateTimePicker::SetDate(TDateTime Value)
{
    if (QDateTimeEdit* edit = DateEdit())
        edit->setDate(ToQDate(std::floor(Value)));
}

TDateTime TDateTimePicker::Time() const
{
    const QDateTimeEdit* edit = DateEdit();
    if (!edit)
        return 0;
    const QTime time = edit->time();
    // A day has 86400000 milliseconds: 06:00 is 21600000 of them, which gives 0.25.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

void TDateTimePicker::SetTime(TDateTime Value)
{
    // Only the fraction counts: 45292.75 less its floor 45292 is 0.75, which is 18:00.
    if (QDateTimeEdit* edit = DateEdit())
        edit->setTime(ToQTime(Value - std::floor(Value)));
}

void TDateTimePicker::SetKind(TDateTimeKind Value)
{
    fKind = Value;
    if (QDateTimeEdit* edit = DateEdit())
        edit->setDisplayFormat(Value == dtkDate ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("HH:mm:ss"));
}

bool TDateTimePicker::ReadOnly() const
{
    const QDateTimeEdit* edit = DateEdit();
    return edit && edit->isReadOnly();
}

void TDateTimePicker::SetReadOnly(bool Value)
{
    if (QDateTimeEdit* edit = DateEdit())
        edit->setReadOnly(Value);
}

QStringList TDateTimePicker::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Date") << QStringLiteral("Time")
                                        << QStringLiteral("Kind") << QStringLiteral("ReadOnly");
}

void TDateTimePicker::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Date") || SameText(PropName, u"Time")) {
        // A day number as the platform stores dates, or a date (time) text.
        double number = 0;
        bool isNumber = false;
        number = Text.trimmed().toDouble(&isNumber);
        TDateTime value = isNumber ? number : (SameText(PropName, u"Date") ? StrToDate(Text) : StrToTime(Text));
        if (SameText(PropName, u"Date"))
            SetDate(value);
        else
            SetTime(value);
    } else if (SameText(PropName, u"Kind")) {
        // Position 1 in the list is dtkTime; any other result selects dtkDate.
        SetKind(PropertyIdent(Text, {QStringLiteral("dtkDate"), QStringLiteral("dtkTime")}) == 1 ? dtkTime : dtkDate);
    } else if (SameText(PropName, u"ReadOnly")) {
        SetReadOnly(PropertyBoolean(Text));
    } else {
        TWinControl::SetKitProperty(PropName, Text);
    }
}
