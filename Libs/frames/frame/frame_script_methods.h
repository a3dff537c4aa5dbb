#pragma once

#include "Libs/services/script/script_registries.h"

namespace framework {

// The methods scripts call on a frame (TGUIFrame or a descendant), by lower-case name:
// "reload"([id]), "locate"(field, value), "findframe"(name), "masterchanged"(record),
// "notifydetailframes", "selfdata"([record]), "startdate", "enddate",
// "addrecord"(record), "deleterecord"(record), "tabledata"([rows]), "tabledatacsv",
// "assigndatapacket"(text), "parent", "runscenario"(id, texts...), "selectedrecords",
// "selectedids"(attribute), "searchdata" and "masterdata". Nodes and frames go back
// borrowed; "selectedrecords" gives a node the parser owns. On that node the node
// methods that would free or move the grid's rows raise. Every other call is left
// unhandled (Result stays Null).
void GUIFrameScriptMethod(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                          int32_t ParamCount, TScriptValue& Result);

} // namespace framework
