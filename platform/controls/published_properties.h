#pragma once

#include <QString>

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
