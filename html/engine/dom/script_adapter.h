#pragma once

#include <QString>

class TElement;

// The engine's hook for scripts: documents hand it the body of every script element
// while parsing, compile once the tree is built, and run event attributes through it.
// The base class does nothing; an interpreter overrides all three.
class THtScriptAdapter
{
public:
    THtScriptAdapter() = default;
    virtual ~THtScriptAdapter() = default;
    THtScriptAdapter(const THtScriptAdapter&) = delete;
    THtScriptAdapter& operator=(const THtScriptAdapter&) = delete;

    virtual void AddScript(const QString& Script, const QString& ScriptType) {}
    virtual void Compile() {}
    virtual void Run(TElement* Element, const QString& Event, const QString& Script) {}
};
