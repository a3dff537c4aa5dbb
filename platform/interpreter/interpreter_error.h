#pragma once

#include "platform/runtime/exception.h"

#include <cstdint>

// A syntax or run-time error of a page script. The message names the problem and ends
// with the line and column (both from 1) of the place in the program text where it
// arose; Line and Column hold them for callers that show the place themselves.
class EInterpreterError : public Exception
{
public:
    EInterpreterError(const QString& Problem, int32_t ALine, int32_t AColumn);

    const QString& Problem() const { return fProblem; }
    int32_t Line = 0;
    int32_t Column = 0;

private:
    QString fProblem;
};

// A problem without a place yet: raised by values, routines and host methods, and given
// the line and column of the call or operation by the interpreter.
class EInterpreterFault : public Exception
{
public:
    using Exception::Exception;
};
