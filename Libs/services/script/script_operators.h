#pragma once

#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

namespace framework {

// The operators of the script language once their text is read. Comparisons come
// first, so that a code tells at once whether it gives a Boolean.
enum TScriptOperator : uint8_t {
    soInvalid,
    soEqual,
    soNotEqual,
    soLess,
    soLessEqual,
    soGreater,
    soGreaterEqual,
    soAdd,
    soSubtract,
    soMultiply,
    soDivide,
    soAnd, // "&", and "and" between two values that are no conditions
    soOr,
    soXor,
    soDiv,
    soMod,
    soShl,
    soShr,
    soIs
};

// The operator an operator text stands for: "=" exactly; "<>", "<", "<=", ">", ">="; a
// text starting with "+", "-", "*" or "/" is that operator; the words "&", "div", "mod",
// "shl", "shr", "xor", "is". Anything else ("==", "=<") is soInvalid.
TScriptOperator OperatorOf(const QString& text);

// The value rules of the language, as one table (see the .cpp): applies op to two
// values. "is" needs the parser (class names of objects) and is not handled here.
// A failed conversion, a division by zero or an operator that does not apply to the
// kinds raises Exception; the interpreter turns that into its operation message.
TScriptValue ApplyValues(const TScriptValue& left, TScriptOperator op, const TScriptValue& right);

// "not": logical on Booleans, bitwise on integers; Null stays Null.
TScriptValue NotValue(const TScriptValue& value);
// The value as a condition: Booleans as they are, numbers true when not zero, texts
// "true" and "false" (any case) or a number; empty is false; Null and anything else
// raises.
bool ValueToBoolean(const TScriptValue& value);
// The value as a 32-bit integer: floating values rounded half to even, texts read as
// numbers; empty is 0; Null and anything that does not fit raise.
int32_t ValueToInteger(const TScriptValue& value);
// The value as text: integers in decimal, floating values in their shortest form,
// Booleans as "True" and "False", empty and Null as "".
QString ValueToText(const TScriptValue& value);
// Variant equality, as "=" gives it, for the labels of "case".
bool ValuesEqual(const TScriptValue& left, const TScriptValue& right);

} // namespace framework
