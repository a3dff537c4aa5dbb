#pragma once

#include "Libs/services/script/script_value.h"
#include "Libs/services/text/trim_text.h"

#include <QString>

namespace framework {

// The text of a script value as the checks read a field's value: a text as it is, empty
// and Null as the empty text, numbers in the format settings' notation, Booleans as
// "True" and "False", a date-time as "dd.mm.yyyy hh:nn:ss" (the date alone at midnight).
// Arrays and automation objects have no text and give the empty text. Never raises.
QString ValueText(const TScriptValue& value);

} // namespace framework
