#pragma once

#include "Libs/services/script/script_registries.h"

namespace framework {

// The script functions of the framework's user interface (lower-case names):
// "messagedlgc"(text[, args...]) asks Yes or No (with more arguments the text is first
// formatted as "format" does) and gives a Boolean; "messagedlgi"(text) and
// "messagedlge"(text) show an information or error box and give its modal result;
// "inputdaterange"(caption, from, to) gives the dates of InputDateRange;
// "refreshdictionary"(name) drops a cached dictionary of the application server;
// "notify"(html) shows the HTML notification window for 2000 ms at 600 x 150;
// "savetextfiledialog"(file name) asks for a file to save with the encodings "ANSI" and
// "UNICODE" and gives the name chosen, or "" when cancelled. Those that show a window
// need scripts with side effects. Other names are left unhandled.
void GUIScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                        TScriptValue& Result);
// The methods: "getservice"(name) of the application server gives its service value.
// Anything else is left unhandled.
void GUIScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                      int32_t ParamCount, TScriptValue& Result);

} // namespace framework
