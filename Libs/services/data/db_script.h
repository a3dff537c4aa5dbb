#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

class TObjectBase;

namespace framework {

class TParser;

// Scripts' way to connections and queries. On a connection: "select", "createquery",
// "createdataset", "genid", and any other name calls the stored procedure of that name
// with the arguments. On a query: its operations and builders by name, and any other
// name reads the column of that name. Objects of other classes leave Result Null.
void DBScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                     int32_t ParamCount, TScriptValue& Result);

} // namespace framework
