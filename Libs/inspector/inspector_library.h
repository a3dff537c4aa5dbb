#pragma once

#include "Libs/services/script/script_registries.h"

namespace framework {

// The inspector library's start: registers the XSD editor's script handlers. Programs
// and test mains call it once, after the GUI library; calling it again adds nothing
// twice.
void InitializeInspectorLibrary();

// "txsdeditor.create"([caption]) makes an XSD editor (captioned when a caption is given)
// that the script owns. Other names are left unhandled.
void InspectorScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                              TScriptValue& Result);
// "run"(schema, node[, caption]) on an XSD editor runs it on the node against the
// schema, captioned first with a third argument; a Boolean, true for OK. Anything else
// is left unhandled.
void InspectorScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                            int32_t ParamCount, TScriptValue& Result);

} // namespace framework
