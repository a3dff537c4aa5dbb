#pragma once

#include "html/engine/dom/script_adapter.h"
#include "platform/interpreter/interpreter_program.h"

#include <QString>
#include <memory>

class TElement;
class THtDocument;

// The script adapter that runs a page's event scripts on the page-script interpreter.
// The document hands it the bodies of its script elements; each event script runs as the
// main block of a program made of them all:
//   "program A;" + CommonScript + CRLF + "begin " + Script + CRLF + "end."
// The line breaks keep a line comment at the end of a script from swallowing what follows.
// Inside it, "this" is the element of the event, "document" its document and "event" the
// document's last mouse event, in any case. Syntax and run-time errors of a run leave
// Run as EInterpreterError for the control's event boundary to report.
class THtJVScriptAdapter : public THtScriptAdapter
{
public:
    // Keeps the scripts of type "text/passcript" (in any case), each after a line break;
    // others are dropped.
    void AddScript(const QString& AScript, const QString& AScriptType) override;
    // Makes the interpreter program, with InterpreterGetValue answering its unknown names.
    void Compile() override;
    // Runs Script with Element as "this". The program text is built again only when
    // Script differs from the last run's, and the interpreter parses it again only then.
    void Run(TElement* Element, const QString& Event, const QString& Script) override;
    // Answers "this", "document" and "event"; declines every other name.
    bool InterpreterGetValue(const QString& Identifier, TInterpreterValue& Value) const;

    std::unique_ptr<TJvInterpreterProgram> JI;
    TElement* fElement = nullptr;
    THtDocument* fDocument = nullptr; // fElement's, kept for the run
    QString CommonScript;
    QString LastScript;
};
