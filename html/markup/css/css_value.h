#pragma once

#include "html/markup/css/css_tokenizer.h"

#include <QString>
#include <cstdint>
#include <vector>

// One declaration: the property as written, its value tokens (without blanks, without
// "!" and "important") and the important flag.
struct TCSSValue
{
    TCSSToken Prop;
    TCSSTokens Value;
    bool Important = false;

    // The declaration as text, e.g. "margin: 1em 0;" or "color: red !important;".
    QString AsString() const;
};

using PCSSValue = TCSSValue*;
using TCSSValues = std::vector<TCSSValue>;

// A read cursor over the value tokens of one declaration; it does not own them.
class TCSSTokenSequence
{
public:
    // Raises ECSSParserError "No tokens in array" when the array is empty.
    explicit TCSSTokenSequence(PCSSTokens PTokens);

    // Moves by steps tokens; false (and T nil) when that leaves the array.
    bool Next(int32_t steps = 1);

    // Reads a colour at the current token: an identifier (a colour name, cached in the
    // token), a hash (cached at parse time) or rgb()/rgba()/hsl()/hsla(), after which
    // the cursor stands on the ")". False when the token cannot be a colour.
    bool ReadColor(uint32_t& Color);

    int32_t Index = 0;
    int32_t Count = 0;
    PCSSTokens fPTokens = nullptr;
    PCSSToken T = nullptr; // the current token, nil past the end
    bool Eof = false;

private:
    bool ReadColorFunction(uint32_t& Color);
};
