/*
 * Stores a script value as a kind (fKind) beside a variant (fData). The factories set the kind,
 * because the variant alone cannot tell a Byte from a Smallint: both are kept as int32_t. The
 * readers look at the variant and return a neutral default when it holds another type; they never
 * convert. Arrays sit behind a shared pointer and are cloned before a write.
 */
#include "Libs/services/script_value.h"

#include "Libs/services/number_routines.h"
#include "platform/conversions.h"
#include "platform/exception.h"

namespace framework {

namespace {

const TScriptValue::TArray& EmptyArray()
{
    // Static, so that AsArray can return a reference even when the value holds no array.
    static const TScriptValue::TArray empty;
    return empty;
}

} // namespace

TScriptValue TDispatchObject::Invoke(const QString& Name, uint8_t, std::vector<TScriptValue>&, int32_t)
{
    throw Exception(QStringLiteral("The automation object has no member \"") + Name + QLatin1Char('"'));
}

TScriptValue TScriptValue::Null()
{
    return TScriptValue(TData(), vkNull);
}

TScriptValue TScriptValue::Byte(uint8_t value)
{
    return TScriptValue(TData(int32_t(value)), vkByte);
}

TScriptValue TScriptValue::Smallint(int16_t value)
{
    return TScriptValue(TData(int32_t(value)), vkSmallint);
}

TScriptValue TScriptValue::Date(TDateTime value)
{
    return TScriptValue(TData(value), vkDate);
}

TScriptValue TScriptValue::Dispatch(std::shared_ptr<TDispatchObject> object)
{
    return TScriptValue(TData(std::move(object)), vkDispatch);
}

TScriptValue TScriptValue::Array(TArray items)
{
    return TScriptValue(TData(std::make_shared<TArray>(std::move(items))), vkArray);
}

// No conversion takes place: a value made by Byte(200) gives 200, one holding the double 2.5 gives
// 0.
int32_t TScriptValue::AsInteger() const
{
    const auto* value = std::get_if<int32_t>(&fData);
    return value ? *value : 0;
}

double TScriptValue::AsDouble() const
{
    const auto* value = std::get_if<double>(&fData);
    return value ? *value : 0.0;
}

bool TScriptValue::AsBoolean() const
{
    const auto* value = std::get_if<bool>(&fData);
    return value && *value;
}

QString TScriptValue::AsString() const
{
    const auto* value = std::get_if<QString>(&fData);
    return value ? *value : QString();
}

TDispatchObject* TScriptValue::AsDispatch() const
{
    const auto* value = std::get_if<std::shared_ptr<TDispatchObject>>(&fData);
    return value ? value->get() : nullptr;
}

const TScriptValue::TArray& TScriptValue::AsArray() const
{
    const auto* value = std::get_if<std::shared_ptr<TArray>>(&fData);
    return value ? **value : EmptyArray();
}

TScriptValue::TArray& TScriptValue::MutableArray()
{
    auto* value = std::get_if<std::shared_ptr<TArray>>(&fData);
    // A value that is not an array loses its content and becomes an empty array. An array shared
    // with another value is cloned first, so the write does not show through the other one.
    if (!value) {
        *this = Array({});
        value = std::get_if<std::shared_ptr<TArray>>(&fData);
    } else if (value->use_count() > 1) {
        *value = std::make_shared<TArray>(**value);
    }
    return **value;
}

bool TScriptValue::operator==(const TScriptValue& other) const
{
    // Kinds must match before contents count: Byte(5) and Smallint(5) differ.
    if (fKind != other.fKind)
        return false;
    // Compared element by element; the variant would only compare the two pointers.
    if (fKind == vkArray)
        return AsArray() == other.AsArray();
    return fData == other.fData;
}

TScriptValue NumberLiteral(const QString& text)
{
    // The point alone decides the type: "12" becomes an integer, "12.0" a double.
    if (text.contains(QLatin1Char('.')))
        return TScriptValue(framework::StrToFloat(text));
    return TScriptValue(::StrToInt(text));
}

} // namespace framework
