/*
 * Answers the method calls scripts make on the frame's own objects. CallMethod picks a branch by
 * the type of the instance, then compares the method name. Null means the call was not handled
 * here, so branches that act without a value of their own return 0. Calls on a TGUIServer lead on
 * to ExecuteServerAction.
 */
#include "Libs/frames/frame/gui_frame.h"

#include "Libs/inspector/xsd_editor.h"
#include "Libs/model/views.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/forms/tool_bar.h"

#include <typeinfo>

namespace framework {

TScriptValue TGUIFrame::CallMethod(TParser& Sender, TObjectBase* Instance, const QString& Name,
                                   TVariantParams& Params, int32_t ParamCount)
{
    if (!Instance)
        return TScriptValue::Null();
    // The comparison is case-sensitive, so Name is expected in lower case.
    const auto is = [&Name](const char* Method) { return Name == QLatin1String(Method); };
    const auto text = [&](int32_t Index) {
        // A parameter that was not passed reads as an empty string.
        return Index < ParamCount && size_t(Index) < Params.size() ? ValueToText(Params[size_t(Index)]) : QString();
    };

    if (typeid(*Instance) == typeid(TGUIServer)) {
        TScriptValue result;
        // Any name is accepted here and becomes a procedure of the server script; "run" becomes
        // the empty name, which runs the script as a whole.
        ExecuteServerAction(CurrentAction, is("run") ? QString() : Name, result, ParamCount, Params, CurrentField,
                            CurrentRecData);
        return result;
    }
    if (typeid(*Instance) == typeid(TXSDEditor)) {
        auto& editor = static_cast<TXSDEditor&>(*Instance);
        if (is("setfieldsreadonly")) {
            editor.XP->SetPropsReadonly(text(0), ParamCount > 1 && ValueToBoolean(Params[1]));
            return TScriptValue(0);
        }
        if (is("refresh")) {
            editor.XP->FullRefresh();
            return TScriptValue(0);
        }
        if (is("fielddisabled"))
            return TScriptValue(editor.XP->FieldDisabled(text(0)));
        return TScriptValue::Null();
    }
    if (auto* view = dynamic_cast<TXView*>(Instance)) {
        if (!is("createdialog"))
            return TScriptValue::Null();
        std::unique_ptr<TObjectBase> frame(CreateDialogFrame(view, text(0), text(1)));
        // The parser takes the new frame over. Until then the unique_ptr frees it if something
        // throws.
        return TScriptValue(Sender.CreateObject(std::move(frame)));
    }
    if (auto* frame = dynamic_cast<TGUIFrame*>(Instance)) {
        if (!is("run"))
            return TScriptValue::Null();
        // Left unset when the script passes no caption, so RunDialog can tell that from an empty
        // one.
        std::optional<QString> caption;
        if (ParamCount > 0)
            caption = text(0);
        TXMLNode* record = nullptr;
        if (ParamCount > 1) {
            record = dynamic_cast<TXMLNode*>(Sender.ObjectOf(Params[1], Name));
            // An empty value or 0 means "no record" and is accepted; another value that is not a
            // record raises the exception.
            if (!record && !Params[1].IsEmpty() && ValueToInteger(Params[1]) != 0)
                throw Exception(QStringLiteral("run: второй параметр не является записью"));
        }
        return TScriptValue(frame->RunDialog(caption, record));
    }
    if (auto* button = dynamic_cast<TToolButton*>(Instance)) {
        if (!is("checked"))
            return TScriptValue::Null();
        // Without a parameter this reads the button's state; with one it sets pressed and marked
        // together.
        if (ParamCount < 1)
            return TScriptValue(button->Down());
        const bool flag = ValueToBoolean(Params[0]);
        button->SetDown(flag);
        button->SetMarked(flag);
        return TScriptValue(0);
    }
    return TScriptValue::Null();
}

} // namespace framework
