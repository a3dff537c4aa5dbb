/*
 * Cuts script text into tokens, one for each call of ReadScriptToken, which skips blanks and
 * comments and then decides by the first character. Punctuation is taken as it stands, while
 * operators, numbers and words are read as runs of a character class from a table of 256 entries;
 * words are then looked up in a hash that gives their kind and keyword code. Only these constant
 * tables outlive a call. The caller keeps the text and the position and passes both back unchanged
 * for the next token.
 */
#include "Libs/services/script/script_tokenizer.h"

#include "Libs/services/script/script_error.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

#include <QHash>
#include <array>

namespace framework {

namespace {

// These are bits because a character may have several: a digit or "." belongs to numbers and also
// to names, but cannot begin a name.
enum CharClass : uint8_t {
    ccNone = 0,
    ccOperator = 1,
    ccComparison = 2,
    ccNumber = 4,
    ccIdentStart = 8,
    ccIdent = 16 // identifier start, digits and "."
};

constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> classes{};
    for (char c : {'*', '+', '-', '/'})
        classes[uint8_t(c)] = ccOperator;
    for (char c : {'<', '=', '>'})
        classes[uint8_t(c)] = ccComparison;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = ccNumber | ccIdent;
    classes[uint8_t('.')] = ccNumber | ccIdent;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = ccIdentStart | ccIdent;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = ccIdentStart | ccIdent;
    // Codes such as 233, "é", may stand in names, while letters above 255, Cyrillic for example,
    // can occur only in literals and comments.
    for (int c = 192; c <= 255; ++c)
        classes[c] = ccIdentStart | ccIdent;
    // "&" is read as a word so that the list in Words can make it an operator, which happens only
    // when it stands alone.
    classes[uint8_t('&')] = ccIdentStart | ccIdent;
    classes[uint8_t('_')] = ccIdentStart | ccIdent;
    return classes;
}

constexpr std::array<uint8_t, 256> Classes = MakeClasses();

// A character above 255 belongs to no class.
inline uint8_t ClassOf(char16_t c)
{
    return c < 256 ? Classes[c] : uint8_t(ccNone);
}

struct WordKind
{
    TTokenType Type;
    int32_t Code;
};

// The word lists in the order they are tried: operator words, keywords, the procedure
// words, the Boolean values, type names. A word in none of them is a call when "(" or
// "[" follows it directly, else "and", "or", "not" or an identifier.
const QHash<QString, WordKind>& Words()
{
    // Built once, at the first call. No word stands in two lists; if one did, insert would let the
    // later list win.
    static const QHash<QString, WordKind> words = [] {
        QHash<QString, WordKind> w;
        for (const char* s : {"div", "mod", "shl", "shr", "&", "xor", "is"})
            w.insert(QLatin1String(s), {ttOperation, kwNone});
        const std::pair<const char*, int32_t> keywords[] = {
            {"if", kwIf}, {"then", kwNone}, {"else", kwNone}, {"while", kwWhile}, {"do", kwNone},
            {"for", kwFor}, {"to", kwNone}, {"downto", kwNone}, {"case", kwCase}, {"of", kwNone},
            {"begin", kwNone}, {"end", kwEnd}, {"var", kwNone}, {"external", kwNone},
            {"break", kwBreak}, {"continue", kwContinue}, {"exit", kwExit}, {"try", kwTry},
            {"except", kwNone}, {"finally", kwNone}, {"uses", kwNone}, {"const", kwNone},
            {"unit", kwNone}, {"interface", kwNone}, {"implementation", kwNone},
            {"raise", kwRaise}, {"program", kwNone}, {"in", kwNone}};
        for (const auto& [s, code] : keywords)
            w.insert(QLatin1String(s), {ttReserved, code});
        for (const char* s : {"procedure", "function"})
            w.insert(QLatin1String(s), {ttProc, kwNone});
        for (const char* s : {"true", "false"})
            w.insert(QLatin1String(s), {ttBoolValue, kwNone});
        for (const char* s : {"integer", "cardinal", "string", "word", "char", "pchar", "boolean",
                              "byte", "tdatetime", "double", "extended", "tobject", "txmlnode",
                              "tstringlist", "tdataset", "array"})
            w.insert(QLatin1String(s), {ttVarType, kwNone});
        return w;
    }();
    return words;
}

bool IsBoolOp(const QString& word)
{
    // Kept apart from Words because a "(" right after the word is tested first: "not (a)" begins
    // with an operator, "not(a)" is a call named "not".
    return word == QLatin1String("and") || word == QLatin1String("or") || word == QLatin1String("not");
}

// The run of characters of the given class from Position on, lower-cased.
QString ReadRun(const QString& text, int32_t& position, int32_t end, uint8_t cls)
{
    const int32_t start = position;
    while (position < end && (ClassOf(text[position].unicode()) & cls))
        ++position;
    // A copy is lower-cased, unit by unit, so the script's text is left alone here and the run is
    // as long as its source.
    QString run(text.constData() + start, position - start);
    QChar* data = run.data();
    for (int32_t i = 0; i < run.size(); ++i)
        data[i] = QChar(LowerUnit(data[i].unicode()));
    return run;
}

// Skips line breaks, spaces and comments; false at the end of the text.
bool SkipBlanks(const QString& text, int32_t& position, int32_t end)
{
    // Another round is needed after each comment, as more blanks or comments may follow.
    for (;;) {
        while (position < end) {
            const char16_t c = text[position].unicode();
            // A tab ends the skipping and is then refused by ReadScriptToken as an invalid symbol.
            if (c != 10 && c != 13 && c != 32)
                break;
            ++position;
        }
        if (position >= end)
            return false;
        const char16_t c = text[position].unicode();
        if (c == '/' && position + 1 < end && text[position + 1] == QLatin1Char('/')) {
            // A line comment ends at a carriage return or a line feed, so that files with
            // either line end keep the lines after it.
            position += 2;
            while (position < end && text[position] != QChar(13) && text[position] != QChar(10))
                ++position;
        } else if (c == '{') {
            // The first "}" closes the comment, so comments do not nest; without one the rest of
            // the text is comment.
            const qsizetype close = text.indexOf(QLatin1Char('}'), position + 1);
            position = (close < 0 || close >= end) ? end : int32_t(close) + 1;
        } else {
            return true;
        }
    }
}

// "#65" becomes "A". Each code is a token of its own: "#13#10" gives two.
QString ReadCharCode(const QString& text, int32_t& position, int32_t end)
{
    int32_t p = position + 1;
    const int32_t start = p;
    while (p < end && text[p] >= QLatin1Char('0') && text[p] <= QLatin1Char('9'))
        ++p;
    const int32_t code = StrToInt(text.mid(start, p - start)); // no digits fails here
    if (code < 0 || code > 255)
        throw Exception(QStringLiteral("Char index out of range (#0..#255)"));
    // Set only on success, so a failing code leaves Position at the "#".
    position = p;
    return QString(QChar(char16_t(code)));
}

QString ReadLiteral(const QString& text, int32_t& position, int32_t end)
{
    QString literal;
    int32_t p = position + 1;
    // A doubled quote stands for one quote and reading goes on: "'it''s'" is joined from "it", "'"
    // and "s". Line breaks are taken into the literal like other characters.
    for (;;) {
        const qsizetype quote = text.indexOf(QLatin1Char('\''), p);
        if (quote < 0 || quote >= end)
            throw EParserError(QStringLiteral("Unterminated string"));
        literal.append(text.constData() + p, quote - p);
        p = int32_t(quote) + 1;
        if (p < end && text[p] == QLatin1Char('\'')) {
            literal.append(QLatin1Char('\''));
            ++p;
            continue;
        }
        break;
    }
    position = p;
    return literal;
}

} // namespace

void ReadScriptToken(QString& Text, int32_t& Position, int32_t End, QString& Token,
                     int32_t& KeywordCode, TTokenType& TokenType, int32_t* TokenStart)
{
    // These values are also the answer at the end of the text.
    TokenType = ttNum;
    Token.clear();
    const bool found = SkipBlanks(Text, Position, End);
    if (TokenStart)
        *TokenStart = found ? Position : End;
    if (!found)
        return;

    const char16_t c = Text[Position].unicode();
    switch (c) {
    case '#':
        Token = ReadCharCode(Text, Position, End);
        TokenType = ttStr;
        return;
    case '\'':
        Token = ReadLiteral(Text, Position, End);
        TokenType = ttStr;
        return;
    case '(':
    case '[':
        TokenType = ttBracket;
        break;
    case ')':
    case ']':
        TokenType = ttCloseBr;
        break;
    case ',':
        TokenType = ttParamdiv;
        break;
    case ';':
        TokenType = ttDelimiter;
        break;
    case ':':
        if (Position + 1 < End && Text[Position + 1] == QLatin1Char('=')) {
            Token = QStringLiteral(":=");
            TokenType = ttAssign;
            Position += 2;
            return;
        }
        TokenType = ttTypePref;
        break;
    case '/': // a lone "/"; "//" began a comment above
        TokenType = ttOperation;
        break;
    default: {
        const uint8_t cls = ClassOf(c);
        if (cls & ccOperator) {
            Token = ReadRun(Text, Position, End, ccOperator);
            TokenType = ttOperation;
        } else if (cls & ccComparison) {
            Token = ReadRun(Text, Position, End, ccComparison);
            TokenType = ttBool;
        } else if (cls & ccNumber) {
            // The form is not checked here: "1.2.3" is one token.
            Token = ReadRun(Text, Position, End, ccNumber);
            TokenType = ttNum;
        } else if (cls & ccIdentStart) {
            Token = ReadRun(Text, Position, End, ccIdent);
            // The run takes in the ".", since names may hold dots. Replacing a character instead
            // of inserting one keeps later offsets right: with "end." at 0, Position goes from 4
            // back to 3, where the ";" is read next.
            if (Token == QLatin1String("end.")) {
                Token.chop(1);
                --Position;
                Text[Position] = QLatin1Char(';');
            }
            // Looked up before the bracket is tested, so "if(" stays a keyword and "integer(" a
            // type name.
            const auto kind = Words().constFind(Token);
            if (kind != Words().constEnd()) {
                TokenType = kind->Type;
                if (kind->Type == ttReserved)
                    KeywordCode = kind->Code;
            } else if (Position < End && (Text[Position] == QLatin1Char('(') || Text[Position] == QLatin1Char('['))) {
                // "list[i]" calls the member "default" of list; "obj.items[i]" calls items.
                if (Text[Position] == QLatin1Char('[') && !Token.contains(QLatin1Char('.')))
                    Token += QStringLiteral(".default");
                // The bracket itself stays unread and comes out as the next token. With a blank
                // before it, the word is an ordinary identifier.
                TokenType = ttFunc;
            } else {
                TokenType = IsBoolOp(Token) ? ttBoolOp : ttVar;
            }
        } else {
            throw EParserError(QStringLiteral("Invalid symbol '") + QChar(c) + QStringLiteral("' (")
                               + QString::number(c) + QLatin1Char(')'));
        }
        return;
    }
    }
    // Reached by the single-character tokens; the other branches have moved Position themselves
    // and returned.
    Token = QString(QChar(c));
    ++Position;
}

} // namespace framework
