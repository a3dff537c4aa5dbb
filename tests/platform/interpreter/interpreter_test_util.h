#pragma once

#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_program.h"

#include <QStringList>

// A program whose ShowMessage calls are recorded.
struct TRecordingProgram
{
    TRecordingProgram()
    {
        Program.OnShowMessage = [this](const QString& Message) { Shown << Message; };
    }
    // Runs Source and returns what it showed, joined by spaces.
    QString Run(const QString& Source)
    {
        Shown.clear();
        Program.SetSource(Source);
        Program.Run();
        return Shown.join(u' ');
    }
    // The message of the error that running Source raises; empty when none does.
    QString Error(const QString& Source)
    {
        try {
            Run(Source);
        } catch (const EInterpreterError& e) {
            return e.Message();
        }
        return {};
    }
    TJvInterpreterProgram Program;
    QStringList Shown;
};

// A program around a main block.
inline QString Main(const QString& Body, const QString& Declarations = {})
{
    return u"program T;\n"_qs + Declarations + u"\nbegin\n"_qs + Body + u"\nend."_qs;
}
