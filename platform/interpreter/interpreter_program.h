#pragma once

#include "platform/interpreter/interpreter_value.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct TParsedProgram;

// Answers an identifier the program does not know: sets Value and returns true, or
// returns false to leave the identifier unknown (an error).
using TGetValueEvent = std::function<bool(const QString& Identifier, TInterpreterValue& Value)>;

// A page-script program: "program Name;", declarations of variables, constants,
// procedures and functions, then the main block "begin ... end.". The source is parsed
// when the program runs and has changed since it was last parsed. Every run starts its
// global variables afresh (nil), so no value outlives its run. Host objects come from
// OnGetValue and are used through the classes of the global interpreter adapter.
//
// Scripts are untrusted: a run stops with an EInterpreterError past MaxSteps statements
// and loop turns, past MaxCallDepth nested calls (or when the nested calls have used
// MaxStackBytes of the thread's stack), when a text would grow past MaxTextLength
// characters, and once the texts its additions built come to MaxTextWork characters in
// all: a loop that copies a long text at every turn (adding in front of it, or through
// another variable) would otherwise block its window for minutes within the other limits. The parser refuses programs nested more deeply than it can follow.
class TJvInterpreterProgram
{
public:
    TJvInterpreterProgram();
    ~TJvInterpreterProgram();
    TJvInterpreterProgram(const TJvInterpreterProgram&) = delete;
    TJvInterpreterProgram& operator=(const TJvInterpreterProgram&) = delete;

    const QString& Source() const { return fSource; }
    void SetSource(const QString& Value) { fSource = Value; }

    // Parses the source when it changed, then runs the main block. Syntax and run-time
    // errors raise EInterpreterError.
    void Run();
    // Parses the source when it changed since the last parse; raises on syntax errors.
    void Parse();
    // How many times the source has been parsed, for hosts that cache program texts.
    int32_t ParseCount() const { return fParseCount; }

    TGetValueEvent OnGetValue;
    // ShowMessage's output; without it the message is dropped.
    std::function<void(const QString& Message)> OnShowMessage;

    int64_t MaxSteps = 10'000'000;
    int32_t MaxCallDepth = 100;
    int64_t MaxStackBytes = 2 << 20;
    int64_t MaxTextLength = 1 << 20;
    // A few tenths of a second of copying at most (a text of about 140,000 characters built
    // by adding in front of it); adding to a variable's own text counts only what is added.
    int64_t MaxTextWork = int64_t(1) << 30;

private:
    QString fSource;
    QString fParsedSource;
    std::unique_ptr<TParsedProgram> fParsed;
    int32_t fParseCount = 0;
};
