#pragma once

#include "platform/runtime/date_time.h"

#include <QString>

// Text helpers of the XML model, also offered to scripts.

// "&", the double quote, "<" and ">" as entities.
QString XMLEncode(const QString& s);
// "&gt;", "&lt;", "&quot;" and last "&amp;" back to their characters.
QString XMLDecode(const QString& s);
// "&", the double quote and "<" as entities (">" stays): an attribute value.
QString XMLEncodeAttr(const QString& s);
// "&" and "<" as entities: element text as the writers put it.
QString XMLEncodeText(const QString& s);
// Element text as the parser reads it: "&lt;" and then "&amp;" decoded, other entities kept.
QString DecodeXMLText(const QString& s);

// "yyyy-mm-dd" (anything after is ignored) to a date; bad numbers raise EConvertError,
// impossible dates the date encoder's error.
TDateTime XSDDatetoDate(const QString& s);
// The date as "yyyy-mm-dd" (the year without leading zeros).
QString DatetoXSDDate(TDateTime d);
