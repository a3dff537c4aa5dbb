#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

namespace framework {

class TParser;

// Company names in their long and short forms, as invoices and contracts print them.

// The name without the legal form in front: the text after the first double quote, the
// other double quotes removed, and a known long form at the front ("Торговый Дом")
// moved to the end as its short form ("ТД").
QString ShortCustomerName(const QString& Name);
// The abbreviated legal form at the front ("ООО") written out in full, case-sensitively.
QString LongCustomerName(const QString& Name);
// The abbreviations at the front of Name replaced by their full texts from Table, the XML
// of a node whose children carry ABB_ID (the abbreviation) and ABB_NAME (its full text).
// Every word is written after a blank, so the result begins with one. Raises the XML
// parser's error when Table is not XML.
QString ExpandCustomerName(const QString& Name, const QString& Table);

// The script functions "longcustomername"(name), "shortcustomername"(name) and
// "expandcustomername"(name, table). Any other name leaves Result as it is (Null), so
// that the script asks the next handler.
void CustomerNameFunctionHandler(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                                 TScriptValue& Result);

} // namespace framework
