#pragma once

#include <QString>
#include <cstdint>
#include <memory>

template <class T>
class THtPropertyTable;

class TXMLNode;

namespace framework {

class TParserFunc;

// Kinds of script tokens. The order is part of the compiled form's contract.
enum TTokenType : uint8_t {
    ttProc,       // "procedure" or "function"; the token then holds the declared name
    ttReserved,   // a keyword
    ttDelimiter,  // ";"
    ttParamdiv,   // ","
    ttAssign,     // ":=" while reading; afterwards the target of an assignment
    ttOperation,  // arithmetic operators, and the words div mod shl shr & xor is
    ttBool,       // comparison operators
    ttBoolOp,     // "and", "or", "not"
    ttVar,        // an identifier
    ttStr,        // a string or character literal
    ttNum,        // a number, and a lone "."
    ttBracket,    // "(" and "["
    ttCloseBr,    // ")" and "]"
    ttFunc,       // an identifier directly followed by "(" or "["
    ttBoolValue,  // "true", "false"
    ttVarType,    // a type name
    ttTypePref,   // ":"
    ttMethod      // kept for the compiled form's numbering; the tokenizer never makes one
};

// A range of token indexes, both ends included; first = -1 means none.
struct TTokenRange
{
    int32_t first = -1;
    int32_t last = -1;

    bool operator==(const TTokenRange& other) const = default;
};

// Keyword codes that the interpreter acts on; every other keyword has -1.
enum TKeywordCode : int32_t {
    kwNone = -1,
    kwIf = 0,
    kwWhile = 1,
    kwFor = 2,
    kwCase = 3,
    kwEnd = 4,
    kwContinue = 5,
    kwBreak = 6,
    kwTry = 7,
    kwExit = 8,
    kwRaise = 9
};

// One token of a compiled script. There is no syntax tree: the ranges below tie each
// token to its expression, its statements and its arguments, and the interpreter walks
// them. What each range means depends on the token:
//
//   token                         Expression              Statement              Statement2
//   first token of an expression  -                       -                      the run
//   assignment target             (-1, call token when    -                      the value run
//                                 the value is one call);
//                                 first = the indexed
//                                 object for a "]" target
//   call (ttFunc)                 first argument          (argument count,       its run
//                                                         separator after it)
//   "," or closer in a call       next argument           last = next separator  -
//   "(" and "["                   (bracket, its closer)   -                      -
//   "if"                          condition               then-part              else-part (first -1
//                                                                                when there is none)
//   "while"                       condition               -                      body
//   "for"                         (target, first limit    -                      body
//                                 token)
//   "case"                        selector                first = first link     last = its "end"
//   ":" or "else" link of a case  label tokens            first = next link      branch statement
//                                                         or the "end"
//   "try"                         -                       protected part         handler
//   procedure                     -                       body                   last = end of the
//                                                                                declaration
struct TToken
{
    TTokenType TokenType = ttNum;
    // The token text, trimmed and lower-cased; a literal's decoded text as written.
    QString Name;
    // Offset of the token in the script: the scan position after it minus Name's length.
    int32_t Source = 0;
    // A variable slot, a host variable (10000 + its index), a parameter's frame slot (with
    // IsParam), a keyword code, or for a call of a procedure declared earlier in the
    // script the TokenIndex of its declaration; -1 otherwise.
    int32_t VarIndex = -1;
    // A call's bound function: the script's own procedures and registered routines first,
    // then the standard list; null when the name is resolved at run time.
    TParserFunc* ProcAddr = nullptr;
    // Set on identifiers, assignment targets and calls inside a procedure body that name
    // one of its parameters or "result": VarIndex is then the slot in the call's frame.
    bool IsParam = false;
    // "obj.member": VarIndex refers to the object variable, the part before the first ".".
    bool isObject = false;
    TTokenRange Expression;
    TTokenRange Statement;
    TTokenRange Statement2;

    // Its declared fields as one XML element named Tag.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TToken>& PropertyTable();
};

// Host variables are numbered from here on in VarIndex.
constexpr int32_t HostVarBase = 10000;

} // namespace framework
