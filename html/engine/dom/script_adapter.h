#pragma once

#include <QString>

class TElement;

// The engine's hook for scripts: documents hand it the body of every script element
// while parsing, compile once the tree is built, and run event attributes through it.
// The base class runs only "form.<Method>" scripts; an interpreter overrides all three.
class THtScriptAdapter
{
public:
    THtScriptAdapter() = default;
    virtual ~THtScriptAdapter() = default;
    THtScriptAdapter(const THtScriptAdapter&) = delete;
    THtScriptAdapter& operator=(const THtScriptAdapter&) = delete;

    virtual void AddScript(const QString& Script, const QString& ScriptType) {}
    virtual void Compile() {}
    // A script "form.<Method>" (the prefix in any case) calls that method of the form
    // that owns the document's control, with the element as its one argument. The
    // form's published methods are the Qt invokable methods (and public slots) of its
    // widget that take a TElement*; the name is matched ignoring ASCII case. Anything
    // else does nothing.
    virtual void Run(TElement* Element, const QString& Event, const QString& Script);
};
