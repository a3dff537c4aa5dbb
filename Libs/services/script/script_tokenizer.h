#pragma once

#include "Libs/services/script/script_token.h"

#include <QString>
#include <cstdint>

namespace framework {

// One step of the script tokenizer: skips line breaks and spaces (a tab is no blank) and
// comments ("//" to the end of the line, "{" to "}"), then reads the token at Position
// into Token and moves Position past it. Words, numbers and operators come lower-cased;
// a literal ("'it''s'", "#65") comes decoded. At the end of the text Token is empty and
// TokenType ttNum. KeywordCode is set for keywords and left alone otherwise, so the
// caller starts it at -1.
//
// The word "end." is read as "end" and its "." is replaced by ";" in Text itself, so that
// the next step reads a ";".
//
// Errors: EParserError "Unterminated string" and "Invalid symbol '<c>' (<code>)";
// "Char index out of range (#0..#255)" and a "#" without digits raise plain exceptions.
// Position is then left at the start of the token that failed.
//
// TokenStart, when given, receives where the token begins (End when there is none).
void ReadScriptToken(QString& Text, int32_t& Position, int32_t End, QString& Token,
                     int32_t& KeywordCode, TTokenType& TokenType, int32_t* TokenStart = nullptr);

} // namespace framework
