#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

class TObjectBase;

namespace framework {

class TParser;

// Scripts' way to the SOAP client: the functions "tsoapclient.create" (address, compress
// = false, time-out = 60,000 ms; the parser owns the new client) and "directorytoxml".
void SOAPFunctionHandler(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                         TScriptValue& Result);
// Any method but "free" of an object whose script class is exactly TSOAPClient is a remote
// call: "_name" calls name with the last argument as the remote object's number, any other
// name is sent with all arguments. A result of Null becomes 0, so the call counts as handled.
void SOAPMethodHandler(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                       int32_t ParamCount, TScriptValue& Result);

} // namespace framework
