#pragma once

#include "Libs/services/script/script_token.h"
#include "Libs/services/script/script_tokenizer.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>

namespace framework {

// Reads tokens straight from a text without making TTokens: the first pass itself, and
// the declaration, "uses", "const" and "external" readers inside it. Start is where the
// token read last begins, so that an error can be shown there.
struct TScriptReader
{
    TScriptReader(QString& text, int32_t position, int32_t end) : Text(text), Position(position), End(end) {}

    void Next()
    {
        Code = kwNone;
        ReadScriptToken(Text, Position, End, Token, Code, Type, &Start);
    }
    // An empty text that is no literal: the end of the text.
    bool AtEnd() const { return Token.isEmpty() && Type != ttStr; }
    bool Is(TTokenType type, QLatin1String text) const { return Type == type && Token == text; }
    // The value of the literal just read (a string, a number, true or false) in Value;
    // false, Value unchanged, when the token is no literal.
    bool ReadLiteral(TScriptValue& Value) const
    {
        if (Type == ttStr)
            Value = TScriptValue(Token);
        else if (Type == ttNum && !Token.isEmpty())
            Value = NumberLiteral(Token);
        else if (Type == ttBoolValue)
            Value = TScriptValue(Token == QLatin1String("true"));
        else
            return false;
        return true;
    }

    QString& Text;
    int32_t Position;
    int32_t End;
    QString Token;
    TTokenType Type = ttNum;
    int32_t Code = kwNone;
    int32_t Start = 0;
};

} // namespace framework
