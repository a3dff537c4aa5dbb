#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

class QObject;

// Published properties set by name from text, as forms and hosted controls are set up
// from their descriptions. A property is a Qt property of the object's class; names
// compare ignoring ASCII case ("maxlength" is maxLength).

// Whether the object's class has a property of that name; false for a null object.
bool HasPublishedProperty(const QObject* Object, const QString& Name);

// Converts Text to the property's type and writes it:
// - strings as they are;
// - integers as decimal (or "$"/"0x" hexadecimal) text, floating point with "." as the
//   decimal separator;
// - Booleans from "True" and "False" (any case) or an integer (0 is false);
// - enumerations by identifier (any case) or number, sets as "[a, b]" or "a|b";
// - other types through Qt's own conversion from text.
// False, and the property unchanged, when there is no such property, it cannot be
// written, or the text does not convert.
bool SetPublishedProperty(QObject* Object, const QString& Name, const QString& Text);

// Like SetPublishedProperty, but a text that does not convert raises EConvertError
// (integers with StrToInt's message, anything else "Invalid property value"). False, and
// nothing changed, when the object has no such writable property.
bool WritePublishedProperty(QObject* Object, const QString& Name, const QString& Text);

// The conversions of the kit's own properties from text. Each raises EConvertError with
// the platform's message when the text does not convert.
// A decimal or "$" hexadecimal integer (StrToInt).
int32_t PropertyInteger(const QString& Text);
// "True" or "False" (any case), or an integer: 0 is false.
bool PropertyBoolean(const QString& Text);
// The first character; the null character for an empty text.
QChar PropertyChar(const QString& Text);
// One of Idents (any case) as its index, or a number.
int32_t PropertyIdent(const QString& Text, const QStringList& Idents);
// A set of Idents, "[a, b]" or "a|b", as bits by index (bit 0 for the first).
uint32_t PropertySet(const QString& Text, const QStringList& Idents);
