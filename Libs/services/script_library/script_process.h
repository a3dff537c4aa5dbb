#pragma once

#include <QString>
#include <cstdint>

// Programs the standard script functions start. A command line is split into the program
// and its arguments as a shell would quote them, but no shell runs it; the host policy
// is asked for the program before anything starts (RequireProgram raises when it says
// no).

namespace framework {

// Starts the command line and waits for the program to end while the window messages
// are handled; True when it exits with code 0. A program that cannot start raises.
bool ExecuteAndWait(const QString& CommandLine, bool HideApplication);
// Starts the command line and returns True at once; a program that cannot start raises.
bool ExecuteAndNoWait(const QString& CommandLine, bool HideApplication);
// Starts the command line without waiting: 33 when it started, 2 when it could not.
int32_t WinExec(const QString& CommandLine);
// Opens File through xdg-open (Operation and Params have no counterpart there): 42 when
// the opener started, 2 when it could not.
int32_t ShellExecute(const QString& Operation, const QString& File, const QString& Params);

} // namespace framework
