#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

namespace framework {

class TAppServer;
class TParser;

// The functions that give a frame's scripts the server: "txquery.create"([forupdate]) and
// "txdataset.create"([unidirectional]) (a new query of the connection, which the script's
// parser then owns), "root" (the program's folder with a trailing "/"),
// "current_user_name", "current_user_id", "dbconnection", "appservice" and
// "getservice"(name). The connection is the parser's ConnectionObject when it has one,
// else the server's DBConnection. Other names leave Result Null. It is not registered
// with the interpreter: a frame's own function handler calls it first.
void AppServerFunctions(TAppServer* Server, TParser& Parser, const QString& Name, TVariantParams* Params,
                        int32_t ParamCount, TScriptValue& Result);

} // namespace framework
