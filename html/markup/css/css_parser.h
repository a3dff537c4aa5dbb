#pragma once

#include "html/markup/css/css_section.h"
#include "html/markup/css/css_tokenizer.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// An "@import": the token after the keyword (usually a URL or a string) and the
// identifier, string and function tokens that follow it up to ";".
struct TCSSImport
{
    TCSSToken URI;
    TCSSTokens Media;
};
using TCSSImports = std::vector<TCSSImport>;

// Turns CSS text into sections (rules), one per NextSection call. Malformed text is
// passed over; only a token of unknown kind raises ECSSParserError.
class TCSSParser
{
public:
    TCSSParser(const QString& s, bool ConvertNumbers);
    ~TCSSParser();
    TCSSParser(const TCSSParser&) = delete;
    TCSSParser& operator=(const TCSSParser&) = delete;

    // Reads the next section into Section (a section the caller did not take is freed).
    // False when there is nothing more.
    bool NextSection();

    std::unique_ptr<TCSSTokenizer> Tokenizer; // absent for empty text
    TCSSTokens L;                             // tokens of the selector or declaration being read
    int32_t CurrentAt = 0;                    // index into AtSelectors of the open at-rule group
    TCSSMedias CurrentMedias;                 // media of the open "@media" group
    TCSSMediaQuery CurrentMediaQuery;         // its conditions
    bool fConvertNumbers;
    std::unique_ptr<TCSSSection> Section;     // the caller takes it with std::move
    QStringList AtSelectors;                  // at-rule preludes; "default" at index 0
    TCSSImports Imports;
    QString Charset;

private:
    bool fSelectorInvalid = false; // a selector of the section being read cannot be read
    TCSSValues fValues;            // the declarations of the section being read
    std::vector<QStringView> fClassNames; // the class names of the compound being read

    const TCSSToken& T() const { return Tokenizer->Token; }
    // The current token for keeping: its text is moved out, since the tokenizer
    // replaces it with the next token anyway.
    TCSSToken Take() { return std::move(Tokenizer->Token); }
    bool Next() { return Tokenizer->NextToken(); }
    bool AtEnd() const { return Tokenizer->Empty; }

    void ReadSelector();
    void BuildSelector();
    void ReadDeclaration();
    void ReadAtRule();
    void ReadImport();
    void SkipBlock();
    void SkipDeclaration();
};
