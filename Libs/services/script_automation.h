#pragma once

#include "Libs/services/script_function.h"
#include "Libs/services/script_value.h"

#include <QString>
#include <cstdint>

namespace framework {

// How a script reaches a member of an automation object.
enum TAutomationCall : uint8_t { acMethod, acPropertyGet, acPropertyPut };

// Calls a member of an automation object: a method with the arguments, a property read
// (with index arguments, if any), or a property write whose value is the last argument.
TScriptValue InvokeAutomation(TDispatchObject& Object, const QString& Name, TAutomationCall Kind,
                              TVariantParams& Params, int32_t ParamCount);

} // namespace framework
