// The first pass of the compiler: the tokens of the script with their variable slots,
// and the declarations, "external" clauses, "uses" and "const" sections read on the way.
#include "Libs/services/script/script_parser.h"

#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_reader.h"

namespace framework {

// Pulls one token at a time and hands it to AppendToken, which may read on from the same reader,
// so a whole declaration or clause can pass in one turn of the loop. fPositioned is cleared on
// each turn, so an exception that finds it set goes on unchanged, while another gets the offset of
// the token the reader stopped at.
void TParser::ParseScript()
{
    VarNames.Clear();
    fVarSlots.clear();
    fVarSlots.insert(QStringLiteral("nil"), VarNames.Add(QStringLiteral("nil"))); // slot 0, never the host's
    // With no declaration seen yet, an "external" clause at the top of the script is refused by
    // ReadExternal instead of changing a declaration from an earlier run.
    fLastDecl = nullptr;

    TScriptReader reader(Script, 0, int32_t(Script.size()));
    for (;;) {
        fPositioned = false;
        try {
            reader.Next();
            if (reader.AtEnd())
                break;
            AppendToken(reader);
        } catch (const Exception& e) {
            if (fPositioned)
                throw;
            // Shown where the text that failed begins: the token being read, or the
            // token inside a declaration or section that was not what it should be.
            RaiseAtOffset(reader.Start, e.Message());
        }
    }
}

// Adds the reader's current token to TokenList, or acts on it without adding it: the "uses" and
// "const" keywords start their sections and ":=" only changes the token before it. Cases that
// break out of the switch reach the common push at the end; those that return have dealt with the
// token themselves.
void TParser::AppendToken(TScriptReader& reader)
{
    TToken t;
    t.Name = reader.Token;
    t.TokenType = reader.Type;
    // Counts back from the position behind the token: position 12 and a token of five characters
    // give 7.
    t.Source = reader.Position - int32_t(reader.Token.size());
    t.VarIndex = reader.Code;

    switch (reader.Type) {
    case ttReserved:
        if (reader.Token == QLatin1String("external")) {
            TokenList.push_back(std::move(t));
            ReadExternal(reader);
            return;
        }
        if (reader.Token == QLatin1String("uses")) {
            ParseUses(reader);
            return;
        }
        if (reader.Token == QLatin1String("const")) {
            ParseConst(reader);
            return;
        }
        break;
    case ttProc: {
        // The token goes in before the header is read, because ParseDeclaration reports a
        // duplicate at the last token in the list and keeps this index as the function's
        // TokenIndex. The name is known only afterwards and is filled in through the index.
        TokenList.push_back(std::move(t));
        const int32_t index = TokenCount() - 1;
        QString name;
        fLastDecl = ParseDeclaration(reader, index, name);
        TokenList[size_t(index)].Name = name;
        return;
    }
    case ttVar: {
        // "list.count" takes the slot of "list" and is marked as an object access, while Name
        // keeps the full text for the member.
        const qsizetype dot = t.Name.indexOf(QLatin1Char('.'));
        t.isObject = dot >= 0;
        t.VarIndex = VarSlot(dot >= 0 ? t.Name.left(dot) : t.Name);
        break;
    }
    case ttFunc: {
        const qsizetype dot = t.Name.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            // "obj.member(...)" calls a member of the object variable; a class's
            // "Create" stays a plain function name.
            if (QStringView(t.Name).mid(dot + 1) != QLatin1String("create")) {
                t.isObject = true;
                t.VarIndex = VarSlot(t.Name.left(dot));
            }
        } else {
            // A function declared earlier in the script gets the index of its ttProc token in
            // VarIndex; a name not found keeps the reader's code. The cast relies on ProcList
            // holding TParserFunc objects, as ParseDeclaration adds them.
            TObjectBase* declared = nullptr;
            if (ProcList.FindObject(t.Name, declared))
                t.VarIndex = static_cast<TParserFunc*>(declared)->TokenIndex;
        }
        break;
    }
    case ttAssign: {
        // The target token before ":=" becomes the assignment; ":=" itself goes.
        TToken* target = TokenList.empty() ? nullptr : &TokenList.back();
        // For an indexed target such as "a[1] := 5" the last token is "]", so that bracket carries
        // the assignment; a ")" before ":=" is refused.
        if (!target || !(target->TokenType == ttVar || (target->TokenType == ttCloseBr && target->Name == QLatin1String("]"))))
            throw EParserError(QStringLiteral("Variable expected (before assignment)"));
        if (fConstNames.contains(target->Name))
            throw EParserError(QStringLiteral("Left side cannot be assigned to"));
        // "x := 5" thus leaves two tokens, x as ttAssign and then 5.
        target->TokenType = ttAssign;
        return;
    }
    default:
        break;
    }
    TokenList.push_back(std::move(t));
}

// Reads the rest of a clause of the form external 'library' name 'function'; and stores both names
// in the latest declaration. The closing ";" is consumed here and adds no token.
void TParser::ReadExternal(TScriptReader& reader)
{
    if (!fLastDecl)
        throw EParserError(QStringLiteral("Function expected"));
    fLastDecl->IsExternal = true;
    reader.Next();
    if (reader.Type != ttStr)
        throw EParserError(QStringLiteral("DLL name expected"));
    fLastDecl->DllName = reader.Token;
    reader.Next();
    // The type is tested too, because a quoted 'name' has the same text as the keyword but is a
    // string.
    if (reader.Type == ttStr || reader.Token != QLatin1String("name"))
        throw EParserError(QStringLiteral("'name' expected"));
    reader.Next();
    if (reader.Type != ttStr)
        throw EParserError(QStringLiteral("DLL Function name expected"));
    fLastDecl->FunName = reader.Token;
    reader.Next();
    if (reader.Type != ttDelimiter)
        throw EParserError(QStringLiteral("';' expected"));
}

// Reads a header from behind its keyword through the closing ";", enters the function in ProcList
// and returns it, with its name in the name argument. None of the header's tokens reach TokenList.
TParserFunc* TParser::ParseDeclaration(TScriptReader& reader, int32_t declIndex, QString& name)
{
    const int32_t headerStart = reader.Position;
    reader.Next();
    if (reader.Token.isEmpty() || (reader.Type != ttVar && reader.Type != ttFunc))
        throw EParserError(QStringLiteral("Function name expected"));
    name = reader.Token;
    // The standard list can still be null, in which case the name is checked against the script's
    // own declarations alone.
    const TFastList* standard = StandardProcList();
    if (ProcList.IndexOf(name) >= 0 || (standard && standard->IndexOf(name) >= 0))
        RaiseAt(TokenCount() - 1, QStringLiteral("Duplicate function declaration: ") + name);

    // Entered before the body is read, so a call in the function's own body already finds it in
    // AppendToken.
    auto* func = new TParserFunc;
    func->TokenIndex = declIndex;
    ProcList.AddObject(name, func);

    reader.Next();
    if (reader.Is(ttBracket, QLatin1String("("))) {
        ReadParameters(reader, *func);
        reader.Next();
        // ReadParameters returns at the end of the text as well as at ")", so an unclosed
        // parameter list is reported here.
        if (reader.AtEnd())
            throw EParserError(QStringLiteral("Incomplete function definition"));
    }
    // Without a ":" part ResultType stays 0, which means no result type.
    if (reader.Type == ttTypePref) {
        reader.Next();
        if (reader.Type != ttVarType)
            throw EParserError(QStringLiteral("Function result type expected"));
        func->ResultType = TypeCode(reader.Token);
        reader.Next();
    }
    // Keeps the header without keyword and ";": "function Add(a: integer): integer;" is stored as
    // "Add(a: integer): integer".
    ProcDefinitions.Add(reader.Text.mid(headerStart, reader.Start - headerStart).trimmed());
    if (reader.Type != ttDelimiter)
        throw EParserError(QStringLiteral("';' expected"));
    return func;
}

// Fills the names, types and defaults of func up to the closing ")". In the switch, continue
// accepts a token, while break leads to the error at the end of the loop.
void TParser::ReadParameters(TScriptReader& reader, TParserFunc& func)
{
    // Set between ":" and the type, so that a plain name found there is reported as a bad type and
    // not taken for another parameter.
    bool afterColon = false;
    for (;;) {
        reader.Next();
        if (reader.AtEnd() || reader.Is(ttCloseBr, QLatin1String(")")))
            return;
        switch (reader.Type) {
        case ttDelimiter:
        case ttParamdiv:
            afterColon = false;
            continue;
        case ttTypePref:
            afterColon = true;
            continue;
        case ttVar:
            if (afterColon)
                throw EParserError(QStringLiteral("Parameter type expected, but \"") + reader.Token
                                   + QStringLiteral("\" found"));
            // The check comes before the write, as the arrays hold exactly MaxParams entries: the
            // sixteenth name raises the error.
            if (func.ParamCount >= MaxParams)
                throw EParserError(QStringLiteral("Too many parameters: at most %1 are allowed").arg(MaxParams));
            func.ParamNames[size_t(func.ParamCount++)] = reader.Token;
            continue;
        case ttVarType: {
            // "a, b: integer" types every untyped parameter before the type.
            const uint16_t code = TypeCode(reader.Token);
            // Walks back until it meets a parameter that has a type. In "a: string; b, c: word"
            // the type word sets c and b to 2 and stops at a, which already has 256.
            for (int32_t k = func.ParamCount - 1; k >= 0 && func.ParamTypes[size_t(k)] == 0; --k)
                func.ParamTypes[size_t(k)] = code;
            afterColon = false;
            continue;
        }
        case ttBool:
            // A default belongs to the last parameter read only: "a, b: integer = 5" gives b the
            // default 5 and leaves that of a empty. Anything but a literal after "=" ends in the
            // error below.
            if (reader.Token == QLatin1String("=") && func.ParamCount > 0) {
                reader.Next();
                if (!reader.ReadLiteral(func.ParamDefaults[size_t(func.ParamCount - 1)]))
                    break;
                afterColon = false;
                continue;
            }
            break;
        default:
            break;
        }
        throw EParserError(QStringLiteral("Illegal expression in function definition"));
    }
}

} // namespace framework
