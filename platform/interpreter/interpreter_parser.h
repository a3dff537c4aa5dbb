#pragma once

#include "platform/interpreter/interpreter_ast.h"

#include <QString>
#include <memory>

// Parses a program text into its nodes, resolving every name: local and global
// variables to slots, constants to their values, routines to their declarations; an
// undeclared name is left to the host's OnGetValue at run time. Raises EInterpreterError
// with the place of the first syntax error.
std::unique_ptr<TParsedProgram> ParseInterpreterProgram(const QString& Source);
