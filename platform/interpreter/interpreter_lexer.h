#pragma once

#include <QString>
#include <cstdint>

enum TTokenKind : uint8_t {
    tkEnd,
    tkIdentifier, // Text holds the name as written
    tkIntegerLit, // IntValue
    tkRealLit,    // RealValue
    tkTextLit,    // Text
    tkSymbol,     // Text holds the symbol: := = <> < > <= >= + - * / ( ) , ; : .
    // Reserved words, Text lower-cased.
    tkKeyword,
};

struct TToken
{
    TTokenKind Kind = tkEnd;
    QString Text;
    int64_t IntValue = 0;
    double RealValue = 0;
    int32_t Line = 1;
    int32_t Column = 1;
};

// Splits a program text into tokens. Names and reserved words ignore ASCII case;
// comments are { ... }, (* ... *) and // to the end of the line. Texts are quoted with
// ' (a doubled quote stands for one) and may be joined with character codes #nn or #$hh
// without a separator. Errors raise EInterpreterError with the place.
class TInterpreterLexer
{
public:
    explicit TInterpreterLexer(const QString& Source);
    TToken Next();

private:
    QChar Peek(qsizetype Ahead = 0) const;
    void Advance();
    void SkipBlanksAndComments();
    [[noreturn]] void Fail(const QString& Problem, int32_t Line, int32_t Column) const;
    TToken ReadNumber();
    TToken ReadText();

    const QString& fSource;
    qsizetype fPos = 0;
    int32_t fLine = 1;
    int32_t fColumn = 1;
};

// Whether Name (lower-cased) is a reserved word.
bool IsInterpreterKeyword(const QString& Name);
