#pragma once

#include "platform/interpreter/interpreter_value.h"

class TElement;
class TElementStyle;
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
