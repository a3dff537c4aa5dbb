#pragma once

#include "Libs/services/text/fast_list.h"
#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_token.h"
#include "Libs/services/script/script_value.h"
#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TXMLNode;

namespace framework {

struct TScriptReader;
struct TNativeShape;
class TNativeRoutine;

// The framework's script language: a parser holds one script, compiles it into an
// annotated token list and owns everything the compilation made (procedures, constants,
// the parsers of used units) and the objects handed to its scripts.
//
// Compiling turns the text into tokens, binds every name that can be bound before
// running (variables to slots, calls to declared functions, parameters to frame slots)
// and records for each statement, condition, argument and block the token range it
// spans (see TToken), so that running never searches the text again. The first error
// ends the compilation with EParserError, and ErrorPos tells where it is in Script.
class TParser : public TObjectBase
{
public:
    using TCallFuncEvent = std::function<TScriptValue(TParser& Sender, const QString& Name,
                                                      TVariantParams& Params, int32_t ParamCount)>;
    using TCallMethodEvent = std::function<TScriptValue(TParser& Sender, TObjectBase* Instance, const QString& Name,
                                                        TVariantParams& Params, int32_t ParamCount)>;
    using TGetVarEvent = std::function<void(const QString& Name, int32_t Index, TScriptValue* Res)>;
    using TSetVarEvent = std::function<bool(const QString& Name, int32_t Index, const TScriptValue& Value)>;
    using TGetVarIndex = std::function<int32_t(const QString& Name)>; // >= 0: a host variable
    using TParserEvent = std::function<void(TParser& Sender)>;
    using TParserDebugEvent = std::function<void(TParser& Sender, const TToken& Token)>;

    // Create: keeps the script without the blanks and control characters around it.
    explicit TParser(const QString& AScript);
    ~TParser() override;
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Resets the compiled form and builds it anew: the first pass and the passes of
    // ParsetoList, the structure of the blocks, then the parameters of each procedure.
    void Compile();
    // The first pass: tokens, declarations, "uses" and "const" sections, variable slots.
    void ParseScript();
    // The first pass, then variable storage, OnRegisterFunctions, bracket and block
    // matching, expression runs, assignments and calls.
    void ParsetoList();

    // The token at index n; any other n raises "Token index out of range:<n>".
    TToken& Token(int32_t n);
    int32_t TokenCount() const { return int32_t(TokenList.size()); }
    // The zero-based line of ErrorPos, counting CR LF, LF and CR as one line break each;
    // -1 when no error has a position in the script (ErrorPos 0 or below).
    int32_t ErrorLine() const;
    // Raises EParserError with Message, positioned at the token at index: at its start,
    // just past the last token for an index beyond the list, at 0 for a negative index or
    // an empty list. ErrorPos always stays inside the script.
    [[noreturn]] void RaiseAt(int32_t index, const QString& Message);
    // Raises "'<word>' expected" at index unless the token there is word.
    void Expect(int32_t index, const QString& word);

    // Hands an object to the parser, which frees it when it is freed itself (or when a
    // script frees it); a recompilation keeps it. Gives the object's handle, the integer
    // scripts carry it as.
    int32_t CreateObject(std::unique_ptr<TObjectBase> OP, const QString& ClassName = {});

    // Declares a routine of the program under Declaration ("Max(v1, v2: integer):
    // integer"), bound to AObject when one is given; a constructor ("TStringList.Create():
    // TObject") builds objects of the class AClass that the parser then owns. The
    // templates are in script_native.h, which says what a routine receives; a routine
    // whose C++ parameters do not take the declared types raises and is not declared.
    template <class F>
    void RegisterFunc(const QString& Declaration, F Addr);
    template <class F, class T>
    void RegisterFunc(const QString& Declaration, F Addr, T* AObject);
    template <class F>
    void RegisterClass(const QString& AConstructor, F ConstPtr, const QString& AClass);

    // Running (script_run.cpp and its neighbours).

    // Runs the main block.
    void Run();
    // Runs the statements of range; an exception that no statement has positioned yet is
    // positioned at its statement.
    void RunList(TTokenRange range);
    // Runs the procedure Name (Index its place in ProcList, or -1 to look the name up)
    // with Params as its frame, and gives its "result" (the slot at ParamCount). Params
    // may be null: the procedure then runs with a frame of empty parameters.
    TScriptValue RunProc(const QString& Name, int32_t Index, TVariantParams* Params, int32_t ParamCount);
    // The index of the lower-cased name in ProcList, -1 when it is not there.
    int32_t ProcIndex(const QString& Name) const;
    // Sets a variable the script mentions; a name it never mentions is left alone.
    void SetVariable(const QString& vName, const TScriptValue& Value);
    // Evaluates one expression text against the compiled script's variables and
    // procedures, leaving the compiled script as it was.
    TScriptValue CalcExpression(const QString& Exp);
    // Calls a function by name as a script call would, with the host's frame.
    TScriptValue ExtCallFunction(const QString& Name, TVariantParams& VarParams, int32_t ParamCount);

    TScriptValue EvaluateRange(TTokenRange range);
    TScriptValue ApplyOperator(const TScriptValue& left, const QString& op, const TScriptValue& right);
    TScriptValue TokenValue(int32_t index);
    TScriptValue ReadVariable(const TToken& token);
    void AssignVariable(const TToken& token, const TScriptValue& value);
    TScriptValue CallToken(int32_t index);
    // Resolves a name that no declaration binds: the handlers, OnCallFunc, class
    // construction, the used units; "Unknown function" when none knows it.
    TScriptValue CallFunction(const QString& name, TVariantParams& frame, int32_t count);
    // A method or property of an object by name.
    TScriptValue CallMethod(TObjectBase* Obj, const QString& name, TVariantParams& frame, int32_t count);
    // The object a value names: null for 0 and empty values; raises for an integer that
    // names no live object and for a value that is no object. Call is the method the
    // object is wanted for, named by the message about a freed object.
    TObjectBase* ObjectOf(const TScriptValue& value, const QString& Call = {}) const;
    // The integer value scripts carry an object as; 0 for null.
    TScriptValue HandleValue(TObjectBase* Object) const { return TScriptValue(Objects.HandleOf(Object)); }

    QString Script;
    std::vector<TToken> TokenList;
    // Variable names, lower-cased, by slot; slot 0 is "nil".
    TFastList VarNames;
    int32_t VarCount = 0;
    std::vector<TScriptValue> vars;
    // Declared procedures and registered routines by name; owns its TParserFunc objects.
    TFastList ProcList{true, true};
    // The declaration texts as written, in name order.
    TFastList ProcDefinitions{false, true};
    // Constants in the order declared; owns its TVarClass values.
    TFastList ConstList{true, false};
    // The compiled parsers of the used units by unit name; owns them.
    TFastList UsesList{true, true};
    // The objects scripts reach, by handle, with who frees each.
    TScriptObjects Objects;
    // The frame of the script procedure now running; null in the main block.
    TVariantParams* funcparams = nullptr;
    // The index of the statement being run.
    int32_t CurrentToken = 0;
    bool ContinueFlag = false;
    bool BreakFlag = false;
    bool ExitFlag = false;
    // The exception the last script "except" handler caught; null until one did.
    std::shared_ptr<Exception> CurrentException;
    // Scratch frames of member reads and indexed writes.
    TVariantParams GetVarParams = TVariantParams(size_t(MaxParams));
    TVariantParams SetVarParams = TVariantParams(size_t(MaxParams));
    // Free for the host.
    TObjectBase* ConnectionObject = nullptr;
    intptr_t Tag = 0;

    // Its declared fields of plain kinds as one XML element named Tag.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TParser>& PropertyTable();
    // The folder the used units are read from.
    QString UsesDirectory;
    // Leaves the used units unread (they are then missing when called).
    bool SilentMode = false;
    // The main block: what follows the last procedure.
    TTokenRange SelfRange;
    // Where the last positioned error lies in Script; -1 until there is one.
    int32_t ErrorPos = -1;

    TCallFuncEvent OnCallFunc;
    TGetVarEvent OnGetVar;
    TSetVarEvent OnSetVar;
    TCallMethodEvent OnCallMethod;
    TGetVarIndex OnGetVarIndex;
    TParserEvent OnRegisterFunctions;
    TParserDebugEvent DebugEvent;

    // The expression and Boolean stacks, shared by every nested evaluation.
    static constexpr int32_t StackSize = 100;
    struct TExEntry
    {
        TScriptOperator Code = soAdd;
        int32_t OpToken = -1; // the operator's token, for the message; -1 for "+"
        TScriptValue Value;
    };
    struct TBoolEntry
    {
        TScriptOperator Code = soAnd; // soAnd, soOr, or soInvalid for "not"
        bool Value = false;
    };
    TExEntry ExStack[StackSize];
    TBoolEntry BoolStack[StackSize];
    int32_t ExStackCount = 0;
    int32_t BoolStackCount = 0;

private:
    friend class TRunDepth;
    void RunStatement(int32_t a, const TToken& t);
    void RunFor(int32_t a, const TToken& t);
    void RunCase(int32_t a, const TToken& t);
    void RunTry(const TToken& t);
    TScriptValue RunFunc(TParserFunc& func, TVariantParams& frame, int32_t count, const QString& name);
    TScriptValue ApplyCode(const TScriptValue& left, TScriptOperator code, int32_t opToken, const TScriptValue& right);
    [[noreturn]] void OperationError(const QString& op, const TScriptValue& left, const TScriptValue& right);
    void PushEx(TScriptOperator code, int32_t opToken, TScriptValue value);
    void PushBool(TScriptOperator code, bool value);
    TScriptValue FoldStack(int32_t base);
    TScriptValue ApplyMember(int32_t index, const TScriptValue& value);
    int32_t EvaluateArguments(const TToken& call, TVariantParams& frame);
    TScriptValue& FrameSlot(const TToken& token);
    TScriptValue ObjectVariable(const TToken& token);
    TScriptValue MemberOfValue(const TScriptValue& object, const QString& member, TVariantParams& frame,
                               int32_t count);
    bool PublishedMethod(TObjectBase* Obj, const QString& name, TVariantParams& frame, int32_t count,
                         TScriptValue& result);
    void ResetRunState();
    bool TryAppend(int32_t a, const TToken& target);
    void RepositionError(int32_t a);

    [[noreturn]] void RaiseAtOffset(int32_t offset, const QString& Message);
    TParserFunc& DeclareNative(const QString& Declaration, std::unique_ptr<TNativeRoutine> Routine,
                               const TNativeShape& Shape, void* AObject, const QString& AClass);
    void TakeBackDeclaration(const QString& name, int32_t procCount, const QString& header, int32_t definitionCount);
    int32_t VarSlot(const QString& name);
    void AppendToken(TScriptReader& reader);
    void ReadExternal(TScriptReader& reader);
    TParserFunc* ParseDeclaration(TScriptReader& reader, int32_t declIndex, QString& name);
    void ReadParameters(TScriptReader& reader, TParserFunc& func);
    void ParseUses(TScriptReader& reader);
    void LoadUnit(const QString& name, int32_t offset);
    void ParseConst(TScriptReader& reader);

    void MatchBrackets(int32_t from = 0);
    void MarkExpressionRuns(int32_t from = 0);
    void BindAssignmentsAndCalls(int32_t from = 0);
    void BindCall(int32_t index);

    int32_t ParseBlock(int32_t start, bool stopAtSemicolon);
    int32_t ParseProcedure(int32_t index);
    int32_t ParseFor(int32_t index);
    int32_t ParseCase(int32_t index);
    int32_t ParseTry(int32_t index);
    int32_t ParseCondition(int32_t keyword, int32_t owner, const QString& word);
    int32_t BlockRange(TTokenRange& range, int32_t start, bool stopAtSemicolon);
    void BindParameters();

    bool IsWord(int32_t index, QLatin1String word) const;

    // Slot of each variable name, beside VarNames, and the names of ConstList, so that
    // a name is found at once however many there are.
    QHash<QString, int32_t> fVarSlots;
    QSet<QString> fConstNames;
    // The declaration that an "external" clause completes.
    TParserFunc* fLastDecl = nullptr;
    // Set once an error has its position, so that callers up the stack leave it alone.
    bool fPositioned = false;
    // For each closing bracket, its opening one (from the matching step).
    std::vector<int32_t> fOpener;
    // The depth of nested blocks and statements while the structure pass runs.
    int32_t fDepth = 0;
    // The units being compiled on the way to this parser, so that a cycle is refused.
    QStringList fUnitChain;
    // Whether OnRegisterFunctions ran for the current compilation.
    bool fRegistered = false;
    // The depth of nested evaluations, statement lists and calls while running.
    int32_t fRunDepth = 0;
    // What running needs to know of each token, worked out once per compilation so
    // that no token text is compared while running: a number's value, an operator's
    // code, and what kind of word or sign it is.
    enum TRunFlag : uint8_t { rfNot = 1, rfSkip = 2, rfIndexed = 4, rfPlus = 8 };
    struct TRunInfo
    {
        TScriptValue Number;
        TScriptOperator Op = soInvalid;
        uint8_t Flags = 0;
    };
    std::vector<TRunInfo> fRun;
    void PrepareRun(int32_t from);
};

// Nesting of blocks, statements and brackets deeper than this is refused, so that no
// pass (nor the interpreter after it) runs out of stack.
constexpr int32_t MaxScriptNesting = 256;
// Evaluations, statement lists and calls nested deeper than this while running raise,
// so that runaway recursion of a script ends in an error and not in a stack overflow.
constexpr int32_t MaxRunDepth = 1000;

} // namespace framework
