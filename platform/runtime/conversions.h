#pragma once

#include "platform/runtime/date_time.h"

#include <QString>
#include <cstdint>

// The platform's number and date conversions, driven by FormatSettings().

QString IntToStr(int64_t value);

// Decimal text, optional sign, surrounding blanks allowed; "$" or "0x" prefixes read
// hexadecimal, as the platform does. Anything else raises EConvertError
// "'<text>' is not a valid integer value".
int32_t StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
bool TryStrToInt(const QString& text, int32_t& value);
bool TryStrToInt64(const QString& text, int64_t& value);
int32_t StrToIntDef(const QString& text, int32_t defaultValue);

// Shortest text that reads back as the same value with 15 significant digits, in the
// decimal separator of the settings; exponent form for very large or small values.
QString FloatToStr(double value);
// Text in the settings' decimal separator (no thousands separators) to a number.
bool TryStrToFloat(const QString& text, double& value);
double StrToFloat(const QString& text); // raises EConvertError "'<text>' is not a valid floating point value"

// The platform's date-time picture: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm a/p ampm, "/" (date separator), ":" (time separator), c, and
// quoted literals. "m" right after "h" or "hh" means minutes.
QString FormatDateTime(const QString& format, TDateTime value);
