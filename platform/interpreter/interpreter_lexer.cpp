/*
 * Turns program text into tokens, one for each call of Next. Next skips blanks and comments, notes
 * the place, and chooses by the first character between a name, a number, a text and a symbol.
 * Everything works on one cursor of position, line and column, which only Advance moves, so places
 * stay in step with the text. At the end of the text Next returns a token without text and with
 * its default kind. Errors are thrown with the place where the faulty piece began.
 */
#include "platform/interpreter/interpreter_lexer.h"

#include "platform/interpreter/interpreter_class.h"
#include "platform/interpreter/interpreter_error.h"

#include <QSet>
#include <cmath>

namespace {

bool IsLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The -1 for other characters doubles as the test for the end of a number; the null character Peek
// gives past the end also yields it.
int HexDigit(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

// Name must be lower-cased already, as the lookup is exact.
bool IsInterpreterKeyword(const QString& Name)
{
    static const QSet<QString> words{
        u"and"_qs,   u"begin"_qs, u"const"_qs,  u"div"_qs,  u"do"_qs,       u"downto"_qs, u"else"_qs,
        u"end"_qs,   u"exit"_qs,  u"false"_qs,  u"for"_qs,  u"function"_qs, u"if"_qs,     u"mod"_qs,
        u"nil"_qs,   u"not"_qs,   u"or"_qs,     u"procedure"_qs, u"program"_qs, u"repeat"_qs, u"then"_qs,
        u"to"_qs,    u"true"_qs,  u"until"_qs,  u"var"_qs,  u"while"_qs,    u"xor"_qs};
    return words.contains(Name);
}

TInterpreterLexer::TInterpreterLexer(const QString& Source)
    : fSource(Source)
{
}

QChar TInterpreterLexer::Peek(qsizetype Ahead) const
{
    // Past the end a null character comes back, which matches none of the characters looked for,
    // so callers can look ahead without checking the length.
    const qsizetype at = fPos + Ahead;
    return at < fSource.size() ? fSource[at] : QChar();
}

void TInterpreterLexer::Advance()
{
    // There must be a character left. The line break itself belongs to the line it ends; the
    // character after it is column 1 of the next.
    if (fSource[fPos] == u'\n') {
        ++fLine;
        fColumn = 1;
    } else {
        ++fColumn;
    }
    ++fPos;
}

void TInterpreterLexer::Fail(const QString& Problem, int32_t Line, int32_t Column) const
{
    throw EInterpreterError(Problem, Line, Column);
}

void TInterpreterLexer::SkipBlanksAndComments()
{
    while (fPos < fSource.size()) {
        const QChar c = fSource[fPos];
        if (c.unicode() <= u' ') {
            Advance();
        } else if (c == u'/' && Peek(1) == u'/') {
            while (fPos < fSource.size() && fSource[fPos] != u'\n')
                Advance();
        } else if (c == u'{' || (c == u'(' && Peek(1) == u'*')) {
            // The opening place is kept because an unterminated comment is noticed only at the end
            // of the text.
            const int32_t line = fLine;
            const int32_t column = fColumn;
            const bool brace = c == u'{';
            // Both characters of '(*' are passed before the search begins, so the star in '(*)'
            // does not also close the comment. Each style ends only at its own mark, and comments
            // do not nest: '{ (* }' is complete.
            Advance();
            if (!brace)
                Advance();
            for (;;) {
                if (fPos >= fSource.size())
                    Fail(QStringLiteral("Unterminated comment"), line, column);
                if (brace && fSource[fPos] == u'}') {
                    Advance();
                    break;
                }
                if (!brace && fSource[fPos] == u'*' && Peek(1) == u')') {
                    Advance();
                    Advance();
                    break;
                }
                Advance();
            }
        } else {
            return;
        }
    }
}

TToken TInterpreterLexer::Next()
{
    SkipBlanksAndComments();
    TToken t;
    // Taken after the blanks, so the place is that of the token's first character.
    t.Line = fLine;
    t.Column = fColumn;
    if (fPos >= fSource.size())
        return t;
    const QChar c = fSource[fPos];
    if (IsLetter(c)) {
        const qsizetype start = fPos;
        while (fPos < fSource.size() && (IsLetter(fSource[fPos]) || IsDigit(fSource[fPos])))
            Advance();
        t.Text = fSource.mid(start, fPos - start);
        const QString key = InterpreterNameKey(t.Text);
        // Keywords are stored lower-cased, so they can be compared directly; an identifier keeps
        // its spelling for messages.
        if (IsInterpreterKeyword(key)) {
            t.Kind = tkKeyword;
            t.Text = key;
        } else {
            t.Kind = tkIdentifier;
        }
        return t;
    }
    if (IsDigit(c) || c == u'$') {
        TToken n = ReadNumber();
        n.Line = t.Line;
        n.Column = t.Column;
        return n;
    }
    if (c == u'\'' || c == u'#') {
        TToken s = ReadText();
        s.Line = t.Line;
        s.Column = t.Column;
        return s;
    }
    // Tried before the single characters, or ':=' would come out as ':' and '='.
    static const QString twoChar[] = {u":="_qs, u"<>"_qs, u"<="_qs, u">="_qs};
    for (const QString& s : twoChar)
        if (c == s[0] && Peek(1) == s[1]) {
            Advance();
            Advance();
            t.Kind = tkSymbol;
            t.Text = s;
            return t;
        }
    if (QStringView(u"=<>+-*/(),;:.").contains(c)) {
        Advance();
        t.Kind = tkSymbol;
        t.Text = QString(c);
        return t;
    }
    Fail(QStringLiteral("Unexpected character '%1'").arg(c), t.Line, t.Column);
}

TToken TInterpreterLexer::ReadNumber()
{
    TToken t;
    const int32_t line = fLine;
    const int32_t column = fColumn;
    if (fSource[fPos] == u'$') {
        Advance();
        uint64_t value = 0;
        int digits = 0;
        while (fPos < fSource.size() && HexDigit(fSource[fPos]) >= 0) {
            // Sixteen digits fill all 64 bits, so $FFFFFFFFFFFFFFFF becomes -1. Leading zeros
            // count towards the sixteen.
            if (++digits > 16)
                Fail(QStringLiteral("Number too large"), line, column);
            value = value * 16 + uint64_t(HexDigit(fSource[fPos]));
            Advance();
        }
        if (digits == 0)
            Fail(QStringLiteral("Hexadecimal digit expected"), line, column);
        t.Kind = tkIntegerLit;
        t.IntValue = int64_t(value);
        return t;
    }
    const qsizetype start = fPos;
    while (fPos < fSource.size() && IsDigit(fSource[fPos]))
        Advance();
    bool real = false;
    // "1..2" is not a real; "1." before a name is a member access, which numbers have not.
    if (Peek() == u'.' && IsDigit(Peek(1))) {
        real = true;
        Advance();
        while (fPos < fSource.size() && IsDigit(fSource[fPos]))
            Advance();
    }
    // An exponent is taken only when a digit follows, after a sign or directly. In '2e+x' the
    // number is therefore 2, and 'e' starts a name.
    if ((Peek() == u'e' || Peek() == u'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == u'+' || Peek(1) == u'-') && IsDigit(Peek(2))))) {
        real = true;
        Advance();
        // Passes the sign or the first digit of the exponent, whichever follows the e; in '1e5'
        // nothing is then left for the loop.
        Advance();
        while (fPos < fSource.size() && IsDigit(fSource[fPos]))
            Advance();
    }
    const QString text = fSource.mid(start, fPos - start);
    bool ok = false;
    if (real) {
        t.Kind = tkRealLit;
        t.RealValue = text.toDouble(&ok);
        if (!ok || !std::isfinite(t.RealValue))
            Fail(QStringLiteral("Invalid number '%1'").arg(text.left(40)), line, column);
    } else {
        t.Kind = tkIntegerLit;
        // Fails above 9223372036854775807. A minus sign is a symbol of its own and never part of
        // the number.
        t.IntValue = text.toLongLong(&ok);
        if (!ok)
            Fail(QStringLiteral("Number too large"), line, column);
    }
    return t;
}

// Quoted parts and character codes that touch are joined into one token: 'a'#13'b' is a text of
// three characters. The first character that starts neither part ends it.
TToken TInterpreterLexer::ReadText()
{
    TToken t;
    t.Kind = tkTextLit;
    for (;;) {
        if (Peek() == u'\'') {
            const int32_t line = fLine;
            const int32_t column = fColumn;
            Advance();
            for (;;) {
                if (fPos >= fSource.size() || fSource[fPos] == u'\n')
                    Fail(QStringLiteral("Unterminated text"), line, column);
                // A quote followed by another stands for one quote: the first is passed over and
                // the second added, so 'it''s' gives it's. A single one ends the part.
                if (fSource[fPos] == u'\'') {
                    if (Peek(1) != u'\'')
                        break;
                    Advance();
                }
                t.Text += fSource[fPos];
                Advance();
            }
            Advance();
        } else if (Peek() == u'#') {
            const int32_t line = fLine;
            const int32_t column = fColumn;
            Advance();
            uint32_t code = 0;
            int digits = 0;
            if (Peek() == u'$') {
                Advance();
                while (HexDigit(Peek()) >= 0) {
                    code = code * 16 + uint32_t(HexDigit(Peek()));
                    Advance();
                    // Stopping after a fifth digit, or a sixth in decimal, keeps code far below 32
                    // bits, so it cannot wrap round to a small value before the range check.
                    if (++digits > 4)
                        break;
                }
            } else {
                while (IsDigit(Peek())) {
                    code = code * 10 + uint32_t(Peek().unicode() - u'0');
                    Advance();
                    if (++digits > 5)
                        break;
                }
            }
            if (digits == 0 || code > 0xFFFF)
                Fail(QStringLiteral("Invalid character code"), line, column);
            // The code becomes one UTF-16 unit; #65 and #$41 both give 'A'.
            t.Text += QChar(char16_t(code));
        } else {
            return t;
        }
    }
}
