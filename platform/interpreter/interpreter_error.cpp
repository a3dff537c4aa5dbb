/*
 * Joins a problem and its place into one message and keeps the parts separately.
 */
#include "platform/interpreter/interpreter_error.h"

EInterpreterError::EInterpreterError(const QString& Problem, int32_t ALine, int32_t AColumn)
    : Exception(QStringLiteral("%1 at line %2, column %3").arg(Problem).arg(ALine).arg(AColumn)),
      Line(ALine),
      Column(AColumn),
      fProblem(Problem)
{
}
