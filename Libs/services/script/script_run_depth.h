#pragma once

#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"

namespace framework {

// Counts one level of nested running (an evaluation, a statement list, a call) for as
// long as it lives; beyond MaxRunDepth levels it raises before the stack runs out.
class TRunDepth
{
public:
    explicit TRunDepth(TParser& parser) : fDepth(parser.fRunDepth)
    {
        if (++fDepth > MaxRunDepth) {
            --fDepth;
            throw EParserError(QStringLiteral("Calls and expressions nested deeper than %1 levels").arg(MaxRunDepth));
        }
    }
    ~TRunDepth() { --fDepth; }
    TRunDepth(const TRunDepth&) = delete;
    TRunDepth& operator=(const TRunDepth&) = delete;

private:
    int32_t& fDepth;
};

} // namespace framework
