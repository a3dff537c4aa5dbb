#pragma once

#include "platform/runtime/exception.h"

// A compile or run error of a framework script; the parser that raises it has positioned
// it (its ErrorPos).
class EParserError : public Exception
{
public:
    using Exception::Exception;
};

// A call of a name that nothing resolved to a value.
class EParserException : public Exception
{
public:
    using Exception::Exception;
};
