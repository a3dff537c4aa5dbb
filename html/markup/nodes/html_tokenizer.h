#pragma once

#include "html/markup/strings/string_parser.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// The kinds of markup token and of parsed item; nodes keep one of these as their TagType.
enum THTMLTokenType : uint8_t {
    htUnknown,
    htSpace,
    htIdent,
    htTagStart,
    htTagEnd,
    htTagClose,
    htEq,
    htString,
    htScript,
    htStyle,
    htComment,
    htCData,
    htCustom
};

// One token. Name is a view of the token's text: a slice of the source, or of the
// tokenizer's decoding buffer when character references were decoded. It stays valid
// until the next call of NextToken; call toString() on it to keep the text.
struct THTMLToken
{
    THTMLTokenType CType = htUnknown;
    QStringView Name;
    int32_t StartPos = 0; // 1-based position of the token's first character
    int32_t EndPos = 0;   // 1-based position of its last consumed character
};

// Cuts markup into tokens: tag punctuation, identifiers, quoted strings, text with its
// character references decoded, comments, CDATA sections, declarations, processing
// instructions and the raw bodies of script and style elements. It reads the text in
// place and never moves past its end.
class THTMLTokenizer
{
public:
    explicit THTMLTokenizer(const QString& s);

    // Reads the next token into Token; false (and Empty set) at the end of the text.
    bool NextToken();

    TStringParser SP;
    QStringView CurrentTag; // name of the tag being read; tells script and style bodies
    bool InTag = false;     // between "<" and ">"
    THTMLToken Token;
    bool Empty = false;     // the end of the text was reached
    bool XMLMode = false;   // no raw script or style bodies

private:
    const char16_t* ReadText(const char16_t* p, bool stopAtSpace, bool literalFirst = false);
    const char16_t* ReadQuoted(const char16_t* p);
    const char16_t* AppendReference(const char16_t* p);
    const char16_t* ReadIdent(const char16_t* p, THTMLTokenType previous);
    const char16_t* ReadDelimited(const char16_t* p, int32_t skip, QStringView terminator,
                                  THTMLTokenType type);
    const char16_t* ReadRawBody(const char16_t* p, QStringView endTag);
    const char16_t* SetToken(THTMLTokenType type, const char16_t* from, const char16_t* to,
                             const char16_t* next);

    // Decoded text of the current token when it held character references; reused.
    QString fBuffer;
};
