/*
 * Connects script calls to the framework's dialogs, notifications and dictionary cache. Each
 * handler compares the name it gets with those it knows, converts the arguments and writes Result;
 * for an unknown name it leaves Result untouched. Names that open a window first pass
 * RequireSideEffects, before any argument is converted or anything is shown.
 */
#include "Libs/gui/gui_script_handlers.h"

#include "Libs/gui/gui_messages.h"
#include "Libs/gui/xml_form.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script_library/script_builtins.h"
#include "Libs/services/script_library/script_standard.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "html/controls/notification/show_notification.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/text_compare.h"

namespace framework {

namespace {

// A date argument: a date or number as its day number, a text as a date, empty as 0.
TDateTime DateArgument(const TScriptValue& Value)
{
    // The value's kind decides the conversion: only a string is parsed as a date, and blanks
    // around it are ignored. Remaining kinds are read as a whole day number.
    switch (Value.Kind()) {
    case vkDouble:
    case vkDate:
        return Value.AsDouble();
    case vkString: {
        const QString text = ValueToText(Value).trimmed();
        return text.isEmpty() ? 0 : StrToDate(text);
    }
    case vkEmpty:
    case vkNull:
        return 0;
    default:
        return ValueToInteger(Value);
    }
}

} // namespace

void GUIScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                        TScriptValue& Result)
{
    // Params may be null for a call without arguments. The empty list and a count of 0 then stand
    // in, so the branches below need no null test.
    static const TVariantParams none;
    const TVariantParams& args = Params ? *Params : none;
    const int32_t count = Params ? ParamCount : 0;
    const auto text = [&](int32_t Index) { return ValueToText(BuiltinArgument(args, count, Index)); };

    if (Name == u"messagedlgc") {
        RequireSideEffects(Name);
        // With three arguments, formatting starts at index 1 and takes two values. With one
        // argument the text is shown as it is, so format signs in it stay.
        const QString message = count > 1 ? ScriptFormat(text(0), args, count, 1, count - 1) : text(0);
        Result = TScriptValue(ConfirmMessage(message));
    } else if (Name == u"messagedlgi") {
        RequireSideEffects(Name);
        Result = TScriptValue(ShowInfoMessage(text(0)));
    } else if (Name == u"messagedlge") {
        RequireSideEffects(Name);
        Result = TScriptValue(ShowErrorMessage(text(0)));
    } else if (Name == u"inputdaterange") {
        RequireSideEffects(Name);
        // Both dates go through DateArgument, so a script can pass a date, a number or a text.
        Result = TScriptValue(InputDateRange(text(0), DateArgument(BuiltinArgument(args, count, 1)),
                                             DateArgument(BuiltinArgument(args, count, 2))));
    } else if (Name == u"refreshdictionary") {
        // No window opens here, so this function runs without the side-effects check.
        RefreshDictionary(AppServer, text(0));
        Result = TScriptValue(int32_t(0));
    } else if (Name == u"notify") {
        RequireSideEffects(Name);
        ShowHtmlNotification(text(0), 2000, 600, 150, -1, -1);
        Result = TScriptValue(int32_t(0));
    } else if (Name == u"savetextfiledialog") {
        RequireSideEffects(Name);
        QString chosen;
        int32_t encoding = 0;
        const bool saved = DialogService().SaveTextFile(
            text(0), {QStringLiteral("ANSI"), QStringLiteral("UNICODE")}, chosen, encoding);
        // A cancelled dialog gives an empty text whatever the service left in chosen. The selected
        // encoding is not passed to the script.
        Result = TScriptValue(saved ? chosen : QString());
    }
}

void GUIScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                      int32_t ParamCount, TScriptValue& Result)
{
    // A null or different instance fails the cast and leaves Result alone. Unlike the function
    // names above, the method name is compared without regard to case.
    if (auto* server = dynamic_cast<TAppServer*>(Instance); server && SameText(Name, u"getservice"))
        Result = TScriptValue(server->GetService(ValueToText(BuiltinArgument(Params, ParamCount, 0))));
}

} // namespace framework
