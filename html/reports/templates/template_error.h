#pragma once

#include "platform/runtime/exception.h"

// Failures of the template language: a bad template text or a bad use of its context.
class EHtTemplate : public Exception
{
public:
    using Exception::Exception;
};
