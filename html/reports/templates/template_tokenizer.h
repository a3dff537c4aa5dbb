#pragma once

#include "html/markup/strings/string_parser.h"
#include "html/markup/xml/object_to_xml.h"

#include <QString>
#include <cstdint>
#include <memory>

enum THtTemplateTokenKind : uint8_t {
    ttkVariable, // "{{...}}"
    ttkVarHTML,  // "{{{...}}}"
    ttkText,     // plain text
    ttkTemplate  // a verbatim block, "<template-name ...>...</template-name>"
};

struct THtTemplateToken
{
    THtTemplateTokenKind Kind = ttkText;
    QString Name;         // a tag's inner text, the text itself, or the whole verbatim block
    int32_t StartPos = 0; // 1-based positions of the token's first and last character
    int32_t EndPos = 0;
    // A tag: whether its name is followed by the closing braces of its kind ("}}", or
    // "}}}" after "{{{"). An unfinished tag still ends where the scan stopped.
    bool Closed = true;
};

// Cuts a template text into tags, text runs and verbatim blocks. Every token consumes at
// least one character and the cursor never passes the end of the text, so any text is
// read to its end in one linear pass.
class THtTemplateTokenizer
{
public:
    explicit THtTemplateTokenizer(const QString& s);
    THtTemplateTokenizer(const THtTemplateTokenizer&) = delete;
    THtTemplateTokenizer& operator=(const THtTemplateTokenizer&) = delete;

    // Fills Token with the next token; at the end of the text sets Empty and answers false.
    bool NextToken();

    // "line L, column C" of the 1-based position Pos of the text, for error messages.
    QString PositionText(int32_t Pos) const;

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtTemplateTokenizer>& PropertyTable();

    std::unique_ptr<TStringParser> SP;
    THtTemplateToken Token;
    bool Empty = false;

private:
    void ReadTag();
    void ReadText();
    void ReadBlock();
    QString TextFrom(const char16_t* start) const;
};
