#pragma once

#include "platform/runtime/date_time.h"

#include <QString>
#include <QStringView>

// Text helpers of the XML model, also offered to scripts.

// "&", the double quote, "<" and ">" as entities.
QString XMLEncode(const QString& s);
// "&gt;", "&lt;", "&quot;" and last "&amp;" back to their characters.
QString XMLDecode(const QString& s);
// "&", the double quote and "<" as entities (">" stays): an attribute value.
QString XMLEncodeAttr(const QString& s);
// "&" and "<" as entities: element text as the writers put it.
QString XMLEncodeText(const QString& s);
// Appends s to out as XMLEncodeText writes it, without a copy of the whole text first.
void AppendXMLEncodedText(QString& out, QStringView s);
// "&lt;" and then "&amp;" decoded, other entities kept (the scripts' older decoder).
QString DecodeXMLText(const QString& s);
// Text and attribute values as the parser reads them, in one pass: the five predefined
// entities ("&lt;", "&gt;", "&amp;", "&quot;", "&apos;") and numeric character references
// ("&#65;", "&#x1F600;") become their characters. Anything else that begins with "&" (an
// unknown entity, a reference to no character) stays as written.
QString DecodeXMLEntities(QStringView s);

// "yyyy-mm-dd" (anything after is ignored) to a date; bad numbers raise EConvertError,
// impossible dates the date encoder's error.
TDateTime XSDDatetoDate(const QString& s);
// The date as "yyyy-mm-dd" (the year without leading zeros).
QString DatetoXSDDate(TDateTime d);
