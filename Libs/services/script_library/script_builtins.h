#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>

namespace framework {

class TParser;

// The built-in functions that every script knows by their lower-case names ("abs",
// "format", "iif", ...). True when Name is one of them, with its value in Result (Null
// only from "null"). Arguments past Count read as empty.
bool CallBuiltinFunction(TParser& Parser, const QString& Name, TVariantParams& Frame, int32_t Count,
                         TScriptValue& Result);
// The built-ins that write their value back into the variable that their first argument
// names ("inc", "dec", "delete", "exchange", "replacecharat"), for the call token at
// CallIndex; false when Name is none of them.
bool CallWriteBackBuiltin(TParser& Parser, int32_t CallIndex, const QString& Name, TVariantParams& Frame,
                          int32_t Count, TScriptValue& Result);
// The built-in methods of the framework's and the platform's objects (nodes, string
// builders, fields, components, data sets, string lists, object lists, collections);
// false when the object's class has no method of that name.
bool CallBuiltinMethod(TParser& Parser, TObjectBase* Object, const QString& Name, TVariantParams& Frame,
                       int32_t Count, TScriptValue& Result);

// The script's "format": FormatText formatted with the Number arguments from From on
// (past Count they read as empty), integers as integers, floating values and dates as
// numbers, anything else as text.
QString ScriptFormat(const QString& FormatText, const TVariantParams& Frame, int32_t Count, int32_t From,
                     int32_t Number);

// An argument of a built-in: the value at Index, or empty past the given ones.
inline TScriptValue BuiltinArgument(const TVariantParams& Frame, int32_t Count, int32_t Index)
{
    return Index < Count && size_t(Index) < Frame.size() ? Frame[size_t(Index)] : TScriptValue();
}

} // namespace framework
