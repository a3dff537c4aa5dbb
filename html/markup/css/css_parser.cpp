/*
 * Reads style sheet text one rule at a time. Each NextSection call gathers selectors up to "{",
 * then declarations up to "}", and leaves a Section for the caller; at-rules met on the way update
 * Charset, Imports or the current group. CurrentAt, CurrentMedias and CurrentMediaQuery outlive a
 * call, since one group spans many sections. L is a token buffer shared by the selector and
 * declaration readers, and fSelectorInvalid collects errors that drop the whole rule. Most readers
 * leave the token that ended them current, so who steps over a "}" matters.
 */
#include "html/markup/css/css_parser.h"

#include "html/markup/css/colors.h"
#include "html/markup/css/css_errors.h"
#include "platform/runtime/text_compare.h"

namespace {

[[noreturn]] void UnknownToken()
{
    throw ECSSParserError(QStringLiteral("Unknown token type"));
}

inline bool IsDelimiter(const TCSSToken& t, char16_t c)
{
    // The size test guards the access to Name[0].
    return t.CType == ctDelimiter && t.Name.size() == 1 && t.Name[0] == c;
}

} // namespace

// Entry 0 of AtSelectors, "default", stands for rules outside any at-rule group; it matches the 0
// that CurrentAt is reset to when a group closes.
TCSSParser::TCSSParser(const QString& s, bool ConvertNumbers)
    : fConvertNumbers(ConvertNumbers), AtSelectors{QStringLiteral("default")}
{
    // Without text there is no tokenizer, and NextSection returns false at once.
    if (!s.isEmpty())
        Tokenizer = std::make_unique<TCSSTokenizer>(s, ConvertNumbers);
}

TCSSParser::~TCSSParser() = default;

bool TCSSParser::NextSection()
{
    // The previous call left its rule's "}" current, and this Next steps over it. The loop below
    // would otherwise take it for the end of an at-rule group and reset the group's state.
    if (!Tokenizer || !Next())
        return false;
    L.clear();
    Section = std::make_unique<TCSSSection>(true);
    Section->BlockStartPos = T().StartPos;
    fSelectorInvalid = false;

    // Selectors, and at-rules between sections.
    bool block = false;
    bool selectorRead = false; // since the last "}"
    bool afterComma = false;   // a comma that no selector has followed yet
    while (!AtEnd() && !block) {
        switch (T().CType) {
        case ctIdent:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension:
        case ctFunction:
        case ctColon:
        case ctOpenBr:
            ReadSelector();
            selectorRead = true;
            afterComma = false;
            break;
        case ctDelimiter:
            if (IsDelimiter(T(), u'*') || IsDelimiter(T(), u'.')) {
                ReadSelector();
                selectorRead = true;
                afterComma = false;
            } else {
                // A combinator with no compound on its left.
                if (IsDelimiter(T(), u'>') || IsDelimiter(T(), u'+') || IsDelimiter(T(), u'~'))
                    fSelectorInvalid = true;
                Next();
            }
            break;
        case ctAtKeyword:
            ReadAtRule();
            break;
        case ctString:
        case ctURI:
        case ctCDO:
        case ctCDC:
        case ctSemicolon:
        case ctOpenPar:
        case ctClosePar:
        case ctCloseBr:
            // None of these can start a selector, so everything through the next "}" is dropped.
            SkipBlock();
            break;
        case ctBlockEnd: // closes an at-rule group
            CurrentAt = 0;
            CurrentMedias.reset();
            CurrentMediaQuery.reset();
            selectorRead = afterComma = false;
            Next();
            break;
        case ctComma:
            // A comma with no selector before it leaves an empty selector in the list.
            if (!selectorRead || afterComma)
                fSelectorInvalid = true;
            // Together with selectorRead this finds empty list entries: ", a" fails because no
            // selector was read, and "a,,b" because the second comma follows another.
            afterComma = true;
            Next();
            break;
        case ctComment:
        case ctSpace:
            Next();
            break;
        case ctBlockStart:
            // A list ending in a comma, as in "a, {", also has an empty last entry.
            if (afterComma)
                fSelectorInvalid = true;
            block = true;
            break;
        default:
            UnknownToken();
        }
    }
    if (!Section->Selectors.IsEmpty())
        Section->Selectors.EndPos = Section->Selectors.Last()->EndPos;

    // Declarations.
    if (block && T().CType == ctBlockStart) {
        Next();
        fValues.clear();
        bool done = false;
        while (!AtEnd() && !done) {
            switch (T().CType) {
            case ctIdent:
                // Only an identifier can start a declaration. The other tokens either end the
                // block, are passed over singly, or discard text up to the next ";" or "}".
                ReadDeclaration();
                break;
            case ctAtKeyword:
            case ctString:
            case ctBlockStart:
            case ctHash:
            case ctNumber:
            case ctPercentage:
            case ctDimension:
            case ctURI:
            case ctFunction:
            case ctColon:
            case ctComma:
            case ctOpenPar:
            case ctClosePar:
            case ctOpenBr:
            case ctCloseBr:
                SkipDeclaration();
                break;
            case ctCDO:
            case ctComment:
            case ctSemicolon:
            case ctDelimiter:
            case ctSpace:
                Next();
                break;
            case ctBlockEnd: // stays current; the next call passes over it
            case ctCDC:
                done = true;
                break;
            default:
                UnknownToken();
            }
        }
        // The section's list is made once, to its size: a sheet keeps its rules for
        // as long as the document lives.
        Section->Values.assign(std::make_move_iterator(fValues.begin()), std::make_move_iterator(fValues.end()));
        // The elements were moved from; clearing leaves the buffer ready for the next rule.
        fValues.clear();
    }

    // A rule with a selector that cannot be read is dropped as a whole.
    if (fSelectorInvalid) {
        Section->Selectors.Clear();
        Section->Values.clear();
    }
    Section->BlockEndPos = T().EndPos;
    Section->AtIndex = CurrentAt;
    Section->Medias = CurrentMedias;
    Section->MediaQuery = CurrentMediaQuery;
    // No known medium was named, either outside "@media" or in a prelude such as "(min-width:
    // 600px)". The feature tests themselves are held by MediaQuery.
    if (Section->Medias.none())
        Section->Medias.set(cmAll);
    // A last rule that runs into the end of the text is still reported if it has content. While
    // text remains the result is true even for a dropped rule, so callers must expect sections
    // without selectors or values.
    return !AtEnd() || !Section->Selectors.IsEmpty() || !Section->Values.empty();
}

// Skips tokens up to and past the next "}" (the current token counts).
void TCSSParser::SkipBlock()
{
    // Nested "{" are not counted: the first "}" ends the skip.
    while (!AtEnd() && T().CType != ctBlockEnd)
        Next();
    Next();
}

// Skips tokens up to the next ";" or "}", which stays current.
void TCSSParser::SkipDeclaration()
{
    // Steps before testing, so a call made on ";" or on a token that cannot be read still makes
    // progress.
    do
        Next();
    while (!AtEnd() && T().CType != ctSemicolon && T().CType != ctBlockEnd);
}

// One selector of a comma-separated list; leaves "{" or "," current.
void TCSSParser::ReadSelector()
{
    // The section's start moves to its first selector, leaving out comments and at-rules passed on
    // the way.
    if (Section->Selectors.IsEmpty()) {
        Section->BlockStartPos = T().StartPos;
        Section->Selectors.StartPos = T().StartPos;
    }
    L.clear();
    L.push_back(Take());
    for (;;) {
        Next();
        if (AtEnd())
            break;
        TCSSTokenType kind = T().CType;
        if (kind == ctBlockStart || kind == ctComma)
            break;
        // These cannot occur inside a selector. The tokens read so far are discarded and reading
        // resumes after the next "}".
        if (kind == ctBlockEnd || kind == ctURI || kind == ctCDO || kind == ctCDC
            || kind == ctSemicolon) {
            L.clear();
            SkipBlock();
            return;
        }
        if (kind == ctComment || kind == ctUnknown)
            continue;
        // Blanks are kept because BuildSelector ends a compound at one: "a .b" is two compounds,
        // "a.b" is one.
        L.push_back(Take());
    }
    // Trailing blanks would put EndPos past the last real token, and would hide from BuildSelector
    // that a final colon ends the selector, as in ".hint: {".
    while (!L.empty() && L.back().CType == ctSpace)
        L.pop_back();
    if (!L.empty())
        BuildSelector();
    L.clear();
}

// Builds the compounds of the selector in L, left to right, and adds the rightmost
// one (which owns the chain) to the section.
void TCSSParser::BuildSelector()
{
    // For "ul > li.item" the first pass makes a compound with the tag "ul". The second reads ">"
    // as spChild, then the tag "li" and the class "item", and takes the "ul" compound as its
    // Parent; the "li" compound is the one added.
    const size_t n = L.size();
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < n && L[i].CType == ctSpace)
            ++i;
    };
    std::unique_ptr<TCSSSelector> compound;
    // Differs from fSelectorInvalid in reach: this drops just the selector being built, while
    // fSelectorInvalid drops the whole rule with its other selectors.
    bool unsupported = false;
    while (i < n) {
        auto next = std::make_unique<TCSSSelector>();
        // The compound's names, views into L, kept in the compound once it is read.
        QStringView tag;
        // Views stay valid only while L is unchanged, so SetNames has to run before the caller
        // clears L.
        QStringView id;
        fClassNames.clear();
        bool made = false;
        while (!made) {
            skipSpaces();
            if (i >= n)
                break;
            const size_t start = i;
            // The combinator, then the tag.
            if (L[i].CType == ctDelimiter && !IsDelimiter(L[i], u'*') && !IsDelimiter(L[i], u'.')) {
                if (IsDelimiter(L[i], u'>'))
                    next->Position = spChild;
                else if (IsDelimiter(L[i], u'+'))
                    next->Position = spSibling;
                else if (IsDelimiter(L[i], u'~'))
                    next->Position = spAllSiblings;
                else
                    fSelectorInvalid = true; // no combinator
                // A combinator joins two compounds.
                if (!compound)
                    fSelectorInvalid = true;
                ++i;
                skipSpaces();
                if (i >= n)
                    fSelectorInvalid = true;
            }
            if (i < n && IsDelimiter(L[i], u'*')) {
                tag = u"*";
                ++i;
            } else if (i < n) {
                switch (L[i].CType) {
                case ctIdent:
                // At-keywords serve as tags because ReadAtRule sends "@font-face" and "@page"
                // through ReadSelector. Numbers are accepted too, so "50%" reads as a tag.
                case ctAtKeyword:
                case ctString:
                case ctNumber:
                case ctPercentage:
                case ctDimension:
                    tag = L[i].Name;
                    ++i;
                    break;
                default:
                    break;
                }
            }
            // Pseudo-classes (":x", and "::x" for pseudo-elements), id, classes, conditions.
            for (bool more = true; more && i < n;) {
                const TCSSToken& t = L[i];
                if (t.CType == ctColon && i + 1 < n) {
                    // Skips the first of two colons, after which "::before" and ":before" are
                    // handled alike. The bound on i + 2 keeps the access to L[i + 1] below inside
                    // the buffer.
                    if (L[i + 1].CType == ctColon && i + 2 < n)
                        ++i;
                    // A pseudo-class the engine does not support leaves the selector
                    // matching nothing.
                    if (L[i + 1].CType != ctIdent && L[i + 1].CType != ctFunction)
                        fSelectorInvalid = true;
                    else if (!next->AddPseudo(L[i + 1].Name))
                        unsupported = true;
                    i += 2;
                } else if (t.CType == ctColon && i + 1 == n) {
                    // A colon that ends the selector names nothing and is passed over, as
                    // the engine always has: sheets of its own rely on it (".hint:").
                    ++i;
                } else if (t.CType == ctHash) {
                    // When a compound has several ids, the last one is kept.
                    id = t.Name;
                    ++i;
                } else if (IsDelimiter(t, u'.') && i + 1 < n) {
                    if (L[i + 1].CType != ctIdent)
                        fSelectorInvalid = true;
                    fClassNames.push_back(L[i + 1].Name);
                    i += 2;
                } else if (t.CType == ctOpenPar || t.CType == ctOpenBr) {
                    const TCSSTokenType open = t.CType;
                    const TCSSTokenType close = open == ctOpenPar ? ctClosePar : ctCloseBr;
                    QString condition;
                    // Counts nested brackets of the same kind, so inner ones become part of the
                    // condition and the outer closing one ends it without being appended:
                    // "[type=text]" gives "type=text".
                    int depth = 1;
                    for (++i; i < n; ++i) {
                        if (L[i].CType == open)
                            ++depth;
                        else if (L[i].CType == close && --depth == 0)
                            break;
                        condition += L[i].Name;
                    }
                    next->SetCondition(std::move(condition));
                    if (i < n)
                        ++i;
                    else
                        fSelectorInvalid = true; // never closed
                } else {
                    more = false;
                }
            }
            // Nothing was consumed if i did not move. The token is then skipped and the attempt
            // repeated, which also keeps the loop from standing still.
            made = i != start;
            if (!made) {
                ++i; // a token that can neither start nor extend a compound
                fSelectorInvalid = true;
            }
        }
        // Reached when no tokens remain for a further compound.
        if (!made)
            break;
        // A name too long to keep leaves the selector matching nothing.
        if (!next->SetNames(tag, id, fClassNames))
            unsupported = true;
        next->Parent = std::move(compound);
        compound = std::move(next);
    }
    // A selector that can match nothing is left out while the rest of the list stays: if AddPseudo
    // refuses the pseudo-class in "a, b:x", the rule still applies to "a".
    if (!compound || unsupported)
        return;
    compound->StartPos = L.front().StartPos;
    compound->EndPos = L.back().EndPos;
    Section->AddSelector(std::move(compound));
}

// A declaration; the current token is the property.
void TCSSParser::ReadDeclaration()
{
    TCSSToken prop = Take();
    Next();
    while (!AtEnd() && (T().CType == ctSpace || T().CType == ctComment))
        Next();
    // Without a colon this is no declaration. The current token is left for the caller's loop, so
    // in "color red;" the word "red" is tried next as a property.
    if (AtEnd() || T().CType != ctColon)
        return;
    L.clear();
    bool important = false;
    Next();
    while (!AtEnd()) {
        const TCSSTokenType kind = T().CType;
        // The terminator stays current, because the caller's loop must see "}" to end the block.
        if (kind == ctBlockEnd || kind == ctCDO || kind == ctSemicolon)
            break;
        // A token that cannot be part of a value discards the whole declaration, not just the
        // tokens after it.
        if (kind == ctAtKeyword || kind == ctBlockStart || kind == ctCDC) {
            L.clear();
            SkipDeclaration();
            return;
        }
        if (IsDelimiter(T(), u'!')) {
            // "!important"; blanks and comments may follow the "!". Any other token after
            // the "!" is read as usual.
            do
                Next();
            while (!AtEnd() && (T().CType == ctSpace || T().CType == ctComment));
            if (!AtEnd() && T().CType == ctIdent
                && SameText(T().Name, u"important")) {
                important = true;
                Next();
            }
            // No Next here: the token now current has not been examined yet and may be the ";" or
            // "}" that ends the value.
            continue;
        }
        if (kind != ctUnknown && kind != ctComment && kind != ctSpace)
            L.push_back(Take());
        Next();
    }
    // An empty value, as in "color:;", adds nothing.
    if (L.empty())
        return;
    TCSSValue value;
    value.Prop = std::move(prop);
    value.Important = important;
    value.Value.assign(std::make_move_iterator(L.begin()), std::make_move_iterator(L.end()));
    L.clear();
    // Hash tokens in values are converted to colours once, here; those in selectors are ids and
    // are left alone.
    for (TCSSToken& t : value.Value)
        if (t.CType == ctHash)
            t.Color = ParseHexColor(t.Name);
    fValues.push_back(std::move(value));
}

void TCSSParser::ReadAtRule()
{
    // Refers into the current token, so the keyword is compared before anything calls Next; the
    // media flag below keeps the result for the loop.
    const QString& keyword = T().Name;
    if (SameText(keyword, u"@charset")) {
        // The last identifier or string before the ";" becomes Charset.
        while (!AtEnd() && T().CType != ctSemicolon) {
            Next();
            if (!AtEnd() && (T().CType == ctIdent || T().CType == ctString))
                Charset = T().Name;
        }
        Next();
        return;
    }
    if (SameText(keyword, u"@font-face")
        || SameText(keyword, u"@page")) {
        // These are read like ordinary rules, with the keyword as the selector's tag and the block
        // as declarations.
        ReadSelector();
        return;
    }
    if (SameText(keyword, u"@import")) {
        ReadImport();
        return;
    }
    const bool media = SameText(keyword, u"@media");
    // Media named by an earlier group must not carry over into this one.
    if (media)
        CurrentMedias.reset();
    QString prelude;
    TCSSTokens conditions; // the prelude after the keyword
    // The loop starts on the keyword itself, so the prelude includes it, with single spaces
    // between tokens: differently spaced or commented preludes become the same text.
    while (!AtEnd() && T().CType != ctBlockStart && T().CType != ctSemicolon) {
        if (T().CType != ctSpace && T().CType != ctComment) {
            prelude += T().Name;
            prelude += u' ';
            if (media && T().CType != ctAtKeyword)
                conditions.push_back(T());
        }
        TCSSMedia medium;
        // Collects just the names of known media. Operators such as "not" and the feature tests
        // are evaluated by CurrentMediaQuery.
        if (media && TextToEnumValue(QStringLiteral("cm") + T().Name, CSSMediaInfo, medium))
            CurrentMedias.set(medium);
        Next();
    }
    if (media)
        CurrentMediaQuery = std::make_shared<const TCSSMediaQueryList>(conditions);
    if (!AtEnd() && T().CType == ctBlockStart) {
        prelude = prelude.trimmed();
        // Groups with the same prelude share an index: with two "@media print" groups and then
        // "@media screen", the first two get 1 and the third 2.
        CurrentAt = static_cast<int32_t>(AtSelectors.indexOf(prelude));
        if (CurrentAt < 0) {
            AtSelectors.append(prelude);
            CurrentAt = static_cast<int32_t>(AtSelectors.size()) - 1;
        }
    }
    // Steps over the "{" or ";". The rules inside a group are then read as ordinary sections until
    // NextSection meets the group's "}".
    Next();
}

void TCSSParser::ReadImport()
{
    // Passes the keyword and the blanks after it.
    do
        Next();
    while (!AtEnd() && T().CType == ctSpace);
    if (AtEnd())
        return;
    // An import that names nothing is dropped.
    if (T().CType == ctSemicolon) {
        Next();
        return;
    }
    TCSSImport import;
    import.URI = Take();
    for (;;) {
        Next();
        if (AtEnd() || T().CType == ctSemicolon)
            break;
        // Commas, blanks and other tokens between the media are left out of the list.
        if (T().CType == ctIdent || T().CType == ctString || T().CType == ctFunction)
            import.Media.push_back(Take());
    }
    // An import cut off by the end of the text is kept as well.
    Imports.push_back(std::move(import));
    Next();
}
