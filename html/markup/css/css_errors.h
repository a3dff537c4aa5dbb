#pragma once

#include "platform/runtime/exception.h"

// Raised by the CSS layer for a token of unknown kind ("Unknown token type") and for a
// token sequence over no tokens ("No tokens in array"). Malformed CSS text never raises.
class ECSSParserError : public Exception
{
public:
    using Exception::Exception;
};
