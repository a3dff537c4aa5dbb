#include "html/engine/cascade/rule_results.h"

#include "html/engine/cascade/entry_slots.h"
#include "html/engine/style/element_style.h"
#include "html/markup/css/css_weight_list.h"
#include "platform/runtime/text_compare.h"

#include <typeinfo>
#include <utility>

namespace {

bool IsWord(const TCSSToken& t, QStringView word)
{
    return t.CType == ctIdent && SameText(t.Name, word);
}

constexpr QStringView kInherit = u"inherit";

// Whether a declaration reads the parent's values: "inherit" anywhere in its value,
// except for keyword properties whose reader passes the word over (the style keeps the
// value it took from the parent before its rules).
bool ReadsParent(const TCSSValue& v)
{
    static constexpr QStringView keywordOnly[] = {u"vertical-align", u"text-align", u"display", u"white-space"};
    for (QStringView name : keywordOnly)
        if (SameText(v.Prop.Name, name))
            return false;
    for (const TCSSToken& t : v.Value)
        if (IsWord(t, kInherit))
            return true;
    return false;
}

// Whether applying the declaration changes only values of the style that CopyRuleValues
// copies.
bool StaysInStyle(const TCSSValue& v)
{
    static constexpr QStringView content = u"content";
    static constexpr QStringView transition = u"transition";
    return !SameText(v.Prop.Name, content) && !SameText(v.Prop.Name, transition);
}

} // namespace

TRuleResults::TRuleResults() = default;

TRuleResults::~TRuleResults() = default;

void TRuleResults::Clear()
{
    fFilled.Reset(fEntries);
    fNext = 0;
    fHits = 0;
}

// A plain style with no records before its rules: its base holds every value the rules
// start from besides the inputs, and such bases are shared between equal styles.
bool TRuleResults::Takes(const TElementStyle& S)
{
    const TElementStyle* base = S.Base();
    return base && typeid(S) == typeid(TElementStyle) && !S.fBorder && !S.fBackground && !S.BoxShadow()
           && !S.TextShadow() && !S.Transform() && !S.Transitions() && S.BoxReflect().Position == brNone
           && S.BoxReflect().Gradient.Colors.empty();
}

TRuleResults::TInputs TRuleResults::InputsOf(const TElementStyle& S)
{
    TInputs in;
    in.RightValue = S.Right().fValue;
    in.RightUnit = S.Right().fMUnit;
    in.RightFlags = S.Right().Flags;
    in.BottomValue = S.Bottom().fValue;
    in.BottomUnit = S.Bottom().fMUnit;
    in.BottomFlags = S.Bottom().Flags;
    in.Clear = S.Clear;
    in.Cursor = S.ElementCursor;
    in.Draggable = S.Draggable;
    in.RunningBlock = S.RunningBlock();
    return in;
}

TRuleResults::TEntry* TRuleResults::Find(const TElementStyle& S, const TInputs& Inputs,
                                         const TElementStyle* Parent, const TCSSWeightList& Rules)
{
    const TElementStyle* base = S.Base();
    for (TEntry& e : fEntries) {
        if (e.Base.get() != base || int32_t(e.Declarations.size()) != Rules.Count())
            continue;
        if (e.ReadsParent && e.Parent != Parent)
            continue;
        bool same = true;
        for (int32_t i = 0; same && i < Rules.Count(); ++i)
            same = e.Declarations[size_t(i)] == Rules.GetValue(i);
        if (same && e.Inputs == Inputs)
            return &e;
    }
    return nullptr;
}

void TRuleResults::Add(const TElementStyle& S, TInputs Inputs, const TElementStyle* Parent,
                       const TCSSWeightList& Rules)
{
    TEntry e;
    e.Declarations.reserve(size_t(Rules.Count()));
    for (int32_t i = 0; i < Rules.Count(); ++i) {
        const TCSSValue& v = *Rules.GetValue(i);
        if (!StaysInStyle(v))
            return;
        e.ReadsParent |= ReadsParent(v);
        e.Declarations.push_back(&v);
    }
    e.Base = S.SharedBase();
    e.Inputs = std::move(Inputs);
    e.Parent = Parent;
    e.Result = S.NewStyle();
    CopyRuleValues(*e.Result, S);
    // The result's sides and colour background, where they may be shared, are made
    // shareable now: the styles that take the result then hold them without a copy.
    TSharedRecord<TElementStyle::TBoxLengths> box;
    TSharedRecord<TElementBackground> background;
    e.Result->ShareBox({&box, 1});
    e.Result->ShareBackground({&background, 1});
    const size_t victim = UntakenSlot(fEntries, fNext);
    fEntries[victim] = std::move(e);
    fFilled.Mark(victim);
    fNext = (victim + 1) % kEntries;
}

void TRuleResults::Apply(TElementStyle& S, const TCSSWeightList& Rules)
{
    const bool takes = Takes(S);
    TInputs inputs;
    const TElementStyle* parent = nullptr;
    if (takes) {
        parent = S.ParentStyle();
        inputs = InputsOf(S);
        if (TEntry* e = Find(S, inputs, parent, Rules)) {
            CopyRuleValues(S, *e->Result);
            ++e->Taken;
            ++fHits;
            return;
        }
    }
    ApplyDeclarations(S, Rules);
    if (takes)
        Add(S, std::move(inputs), parent, Rules);
}

void ApplyDeclarations(TElementStyle& S, const TCSSWeightList& Rules)
{
    // Lightest first, so that the heaviest declaration is applied last and wins.
    for (int32_t i = 0; i < Rules.Count(); ++i)
        S.ApplyDeclaration(*Rules.GetValue(i));
}

void CopyRuleValues(TElementStyle& To, const TElementStyle& From)
{
    To.Assign(From);
    // What Assign leaves as it was.
    To.AssignRightBottom(From);
    To.Clear = From.Clear;
    To.ElementCursor = From.ElementCursor;
    To.Draggable = From.Draggable;
    To.SetRunningBlock(From.RunningBlock());
    if (!From.TextShadow())
        To.TakeTextShadow();
}
