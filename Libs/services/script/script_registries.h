#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace framework {

class TParser;

// Module-wide extensions of every parser. A handler that does not know the name leaves
// Result Null; any other value ends the search. Modules register their handlers at
// start-up; afterwards the lists are only read, so they have no lock.
using TParserFunctionHandler = void (*)(TParser& Parser, const QString& Name, TVariantParams* Params,
                                        int32_t ParamCount, TScriptValue& Result);
using TParserMethodHandler = void (*)(TParser& Parser, TObjectBase* Instance, const QString& Name,
                                      TVariantParams& Params, int32_t ParamCount, TScriptValue& Result);

// Appends a handler unless it is already there, creating the registries first.
void RegisterFunctionHandler(TParserFunctionHandler Handler);
void RegisterMethodHandler(TParserMethodHandler Handler);
// The handlers in registration order; empty before the registries exist.
const std::vector<TParserFunctionHandler>& FunctionHandlers();
const std::vector<TParserMethodHandler>& MethodHandlers();

// Creates the handler lists and the module-wide parser whose procedure list is the
// standard list (StandardProcList) every parser searches after its own. Does nothing
// when they exist already.
void InitParserRegistries();
// Frees them again (the standard list goes with its parser).
void FinalizeParserRegistries();
// The module-wide parser the standard functions are registered on; null before
// InitParserRegistries.
TParser* StandardParser();

// How a native or library routine declared for scripts is called. Until a caller is
// set, calling one raises.
using TExternalCaller = TScriptValue (*)(TParser& Parser, TParserFunc& Func, TVariantParams& Params,
                                         int32_t ParamCount);
void SetExternalCaller(TExternalCaller Caller);
TExternalCaller ExternalCaller();

} // namespace framework
