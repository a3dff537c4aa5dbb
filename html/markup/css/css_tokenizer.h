#pragma once

#include "html/markup/strings/string_parser.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

enum TCSSTokenType : uint8_t {
    ctUnknown,
    ctIdent,
    ctAtKeyword,
    ctString,
    ctBlockStart,
    ctBlockEnd,
    ctHash,
    ctNumber,
    ctPercentage,
    ctDimension,
    ctURI,
    ctCDO,
    ctCDC,
    ctComment,
    ctFunction,
    ctColon,
    ctSemicolon,
    ctComma,
    ctOpenPar,
    ctClosePar,
    ctDelimiter,
    ctOpenBr,
    ctCloseBr,
    ctSpace
};

// The unit of a number token, and of every length in the engine.
enum TMeasureUnit : uint8_t {
    muPX,
    muPercent,
    muIN,
    muMM,
    muPt,
    muCM,
    muEM,
    muEX,
    muPC,
    muMS,
    muS,
    muREM,
    muVW,
    muVH
};

// One token, copied by value into lists and declarations.
struct TCSSToken
{
    TCSSTokenType CType = ctUnknown;
    TMeasureUnit MUnit = muPX;
    int32_t StartPos = 0; // 1-based position of the first character in the source
    int32_t EndPos = 0;   // 1-based position of the last character
    // The value of a number token (when numbers are converted), or the cached ARGB
    // colour of a hash or identifier token (0 = not known yet). One cell serves both.
    union {
        float AsFloat;
        uint32_t Color = 0;
    };
    // The token's text: the identifier, the number with its unit, the string or URL
    // without quotes, the hash or at-keyword name, the comment's content, the character.
    QString Name;
};

using PCSSToken = TCSSToken*;
using TCSSTokens = std::vector<TCSSToken>;
using PCSSTokens = TCSSTokens*;

// A single forward pass over CSS text. Each NextToken overwrites Token; fields a token
// kind does not set keep the values of the previous token.
class TCSSTokenizer
{
public:
    TCSSTokenizer(const QString& s, bool ConvertNumbers);
    virtual ~TCSSTokenizer() = default;
    TCSSTokenizer(const TCSSTokenizer&) = delete;
    TCSSTokenizer& operator=(const TCSSTokenizer&) = delete;

    // Reads the next token into Token. False at the end of the text (Empty is then set
    // and Token left as it was) and after a run of blanks that reaches the end.
    virtual bool NextToken();

    TStringParser SP;
    bool fConvertNumbers;
    TCSSToken Token;
    bool Empty = false;

private:
    const char16_t* ReadIdent(const char16_t* p);
    const char16_t* ReadDelimiter(const char16_t* p);
    const char16_t* ScanName(const char16_t* p) const;
    const char16_t* ReadString(const char16_t* p);
    const char16_t* ReadNumber(const char16_t* p);
    const char16_t* ReadComment(const char16_t* p);
    void SetName(const char16_t* from, const char16_t* to);
    void SetCursor(const char16_t* p) { SP.Skip(static_cast<int32_t>(p - SP.PTail())); }
    int32_t PosOf(const char16_t* p) const { return static_cast<int32_t>(p - fBegin) + 1; }

    const char16_t* fBegin = nullptr;
    const char16_t* fEnd = nullptr;
    // Recently made short names. Style sheets repeat the same words (properties,
    // keywords, lengths) many times; a repeated word shares one string.
    static constexpr int kNameCacheSize = 256;
    std::array<QString, kNameCacheSize> fNameCache;
};
