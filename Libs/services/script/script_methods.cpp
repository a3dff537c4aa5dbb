// Method calls on objects: "classname", "free" and "destroy", the host's event and the
// method handlers, and the published properties of components.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_registries.h"
#include "Libs/services/script_library/script_builtins.h"
#include "platform/components/published_properties.h"
#include "platform/controls/win_control.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace framework {

namespace {

// The Qt property of that name, ASCII case ignored; an invalid one when there is none.
QMetaProperty FindProperty(const QObject* object, const QString& name)
{
    // The meta-object's indexes start with the properties of the base classes, so inherited ones
    // are found too, and the first match wins.
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
            return property;
    }
    return QMetaProperty();
}

// Turns a property value into one of the kinds a script works with: boolean, 32-bit integer,
// double or text.
TScriptValue FromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return TScriptValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TScriptValue(int32_t(value.toInt()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong i = value.toLongLong();
        // A 64-bit value that does not fit 32 bits becomes a double: 3000000000 is above
        // 2147483647 and is passed on as 3000000000.0.
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return TScriptValue(int32_t(i));
        return TScriptValue(double(i));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return TScriptValue(value.toDouble());
    default:
        break;
    }
    // Enumeration types have type ids of their own and match none of the cases above, so they are
    // recognised by their flag and passed as their number.
    if (value.metaType().flags() & QMetaType::IsEnumeration)
        return TScriptValue(int32_t(value.toInt()));
    return TScriptValue(value.toString());
}

} // namespace

// Treats a call without arguments as reading a property and a call with one as writing it. False
// means the call was not handled: the object has no QObject behind it, the argument count is
// another, or the value could not be set.
bool TParser::PublishedMethod(TObjectBase* Obj, const QString& name, TVariantParams& frame, int32_t count,
                              TScriptValue& result)
{
    QObject* object = PublishedObject(Obj);
    if (!object)
        return false;
    auto* component = dynamic_cast<TScriptComponent*>(Obj);
    TWinControl* control = component ? component->Control() : nullptr;
    // The name is read from the control itself, not looked up among the Qt properties.
    const bool isName = control && name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0;
    if (count == 0) {
        if (isName) {
            result = TScriptValue(control->Name());
            return true;
        }
        const QMetaProperty property = FindProperty(object, name);
        // Throwing here gives the script this message in place of the "Unknown method" one that
        // CallMethod raises when false is returned.
        if (!property.isValid())
            throw Exception(QStringLiteral("Property \"%1\" does not exist").arg(name));
        result = FromVariant(property.read(object));
        return true;
    }
    if (count != 1)
        return false;
    const TScriptValue& value = frame[0];
    // Values are set as text, and a boolean is written as "1" or "0" instead of the text
    // ValueToText would give.
    const QString text = value.Kind() == vkBoolean ? QString::number(value.AsBoolean() ? 1 : 0) : ValueToText(value);
    const bool set = control ? control->SetPropertyText(name, text) : SetPublishedProperty(object, name, text);
    // The 0 is there because CallMethod takes a null result for a call that nobody handled.
    if (set)
        result = TScriptValue(int32_t(0));
    return set;
}

// Offers the call to each stage in turn: the fixed names, the host's event, the registered
// handlers, the built-in methods and last the published properties. The first result that is not
// null ends the search, so a handler that did its work must give some value. The fixed names come
// first and cannot be replaced by a handler.
TScriptValue TParser::CallMethod(TObjectBase* Obj, const QString& name, TVariantParams& frame, int32_t count)
{
    if (!Obj)
        RaiseAt(CurrentToken, QStringLiteral("Object not created. Method: ") + name);
    if (name == QLatin1String("classname"))
        return TScriptValue(Objects.ClassNameOf(Obj));
    if (name == QLatin1String("free") || name == QLatin1String("destroy")) {
        // Obj may be deleted by this call and must not be used after it.
        Objects.Free(Obj);
        return TScriptValue(int32_t(0));
    }
    TScriptValue result = TScriptValue::Null();
    if (OnCallMethod) {
        result = OnCallMethod(*this, Obj, name, frame, count);
        if (!result.IsNull())
            return result;
    }
    for (const TParserMethodHandler handler : MethodHandlers()) {
        handler(*this, Obj, name, frame, count, result);
        if (!result.IsNull())
            return result;
    }
    if (CallBuiltinMethod(*this, Obj, name, frame, count, result) && !result.IsNull())
        return result;
    // Clears whatever the built-in stage left behind, so that only a value from the property stage
    // counts.
    result = TScriptValue::Null();
    if (PublishedMethod(Obj, name, frame, count, result) && !result.IsNull())
        return result;
    // Nothing is returned after this, so RaiseAt has to leave by an exception.
    RaiseAt(CurrentToken, QStringLiteral("Unknown method \"") + name + QLatin1Char('"'));
}

} // namespace framework
