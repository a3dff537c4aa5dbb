#pragma once

#include "platform/interpreter/interpreter_value.h"

#include <cstdint>

class TElement;
class TElementStyle;
class THtDocument;
class THtMouseEvent;

// The start-up step of page scripts: documents made from now on run their scripts with
// THtJVScriptAdapter, and the interpreter's global adapter gets the classes TElement,
// TElementStyle and THtDocument (a THtDocument is a TElement) with the methods scripts
// call on them, and the published properties scripts read of them and of THtMouseEvent.
// Safe to call more than once.
void RegisterScriptBridge();

// Objects as scripts see them (nil for null): an element as a TElement, or as a
// THtDocument when it is one; a style; a mouse event.
TInterpreterValue ScriptElement(TElement* Element);
TInterpreterValue ScriptStyle(TElementStyle* Style);
TInterpreterValue ScriptMouseEvent(THtMouseEvent* Event);

// The run of a page script over Doc's page, for its time: the elements and styles the
// script reads are checked against the page, and reading one that was freed meanwhile
// (a handler the script called reloaded the page) raises a script error that names the
// member read, instead of touching freed memory. Runs nest.
class TScriptRunScope
{
public:
    explicit TScriptRunScope(THtDocument* Doc);
    ~TScriptRunScope();
    TScriptRunScope(const TScriptRunScope&) = delete;
    TScriptRunScope& operator=(const TScriptRunScope&) = delete;

    THtDocument* Document() const { return fDocument; }
    uint32_t Generation() const { return fGeneration; }

private:
    THtDocument* fDocument;
    uint32_t fGeneration;
    const TScriptRunScope* fOuter;
};
