/*
 * Drives the compilation of a script into the annotated token list that running works on, and
 * turns errors into positions in the text. Compile clears the former compiled form, has
 * ParsetoList read the tokens, fill the variables and bind the calls, then walks the blocks, binds
 * parameters and prepares the run data. Each step builds on the results of the one before, so
 * their order is fixed. Errors raised through RaiseAt end the compilation at once and leave
 * ErrorPos behind, from which ErrorLine works out the line.
 */
#include "Libs/services/script/script_parser.h"

#include "Libs/services/script/script_error.h"
#include "Libs/services/text/trim_text.h"

namespace framework {

TParser::TParser(const QString& AScript)
    : Script(TrimText(AScript))
{
    VarNames.Add(QStringLiteral("nil"));
}

TParser::~TParser()
{
    // The objects go first: they may still refer to what the script compiled.
    Objects.Clear();
}

TToken& TParser::Token(int32_t n)
{
    if (n < 0 || n >= TokenCount())
        RaiseAt(n, QStringLiteral("Token index out of range:") + QString::number(n));
    return TokenList[size_t(n)];
}

int32_t TParser::ErrorLine() const
{
    if (ErrorPos <= 0)
        return -1;
    const qsizetype end = std::min<qsizetype>(ErrorPos, Script.size());
    const QChar* text = Script.constData();
    int32_t line = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == QChar(13)) {
            ++line;
            // A CR LF pair is stepped over as one break. With "a", CR LF, "b", LF, "c" and
            // ErrorPos 5, the breaks at 1 and 4 count and the result is 2.
            if (i + 1 < end && text[i + 1] == QChar(10))
                ++i;
        } else if (text[i] == QChar(10)) {
            ++line;
        }
    }
    return line;
}

void TParser::RaiseAt(int32_t index, const QString& Message)
{
    int32_t offset = 0;
    if (index >= 0 && !TokenList.empty()) {
        if (index < TokenCount()) {
            offset = TokenList[size_t(index)].Source;
        } else {
            const TToken& last = TokenList.back();
            // With a last token of 3 characters at 40, the error lies at 44.
            offset = last.Source + int32_t(last.Name.size()) + 1;
        }
    }
    RaiseAtOffset(offset, Message);
}

void TParser::RaiseAtOffset(int32_t offset, const QString& Message)
{
    // Held at 0 or above, since std::clamp needs a lower bound that does not exceed the upper; an
    // empty script therefore reports 0.
    const int32_t limit = std::max<int32_t>(0, int32_t(Script.size()) - 1);
    ErrorPos = std::clamp(offset, 0, limit);
    fPositioned = true;
    throw EParserError(Message);
}

void TParser::Expect(int32_t index, const QString& word)
{
    if (index < 0 || index >= TokenCount() || TokenList[size_t(index)].Name != word)
        RaiseAt(index, QLatin1Char('\'') + word + QStringLiteral("' expected"));
}

bool TParser::IsWord(int32_t index, QLatin1String word) const
{
    if (index < 0 || index >= TokenCount())
        return false;
    const TToken& t = TokenList[size_t(index)];
    // A string literal that spells the word does not count as the word.
    return t.TokenType != ttStr && t.Name == word;
}

int32_t TParser::CreateObject(std::unique_ptr<TObjectBase> OP, const QString& ClassName)
{
    return Objects.Own(std::move(OP), ooParser, ClassName);
}

int32_t TParser::VarSlot(const QString& name)
{
    // The host is asked first, so its variable hides a script variable of the same name and takes
    // no place in VarNames. HostVarBase sets such slots apart; a negative answer means the name is
    // the script's own.
    if (OnGetVarIndex) {
        const int32_t host = OnGetVarIndex(name);
        if (host >= 0)
            return HostVarBase + host;
    }
    const auto found = fVarSlots.constFind(name);
    if (found != fVarSlots.constEnd())
        return *found;
    const int32_t slot = VarNames.Add(name);
    fVarSlots.insert(name, slot);
    return slot;
}

void TParser::ParsetoList()
{
    ParseScript();

    // Taken after ParseScript, which gives out the slots; the storage must cover each of them.
    VarCount = VarNames.Count();
    vars.assign(size_t(VarCount), TScriptValue());
    // Slot 0 is "nil", and 0 is the handle that stands for no object.
    vars[0] = TScriptValue(int32_t(0));
    for (int32_t i = 0; i < ConstList.Count(); ++i) {
        const auto slot = fVarSlots.constFind(ConstList.Strings(i));
        // A constant without a slot of the script is passed over.
        if (slot != fVarSlots.constEnd())
            vars[size_t(*slot)] = static_cast<TVarClass*>(ConstList.Objects(i))->V;
    }

    // The host's routines have to be declared before BindAssignmentsAndCalls, which binds calls to
    // declared functions. The flag is set before the handler runs, so a nested pass does not call
    // it again.
    if (OnRegisterFunctions && !fRegistered) {
        fRegistered = true;
        OnRegisterFunctions(*this);
    }

    MatchBrackets();
    MarkExpressionRuns();
    BindAssignmentsAndCalls();
}

void TParser::Compile()
{
    // The running statements hold on to the tokens and variables a compilation replaces.
    if (fRunDepth > 0)
        throw EParserError(QStringLiteral("A script cannot be compiled while it runs"));
    // Objects that earlier runs handed to the scripts stay the parser's: only the
    // compiled form is replaced.
    TokenList.clear();
    UsesList.FreeObjects();
    UsesList.Clear();
    ConstList.FreeObjects();
    ConstList.Clear();
    fConstNames.clear();
    ProcList.FreeObjects();
    ProcList.Clear();
    ProcDefinitions.Clear();
    // Pointed at a declaration owned by ProcList, whose objects have just been freed.
    fLastDecl = nullptr;
    fDepth = 0;
    fRegistered = false;
    // An empty range, so a compilation that fails early leaves no main block over tokens that are
    // gone.
    SelfRange = TTokenRange{0, -1};
    // Each compilation reports its own errors where they are.
    ErrorPos = -1;
    fPositioned = false;

    ParsetoList();

    SelfRange.first = 0;
    // The walk goes on past a stray "end", "else", "except" or "finally" at the outer
    // level, so that every statement the main block may run has its structure.
    const int32_t count = TokenCount();
    for (int32_t i = ParseBlock(0, false); i < count;) {
        const TToken& t = TokenList[size_t(i)];
        // The type is tested too, so that only the reserved word counts and not a text with the
        // same letters.
        const bool stray = t.TokenType == ttReserved
            && (t.Name == QLatin1String("end") || t.Name == QLatin1String("else")
                || t.Name == QLatin1String("except") || t.Name == QLatin1String("finally"));
        i = ParseBlock(stray ? i + 1 : i, false);
    }

    BindParameters();

    SelfRange.last = count - 1;
    // The range test comes first: an empty script has last at -1 and no token to look at. A
    // delimiter left at the start of the main block is skipped.
    if (SelfRange.first <= SelfRange.last && TokenList[size_t(SelfRange.first)].TokenType == ttDelimiter)
        ++SelfRange.first;
    PrepareRun(0);
}

} // namespace framework
