#pragma once

#include "platform/runtime/date_time.h"

#include <QString>

// Dates and times read and written with the format settings: a date is up to three
// numbers split by the date separator, in the order of the short date format (a year of
// one or two digits lies within 1950..2049; a missing year is this year); a time is
// hours, minutes and optionally seconds and milliseconds split by the time separator,
// with an optional AM or PM. Bad text raises EConvertError "'<text>' is not a valid
// date", "... time" or "... date and time".
TDateTime StrToDate(const QString& S);
TDateTime StrToTime(const QString& S);
TDateTime StrToDateTime(const QString& S);
// The long time format's text of the time of day.
QString TimeToStr(TDateTime T);
