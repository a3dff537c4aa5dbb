/*
 * Makes object values and converts script values to the text, integer or Boolean a caller asks
 * for. Each conversion switches on Kind(), the index of the alternative the variant holds, so the
 * getter called in a case matches the stored type. A kind without a conversion leaves the switch
 * and reaches the throw of EInterpreterFault at the end.
 */
#include "platform/interpreter/interpreter_value.h"

#include "platform/runtime/conversions.h"
#include "platform/interpreter/interpreter_class.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/runtime/text_compare.h"

TInterpreterValue TInterpreterValue::Object(void* Instance, const TInterpreterClass* Class)
{
    TInterpreterValue value;
    // With a null Instance the value keeps its default std::monostate, so testing IsNil is enough
    // to catch a null host pointer.
    if (Instance)
        value.fData = TInterpreterObject{Instance, Class};
    return value;
}

QString TInterpreterValue::AsText() const
{
    switch (Kind()) {
    case vkNil:
        return {};
    case vkBoolean:
        return Boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case vkInteger:
        return IntToStr(Integer());
    case vkReal:
        return FloatToStr(Real());
    case vkText:
        return Text();
    case vkObject:
        break;
    }
    throw EInterpreterFault(QStringLiteral("Text expected but object found"));
}

int64_t TInterpreterValue::AsInteger() const
{
    switch (Kind()) {
    case vkBoolean:
        return Boolean() ? 1 : 0;
    case vkInteger:
        return Integer();
    case vkText: {
        int64_t value = 0;
        if (TryStrToInt64(Text(), value))
            return value;
        throw EInterpreterFault(QStringLiteral("'%1' is not a valid integer value").arg(Text().left(40)));
    }
    // Reals end here too: 2.0 is refused, not rounded, just like nil and objects.
    default:
        break;
    }
    throw EInterpreterFault(QStringLiteral("Integer expected but %1 found").arg(KindName()));
}

bool TInterpreterValue::AsBoolean() const
{
    switch (Kind()) {
    case vkBoolean:
        return Boolean();
    case vkInteger:
        return Integer() != 0;
    case vkText:
        if (SameText(Text(), u"True"))
            return true;
        if (SameText(Text(), u"False"))
            return false;
        // Other texts, such as "1", go on to the throw, although the integer 1 converts to true.
        break;
    default:
        break;
    }
    throw EInterpreterFault(QStringLiteral("Boolean expected but %1 found").arg(KindName()));
}

QString TInterpreterValue::KindName() const
{
    switch (Kind()) {
    case vkNil:
        return QStringLiteral("nil");
    case vkBoolean:
        return QStringLiteral("Boolean");
    case vkInteger:
        return QStringLiteral("integer");
    case vkReal:
        return QStringLiteral("real");
    case vkText:
        return QStringLiteral("text");
    case vkObject:
        // Object() stores the Class it is given unchecked, so a null one is possible.
        return Obj().Class ? Obj().Class->Name() : QStringLiteral("object");
    }
    return {};
}
