/*
 * Lets scripts make an XSD editor and run it: one handler answers the creating function, the other
 * the method call on the object. Both compare names without regard to case and leave Result
 * untouched for a call that is not theirs.
 */
#include "Libs/inspector/inspector_library.h"

#include "Libs/inspector/xsd_editor.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script_library/script_builtins.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/text_compare.h"

namespace framework {

void InitializeInspectorLibrary()
{
    RegisterFunctionHandler(InspectorScriptFunctions);
    RegisterMethodHandler(InspectorScriptMethods);
}

void InspectorScriptFunctions(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                              TScriptValue& Result)
{
    if (!SameText(Name, u"txsdeditor.create"))
        return;
    // With null Params this empty list stands in and the count is taken as 0, whatever ParamCount
    // says.
    static const TVariantParams none;
    const TVariantParams& args = Params ? *Params : none;
    const int32_t count = Params ? ParamCount : 0;
    const QString caption = count > 0 ? ValueToText(BuiltinArgument(args, count, 0)) : QString();
    Result = TScriptValue(
        Parser.Objects.Own(TXSDEditor::CreateWithCaption(nullptr, caption), ooScript, QStringLiteral("TXSDEditor")));
}

void InspectorScriptMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams& Params,
                            int32_t ParamCount, TScriptValue& Result)
{
    auto* editor = dynamic_cast<TXSDEditor*>(Instance);
    if (!editor || !SameText(Name, u"run"))
        return;
    const auto node = [&](int32_t Index) {
        // Index counts from 0 and the message from 1, so a wrong schema is reported as parameter
        // 1.
        auto* found = dynamic_cast<TXMLNode*>(Parser.ObjectOf(BuiltinArgument(Params, ParamCount, Index), Name));
        if (!found)
            throw Exception(QStringLiteral("Parameter %1 of \"run\" must be an XML node").arg(Index + 1));
        return found;
    };
    // Both nodes are checked before the caption is set, so a wrong argument leaves the editor as
    // it was.
    TXMLNode* schema = node(0);
    TXMLNode* data = node(1);
    if (ParamCount > 2)
        editor->SetCaption(ValueToText(BuiltinArgument(Params, ParamCount, 2)));
    Result = TScriptValue(editor->Run(schema, data, nullptr));
}

} // namespace framework
