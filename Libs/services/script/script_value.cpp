/*
 * Makes, copies, compares and destroys script values, whose text, object, list and scalar members
 * share storage, with fKind telling which one is live. CopyFrom and MoveFrom construct a member in
 * storage that must hold no live one, and they leave setting fKind to their caller; Release
 * destroys the member again. Lists are shared between copies until MutableArray is asked for a
 * list to change.
 */
#include "Libs/services/script/script_value.h"

#include "Libs/services/text/number_routines.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

namespace framework {

namespace {

const TScriptValue::TArray& EmptyArray()
{
    static const TScriptValue::TArray empty;
    return empty;
}

} // namespace

TScriptValue TScriptValue::Null()
{
    TScriptValue value;
    value.fKind = vkNull;
    return value;
}

TScriptValue TScriptValue::Byte(uint8_t value)
{
    // Small integers lie in the same Int field as ordinary ones; only the kind differs.
    TScriptValue result{int32_t(value)};
    result.fKind = vkByte;
    return result;
}

TScriptValue TScriptValue::Smallint(int16_t value)
{
    TScriptValue result{int32_t(value)};
    result.fKind = vkSmallint;
    return result;
}

TScriptValue TScriptValue::Date(TDateTime value)
{
    TScriptValue result{double(value)};
    result.fKind = vkDate;
    return result;
}

TScriptValue TScriptValue::Dispatch(std::shared_ptr<TDispatchObject> object)
{
    TScriptValue result;
    result.fKind = vkDispatch;
    // The storage holds no shared_ptr yet, so one is constructed in place; an assignment would
    // work on a pointer that was never made.
    new (&result.fDispatch) std::shared_ptr<TDispatchObject>(std::move(object));
    return result;
}

TScriptValue TScriptValue::Array(TArray items)
{
    TScriptValue result;
    result.fKind = vkArray;
    new (&result.fArray) std::shared_ptr<TArray>(std::make_shared<TArray>(std::move(items)));
    return result;
}

void TScriptValue::CopyFrom(const TScriptValue& other)
{
    switch (other.fKind) {
    case vkString:
        new (&fText) QString(other.fText);
        break;
    case vkDispatch:
        new (&fDispatch) std::shared_ptr<TDispatchObject>(other.fDispatch);
        break;
    case vkArray:
        new (&fArray) std::shared_ptr<TArray>(other.fArray);
        break;
    default:
        fScalar = other.fScalar;
        break;
    }
}

// The source keeps its kind with a moved-from member, so its own Release still has to destroy that
// member.
void TScriptValue::MoveFrom(TScriptValue& other) noexcept
{
    switch (other.fKind) {
    case vkString:
        new (&fText) QString(std::move(other.fText));
        break;
    case vkDispatch:
        new (&fDispatch) std::shared_ptr<TDispatchObject>(std::move(other.fDispatch));
        break;
    case vkArray:
        new (&fArray) std::shared_ptr<TArray>(std::move(other.fArray));
        break;
    default:
        fScalar = other.fScalar;
        break;
    }
}

void TScriptValue::Release() noexcept
{
    switch (fKind) {
    case vkString:
        fText.~QString();
        break;
    case vkDispatch:
        fDispatch.~shared_ptr();
        break;
    case vkArray:
        fArray.~shared_ptr();
        break;
    default:
        break;
    }
    // With the kind empty, a second Release finds no member to destroy.
    fKind = vkEmpty;
    fScalar.Int = 0;
}

const TScriptValue::TArray& TScriptValue::AsArray() const
{
    return fKind == vkArray && fArray ? *fArray : EmptyArray();
}

TScriptValue::TArray& TScriptValue::MutableArray()
{
    // A value of another kind is replaced by an empty list and loses what it held.
    if (fKind != vkArray) {
        *this = Array({});
    } else if (fArray.use_count() > 1) {
        // After b = a the count is 2, so changing b copies the list first and a keeps its items.
        fArray = std::make_shared<TArray>(*fArray);
    }
    return *fArray;
}

bool TScriptValue::operator==(const TScriptValue& other) const
{
    // Nothing is converted: a byte 1 and an integer 1 are unequal.
    if (fKind != other.fKind)
        return false;
    switch (fKind) {
    case vkEmpty:
    case vkNull:
        return true;
    case vkByte:
    case vkSmallint:
    case vkInteger:
        return fScalar.Int == other.fScalar.Int;
    case vkDouble:
    case vkDate:
        return fScalar.Double == other.fScalar.Double;
    case vkBoolean:
        return fScalar.Bool == other.fScalar.Bool;
    case vkString:
        return fText == other.fText;
    case vkDispatch:
        // Equal means the same object, not one with equal content.
        return fDispatch == other.fDispatch;
    case vkArray:
        return AsArray() == other.AsArray();
    }
    return false;
}

TScriptValue NumberLiteral(const QString& text)
{
    // "1.0" becomes a double and "1" an integer.
    if (text.contains(QLatin1Char('.')))
        return TScriptValue(framework::StrToFloat(text));
    return TScriptValue(::StrToInt(text));
}

} // namespace framework
