/*
 * Gathers a page's script text, wraps it round each event's script, runs the result as one program
 * and answers the names that program leaves open. AddScript comes before the runs that need its
 * text; Run makes the program itself when Compile has not been called. Run stores the element and
 * its document in fields before the program starts, and InterpreterGetValue reads them back
 * through the callback while it runs.
 */
#include "html/controls/script/page_script_adapter.h"

#include "html/controls/script/script_classes.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/events/mouse_event.h"
#include "platform/interpreter/interpreter_class.h"

void THtJVScriptAdapter::AddScript(const QString& AScript, const QString& AScriptType)
{
    if (AScriptType.compare(u"text/passcript", Qt::CaseInsensitive) == 0)
        CommonScript += u"\r\n"_qs + AScript;
}

void THtJVScriptAdapter::Compile()
{
    JI = std::make_unique<TJvInterpreterProgram>();
    JI->OnGetValue = [this](const QString& Identifier, TInterpreterValue& Value) {
        return InterpreterGetValue(Identifier, Value);
    };
}

void THtJVScriptAdapter::Run(TElement* Element, const QString& Event, const QString& Script)
{
    if (!JI)
        Compile();
    if (Script != LastScript)
        JI->SetSource(u"program A;"_qs + CommonScript + u"\r\nbegin "_qs + Script + u"\r\nend."_qs);
    LastScript = Script;
    fElement = Element;
    fDocument = Element ? Element->Document() : nullptr;
    // Must exist before the program starts: member reads check their elements against the tree
    // generation it records. Its destructor puts the outer run back even when JI->Run throws.
    const TScriptRunScope run(fDocument);
    JI->Run();
}

bool THtJVScriptAdapter::InterpreterGetValue(const QString& Identifier, TInterpreterValue& Value) const
{
    const QString name = InterpreterNameKey(Identifier);
    // The element of the event may be gone (a handler reloaded the page); its document
    // lasts as long as the run.
    THtDocument* doc = fDocument;
    if (name == u"this")
        Value = ScriptElement(fElement);
    else if (name == u"document")
        Value = ScriptElement(doc);
    else if (name == u"event")
        Value = ScriptMouseEvent(doc ? doc->Event.get() : nullptr);
    else
        return false;
    return true;
}
