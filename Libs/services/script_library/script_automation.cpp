/*
 * Carries member calls from scripts to automation objects and makes such objects by class name. A
 * call resolves the member name to an id, checks the argument count, converts the arguments and
 * only then invokes the object, so an unknown name or an unsuitable argument raises before the
 * member runs. Creation goes through the host policy, and the new object comes back in a dispatch
 * value that shares its ownership.
 */
#include "Libs/services/script_library/script_automation.h"

#include "Libs/services/script_library/script_host_policy.h"
#include "platform/runtime/exception.h"

#include <exception>

namespace framework {

namespace {

TAutomationArg AutomationArg(const TScriptValue& value, const QString& member)
{
    TAutomationArg arg;
    switch (value.Kind()) {
    case vkByte:
    case vkSmallint:
    case vkInteger:
        arg.Kind = TAutomationArg::akInteger;
        arg.Integer = value.AsInteger();
        return arg;
    case vkBoolean:
        arg.Kind = TAutomationArg::akBoolean;
        arg.Integer = value.AsBoolean() ? -1 : 0;
        return arg;
    case vkString:
        arg.Kind = TAutomationArg::akText;
        arg.Text = value.AsString();
        return arg;
    default:
        break;
    }
    // Indexed by TValueKind, so the order must follow that enum: vkDate is 6 and picks "a
    // date-time". The kinds accepted above have entries just to hold the positions.
    static const char* const kinds[] = {"an empty value", "Null",     "a byte",  "a small integer",
                                        "an integer",     "a floating number", "a date-time", "a Boolean",
                                        "a text",         "an automation object", "an array"};
    throw Exception(QStringLiteral("The automation member \"%1\" cannot take %2: only integers, Booleans and text "
                                   "are passed to automation objects")
                        .arg(member, QLatin1String(kinds[value.Kind()])));
}

} // namespace

TScriptValue InvokeAutomation(TDispatchObject& Object, const QString& Name, uint8_t Kind, TVariantParams& Params,
                              int32_t ParamCount)
{
    const int32_t id = Object.GetIDOfName(Name);
    if (id < 0)
        throw Exception(QStringLiteral("Method unknown: ") + Name);
    // For a property write the count includes the assigned value, which leaves room for 14 index
    // arguments.
    if (ParamCount > MaxAutomationArgs)
        throw Exception(QStringLiteral("The automation member \"%1\" is given %2 arguments: at most %3 are passed")
                            .arg(Name)
                            .arg(ParamCount)
                            .arg(MaxAutomationArgs));
    TAutomationArgs args;
    for (int32_t k = 0; k < ParamCount && size_t(k) < Params.size(); ++k)
        args.push_back(AutomationArg(Params[size_t(k)], Name));
    TScriptValue result;
    try {
        result = Object.Invoke(id, Kind, args);
    } catch (const Exception&) {
        // An Exception goes on as it is, keeping its own class and text; other standard exceptions
        // are rewrapped below.
        throw;
    } catch (const std::exception& e) {
        // A failure inside the object reaches the script as an error it can catch.
        throw Exception(QString::fromLocal8Bit(e.what()));
    }
    // acMethodOrGet is 3 and acPropertyPut is 4, so 3 & 4 is 0 and a call or read keeps its
    // result, while whatever a write returned is dropped.
    if (Kind & acPropertyPut)
        return TScriptValue(int32_t(0));
    return result;
}

TScriptValue CreateOleObject(const QString& ClassName)
{
    std::shared_ptr<TDispatchObject> object = ScriptHostPolicy().CreateAutomationObject(ClassName);
    if (!object)
        throw Exception(QStringLiteral("No automation class '%1' is registered with the host").arg(ClassName));
    return TScriptValue::Dispatch(std::move(object));
}

} // namespace framework
