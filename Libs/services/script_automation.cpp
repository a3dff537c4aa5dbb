/*
 * Forwards a script's call of an automation member unchanged to the object's own Invoke and passes
 * its result straight back.
 */
#include "Libs/services/script_automation.h"

namespace framework {

TScriptValue InvokeAutomation(TDispatchObject& Object, const QString& Name, TAutomationCall Kind,
                              TVariantParams& Params, int32_t ParamCount)
{
    return Object.Invoke(Name, Kind, Params, ParamCount);
}

} // namespace framework
