#pragma once

// The parsed form of a program, shared by the parser and the evaluator: expression and
// statement nodes that evaluate themselves over a run's state. Names are resolved while
// parsing, so a run reads variables by slot and calls routines directly.

#include "platform/interpreter/interpreter_class.h"
#include "platform/interpreter/interpreter_value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TJvInterpreterProgram;

// What one run keeps: the global variables, the frame of the routine being run, and the
// counters its limits are held to.
struct TRunState
{
    const TJvInterpreterProgram& Program;
    std::vector<TInterpreterValue> Globals;
    TInterpreterValue* Locals = nullptr;
    int64_t Steps = 0;
    int64_t TextWork = 0; // characters of the texts additions have built
    int32_t Depth = 0;
    uintptr_t StackBase = 0;
    bool Exiting = false; // an exit leaves the routine being run
};

struct TNode
{
    int32_t Line = 0;
    int32_t Column = 0;
    virtual ~TNode() = default;
    [[noreturn]] void Fail(const QString& Problem) const;
};

struct TExpr : TNode
{
    int32_t Depth = 1; // of the tree below, held by the parser to a limit
    virtual TInterpreterValue Eval(TRunState& S) const = 0;
};
using PExpr = std::unique_ptr<TExpr>;
using TExprList = std::vector<PExpr>;

struct TStmt : TNode
{
    virtual void Exec(TRunState& S) const = 0;
};
using PStmt = std::unique_ptr<TStmt>;

// --- Expressions ---

struct TLiteral : TExpr
{
    TInterpreterValue Value;
    TInterpreterValue Eval(TRunState&) const override { return Value; }
};

struct TGlobalRef : TExpr
{
    int32_t Slot = 0;
    TInterpreterValue Eval(TRunState& S) const override { return S.Globals[size_t(Slot)]; }
};

struct TLocalRef : TExpr
{
    int32_t Slot = 0;
    TInterpreterValue Eval(TRunState& S) const override { return S.Locals[Slot]; }
};

// An identifier the program does not declare: the host's OnGetValue answers it.
struct THookRef : TExpr
{
    QString Name;
    TInterpreterValue Eval(TRunState& S) const override;
};

enum TOperator : uint8_t {
    opAdd, opSub, opMul, opDivide, opDiv, opMod, opAnd, opOr, opXor,
    opEq, opNe, opLt, opGt, opLe, opGe, opNot, opNeg
};

struct TUnary : TExpr
{
    TOperator Op = opNeg;
    PExpr Operand;
    TInterpreterValue Eval(TRunState& S) const override;
};

struct TBinary : TExpr
{
    TOperator Op = opAdd;
    PExpr Left, Right;
    TInterpreterValue Eval(TRunState& S) const override;
    // The operator on two values already evaluated; a failure gets this node's place.
    TInterpreterValue Apply(TRunState& S, const TInterpreterValue& L, const TInterpreterValue& R) const;
};

struct TRoutine
{
    QString Name;
    bool IsFunction = false;
    int32_t FirstParam = 0; // slot of the first parameter (1 in functions: 0 is Result)
    int32_t ParamCount = 0;
    int32_t LocalCount = 0; // Result, parameters and local variables
    std::vector<PStmt> Body;
};

struct TRoutineCall : TExpr
{
    const TRoutine* Routine = nullptr;
    TExprList Args;
    TInterpreterValue Eval(TRunState& S) const override;
};

using TBuiltin = TInterpreterValue (*)(TRunState& S, const TInterpreterArgs& Args);

struct TBuiltinCall : TExpr
{
    TBuiltin Function = nullptr;
    TExprList Args;
    TInterpreterValue Eval(TRunState& S) const override;
};

// A member of an object: a method call (with or without parentheses) or a property read.
struct TMember : TExpr
{
    PExpr Object;
    QString Name;
    QString Key; // the name as classes file it
    TExprList Args;
    bool Parentheses = false;
    TInterpreterValue Eval(TRunState& S) const override;
};

// --- Statements ---

// The variable a statement writes: a global or a local slot.
struct TVarTarget
{
    bool Local = false;
    int32_t Slot = 0;
    TInterpreterValue& In(TRunState& S) const { return Local ? S.Locals[Slot] : S.Globals[size_t(Slot)]; }
};

// An assignment. When the value is the variable itself with texts added to it
// ("S := S + A + B"), a text variable is appended to in place: built in a loop, it is not
// copied at every turn, so the work grows with the text and not with its square.
struct TAssign : TStmt
{
    TVarTarget Target;
    PExpr Value;
    // The additions of such a value, innermost first; empty for any other value.
    std::vector<const TBinary*> Appends;
    // Fills Appends once Target and Value are set.
    void FindAppends();
    void Exec(TRunState& S) const override;

private:
    void AppendInPlace(TRunState& S) const;
};

struct TCallStmt : TStmt
{
    PExpr Call;
    void Exec(TRunState& S) const override;
};

struct TBlock : TStmt
{
    std::vector<PStmt> Body;
    void Exec(TRunState& S) const override;
};

struct TIf : TStmt
{
    PExpr Condition;
    PStmt Then, Else;
    void Exec(TRunState& S) const override;
};

struct TWhile : TStmt
{
    PExpr Condition;
    PStmt Body;
    void Exec(TRunState& S) const override;
};

struct TRepeat : TStmt
{
    std::vector<PStmt> Body;
    PExpr Condition;
    void Exec(TRunState& S) const override;
};

struct TFor : TStmt
{
    TVarTarget Counter;
    PExpr From, To;
    bool Down = false;
    PStmt Body;
    void Exec(TRunState& S) const override;
};

struct TExit : TStmt
{
    void Exec(TRunState& S) const override;
};

// Inc and Dec: the variable changed by the amount (1 without one).
struct TIncDec : TStmt
{
    TVarTarget Target;
    PExpr Amount;
    bool Decrement = false;
    void Exec(TRunState& S) const override;
};

struct TParsedProgram
{
    std::vector<std::unique_ptr<TRoutine>> Routines;
    std::vector<PStmt> Main;
    int32_t GlobalCount = 0;
};

// Counts a statement or a loop turn against the run's budget.
void CountStep(TRunState& S, const TNode& Where);

// The standard routine of that name (lower-cased) with the counts of arguments it
// takes; null when there is none. Inc and Dec are statements of their own.
TBuiltin FindBuiltin(const QString& Key, int32_t& MinArgs, int32_t& MaxArgs);

// Arithmetic and comparison on two values, raising EInterpreterFault on a mismatch;
// the text limit is MaxText.
TInterpreterValue ApplyOperator(TOperator Op, const TInterpreterValue& A, const TInterpreterValue& B,
                                int64_t MaxText);
