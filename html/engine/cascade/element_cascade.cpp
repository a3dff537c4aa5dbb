// The cascade: an element's computed style from the matching rules of the document's
// sheet and its own sheet, over the values it inherits; its ::before and ::after boxes;
// the z-index the paint passes use; and what a change asks of layout and painting.
#include "html/engine/dom/element.h"

#include "html/engine/cascade/ancestor_filter.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/cascade/rule_results.h"
#include "html/engine/cascade/shared_matches.h"
#include "html/engine/document/document.h"
#include "html/engine/layout/overflow_data.h"
#include "html/engine/text/text_element.h"
#include "html/markup/css/css_weight_list.h"
#include "html/markup/graphics/surface.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using TCascadeLists = TSharedMatches::TLists;

bool IsPositioned(TElementPosition P)
{
    return P == epAbsolute || P == epFixed;
}

bool OnPages(const THtDocument* Doc)
{
    return Doc && Doc->Surface && Doc->Surface->Paged();
}

// Value objects of a style that transitions write into, taken out of the style while
// it starts again from its base (which would free them), and put back when the rules
// give the style such an object again, so that the transitions go on writing into
// live memory. An object that does not go back takes its transitions along.
class TAnimatedObjects
{
public:
    explicit TAnimatedObjects(THtDocument* Doc) : fDoc(Doc) {}
    ~TAnimatedObjects()
    {
        Drop(fBackground);
        Drop(fTransform);
        Drop(fTextShadow);
    }
    TAnimatedObjects(const TAnimatedObjects&) = delete;
    TAnimatedObjects& operator=(const TAnimatedObjects&) = delete;

    // Before S starts again from its base.
    void Keep(TElementStyle& S)
    {
        if (!fDoc || !THtAnimations::AnyRunning())
            return;
        const TElementStyle& base = *std::as_const(S).Base();
        if (Animated(S.fBackground.get(), base.fBackground != nullptr))
            fBackground = std::move(S.fBackground);
        if (Animated(S.Transform(), base.Transform() != nullptr))
            fTransform = S.TakeTransform();
        if (Animated(S.TextShadow(), base.TextShadow() != nullptr))
            fTextShadow = S.TakeTextShadow();
    }
    // After the rules: a kept object takes the new values and its place back.
    void PutBack(TElementStyle& S)
    {
        if (TakesBack(fBackground, S.fBackground.get()))
            S.fBackground = std::move(fBackground);
        if (TakesBack(fTransform, S.Transform()))
            S.PutTransform(std::move(fTransform));
        if (TakesBack(fTextShadow, S.TextShadow()))
            S.PutTextShadow(std::move(fTextShadow));
    }

private:
    // Whether the style's Object (one its base does not have) is written by a running
    // transition.
    template <class T>
    bool Animated(const T* Object, bool BaseHasOne) const
    {
        return Object && !BaseHasOne && fDoc->Animations.HasTargetsWithin(Object, sizeof(*Object));
    }
    // Whether a kept object goes back in place of the style's Object: it takes its values.
    template <class P, class T>
    static bool TakesBack(P& Kept, const T* Object)
    {
        if (!Kept || !Object)
            return false;
        Kept->Assign(*Object);
        return true;
    }
    template <class P>
    void Drop(P& Kept)
    {
        if (Kept)
            fDoc->Animations.RemoveTargetsWithin(Kept.get(), sizeof(*Kept));
    }

    THtDocument* fDoc;
    TSharedRecord<TElementBackground> fBackground;
    std::unique_ptr<TTransform> fTransform;
    std::unique_ptr<TElementShadow> fTextShadow;
};

// Starts the style again from its base, the values it had before any rule applied.
void RestoreBase(TElementStyle& S, TAnimatedObjects& Kept)
{
    Kept.Keep(S);
    CopyRuleValues(S, *std::as_const(S).Base());
}

// The ::before or ::after box of Owner: a run with a style of its own, whose parent
// and container are Owner although it is not among Owner's children. Every
// computation starts it again from the defaults and Owner's inherited values, so that
// it follows Owner's changes.
void CalcPseudoBox(TElement& Owner, std::unique_ptr<TElement>& Box, const TCSSWeightList& Rules,
                   THtDocument* Doc)
{
    if (!Box) {
        auto run = std::make_unique<TTextElement>();
        run->UseOwnStyle();
        Box = std::move(run);
        Box->SetParent(&Owner);
        Box->Container = &Owner;
        Box->BindStyle();
        Box->Style()->SaveBase(); // the defaults
    } else if (Box->Flags[efDrawed]) {
        Box->Style()->SaveOld();
    }
    TElementStyle& S = *Box->Style();
    TAnimatedObjects kept(Doc);
    RestoreBase(S, kept);
    S.inherit(*Owner.Style());
    ApplyDeclarations(S, Rules); // "content" gives the box its text
    kept.PutBack(S);
    if (S.ZIndex != 0 && Doc)
        Doc->fZList.Add(S.ZIndex);
    if (IsPositioned(S.Position()))
        S.SetDisplay(dsBlock);
    Box->UpdateContainer();
    Box->BindStyle();
    S.ApplyTransitions();
}

// What one thread's running cascade keeps while it walks down a tree: the ancestors of
// the element being computed (for the selector filter), and weight lists for each depth
// of the walk. An element is done with its lists before its children are computed, so
// the next element at the same depth can have them.
struct TCascadeState
{
    TAncestorFilter Ancestors;
    std::vector<const TElement*> Path; // the elements in the filter, root first
    std::vector<uint32_t> Contexts;    // their contexts for Matches
    std::vector<std::unique_ptr<TCascadeLists>> Lists;
    size_t Depth = 0;
    // The bases saved last in the walk: siblings and cousins of one kind start from the
    // same values before their rules, and share one base. The one taken last comes first.
    std::array<TSharedRecord<TElementStyle>, 4> RecentBases;
    // What the rules made of the styles computed first in the walk, for those after them.
    TRuleResults Results;
    // The matches of elements that selectors cannot tell from those after them.
    TSharedMatches Matches;
    // How many styles of the last walk took an earlier result, and how many elements
    // earlier matches.
    int32_t LastTaken = 0;
    int32_t LastMatchesTaken = 0;
    // Likewise the borders the rules gave in the walk (TElementStyle::ShareBorder), filed
    // by their values: rules that give the same few sides share them however far apart
    // their elements stand.
    std::array<TSharedRecord<THtBorder>, 64> RecentBorders;
    // And the margins and paddings (TElementStyle::ShareBox).
    std::array<TSharedRecord<TElementStyle::TBoxLengths>, 256> RecentBoxes;
    std::array<TSharedRecord<TElementBackground>, 64> RecentBackgrounds;
};

// The running cascade of this thread. A thread-local inside a function is reached with
// its guard read in place; one at namespace scope would cost a call on every use.
TCascadeState& Cascade()
{
    static thread_local TCascadeState State;
    return State;
}

// One element's visit. The outermost visit of a walk (the cascade may start below the
// root) takes the element's ancestors into the filter and empties it again at the end.
class TCascadeVisit
{
public:
    explicit TCascadeVisit(const TElement& E) : fOutermost(Cascade().Depth == 0)
    {
        const TElement* parent = E.Parent();
        TCascadeState& c = Cascade();
        if (fOutermost) {
            // No animation step writes into the styles while they are rebuilt.
            if (THtDocument* doc = E.Document())
                fHold.emplace(doc->Animations);
            Reset();
            for (const TElement* a = parent; a; a = a->Parent())
                c.Path.push_back(a);
            std::reverse(c.Path.begin(), c.Path.end());
            for (const TElement* a : c.Path) {
                c.Ancestors.Push(*a);
                c.Contexts.push_back(c.Matches.NewContext());
            }
        }
        // A computation started from inside another one's walk (which the engine does
        // not do) is still right, only unfiltered.
        fFiltered = c.Path.empty() ? !parent : c.Path.back() == parent;
    }
    ~TCascadeVisit()
    {
        if (fOutermost) {
            TCascadeState& c = Cascade();
            c.LastTaken = c.Results.Hits();
            c.LastMatchesTaken = c.Matches.Taken();
            Reset();
        }
    }
    TCascadeVisit(const TCascadeVisit&) = delete;
    TCascadeVisit& operator=(const TCascadeVisit&) = delete;

    TCascadeLists& Lists()
    {
        TCascadeState& c = Cascade();
        if (c.Lists.size() <= c.Depth)
            c.Lists.push_back(std::make_unique<TCascadeLists>());
        TCascadeLists& lists = *c.Lists[c.Depth];
        lists.Clear();
        return lists;
    }
    TAncestorFilter* Ancestors() const { return fFiltered ? &Cascade().Ancestors : nullptr; }
    // The context of the parent for shared matches; 0 when the walk's path is not the
    // element's ancestry.
    uint32_t ParentContext() const { return fFiltered && !Cascade().Contexts.empty() ? Cascade().Contexts.back() : 0; }

    // The children of E are visited one level down, with E among their ancestors.
    class TChildren
    {
    public:
        TChildren(const TElement& E, uint32_t Context)
        {
            TCascadeState& c = Cascade();
            c.Ancestors.Push(E);
            c.Path.push_back(&E);
            c.Contexts.push_back(Context);
            ++c.Depth;
        }
        ~TChildren()
        {
            TCascadeState& c = Cascade();
            --c.Depth;
            c.Path.pop_back();
            c.Contexts.pop_back();
            c.Ancestors.Pop();
        }
        TChildren(const TChildren&) = delete;
        TChildren& operator=(const TChildren&) = delete;
    };

private:
    static void Reset()
    {
        TCascadeState& c = Cascade();
        c.Ancestors.Clear();
        c.Path.clear();
        c.Contexts.clear();
        c.RecentBases = {};
        c.Results.Clear();
        c.Matches.Clear();
        c.RecentBorders = {};
        c.RecentBoxes = {};
        c.RecentBackgrounds = {};
    }

    bool fOutermost;
    bool fFiltered = false;
    std::optional<THtAnimations::THold> fHold;
};

// A quick test of a few values that tell most bases apart, before the full comparison.
bool MayShareBase(const TElementStyle& S, const TElementStyle& Base)
{
    return S.Display() == Base.Display() && S.TextColor() == Base.TextColor()
           && S.FontSize.fValue == Base.FontSize.fValue && S.Width.fValue == Base.Width.fValue
           && S.Margin()[0].fValue == Base.Margin()[0].fValue && S.Padding()[0].fValue == Base.Padding()[0].fValue;
}

// Saves S's base, sharing one of the bases saved last in the walk that holds the same
// values. The base taken moves to the front: the next element is most often of its kind.
void SaveSharedBase(TElementStyle& S)
{
    if (std::as_const(S).Base())
        return;
    auto& recent = Cascade().RecentBases;
    for (size_t i = 0; i < recent.size() && recent[i]; ++i) {
        if (!MayShareBase(S, *recent[i]) || !S.SameBaseValues(*recent[i]))
            continue;
        // SaveBase would compare the values again.
        S.fBase = recent[i];
        std::rotate(recent.begin(), recent.begin() + std::ptrdiff_t(i), recent.begin() + std::ptrdiff_t(i) + 1);
        return;
    }
    S.SaveBase();
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent.front() = S.SharedBase();
}

// Computes the children of E, whose context is Context; whether any reported a change.
bool CalcChildren(TElement& E, THtStyleSheet* Styles, uint32_t Context)
{
    TCascadeVisit::TChildren children(E, Context);
    bool changed = false;
    for (int32_t i = 0; i < E.Count(); ++i)
        changed |= E.Element(i)->CalcStyle(Styles);
    return changed;
}

} // namespace

int32_t RuleResultsTakenInLastWalk()
{
    return Cascade().LastTaken;
}

int32_t SharedMatchesTakenInLastWalk()
{
    return Cascade().LastMatchesTaken;
}

bool TElementStyle::ApplyPseudoClass(TCSSPseudoClass PClass, bool Add)
{
    if (CurrentPC.test(PClass) == Add)
        return false;
    CurrentPC.set(PClass, Add);
    if (fElement)
        fElement->SetStyleCalculated(false);
    return true;
}

bool TElement::CalcStyle(THtStyleSheet* Styles)
{
    TCascadeVisit visit(*this);
    TElement* parent = Parent();
    if (StyleCalculated() && parent)
        SetStyleCalculated(parent->StyleCalculated());
    // A shared style (text runs) is its owner's; it is computed there.
    if (StyleCalculated() || !OwnsStyle()) {
        const bool changed = CalcChildren(*this, Styles, Cascade().Matches.NewContext());
        SetStyleCalculated(true);
        // The document's running boxes are listed afresh by every cascade, those whose
        // style stands included: a restyle between two pages keeps them on the pages.
        if (OwnsStyle() && fStyle->Position() == epRunning)
            if (THtDocument* doc = Document())
                doc->AddRunningElement(this);
        return changed;
    }

    THtDocument* doc = Document();
    TElementStyle& S = *fStyle;
    UpdateContainer();
    const TDisplayStyle displayBefore = S.Display();
    const bool drawn = Flags[efDrawed];
    if (drawn)
        S.SaveOld();
    TAnimatedObjects kept(doc);
    if (std::as_const(S).Base()) {
        RestoreBase(S, kept);
        // The display is the declared one again: layout tells afresh what a positioned
        // box was.
        Flags.reset(efInlineLevelPositioned);
    }
    if (parent && parent->fStyle)
        S.inherit(*parent->fStyle);

    if (!Flags[efSelfStyleProcessed]) {
        const QString own = SelfStyle();
        if (!own.isEmpty()) {
            std::unique_ptr<THtStyleSheet>& sheet = NeedRare().SelfStyleSheet;
            if (!sheet)
                sheet = std::make_unique<THtStyleSheet>();
            sheet->Parse(QStringLiteral("*{") + own + u'}', InlineStyleWeight);
            Flags.set(efSelfStyleProcessed);
        }
    }
    if (Content().isEmpty() && Count() == 0)
        S.CurrentPC.set(pcEmpty);
    S.ZIndex = 0;

    TCascadeLists& lists = visit.Lists();
    const TMediaView media = doc ? doc->MediaView() : TMediaView{};
    // An inline style is the element's own: its matches are not shared.
    const uint32_t parentContext = visit.ParentContext();
    const bool shared =
        parentContext != 0 && !Rare().SelfStyleSheet && TSharedMatches::Shareable(Styles);
    uint32_t context = 0;
    if (const TCascadeLists* found = shared ? Cascade().Matches.Find(*this, parentContext, context) : nullptr) {
        lists = *found;
    } else {
        if (Rare().SelfStyleSheet)
            Rare().SelfStyleSheet->GetElementSelectors(this, lists.Normal, {}, media);
        if (Styles) {
            TAncestorFilter* ancestors = visit.Ancestors();
            Styles->GetElementSelectors(this, lists.Normal, {}, media, ancestors);
            Styles->GetElementSelectors(this, lists.Before, TCSSPseudo().set(pcBefore), media, ancestors);
            Styles->GetElementSelectors(this, lists.After, TCSSPseudo().set(pcAfter), media, ancestors);
        }
        context = shared ? Cascade().Matches.Add(*this, parentContext, lists) : Cascade().Matches.NewContext();
    }
    if (!lists.Normal.Empty()) {
        const bool first = !std::as_const(S).Base();
        SaveSharedBase(S);
        // An inline style is the element's own: nothing to share.
        if (first && !Rare().SelfStyleSheet)
            Cascade().Results.Apply(S, lists.Normal);
        else
            ApplyDeclarations(S, lists.Normal);
    }
    kept.PutBack(S);
    TCascadeState& cascade = Cascade();
    S.ShareBorder(cascade.RecentBorders);
    S.ShareBox(cascade.RecentBoxes);
    S.ShareBackground(cascade.RecentBackgrounds);
    if (doc && (S.FontSize.fMUnit == muVW || S.FontSize.fMUnit == muVH))
        doc->ViewportFontSizes = true;

    if (Before())
        Before()->SetContent(QString());
    if (After())
        After()->SetContent(QString());
    if (!lists.Before.Empty())
        CalcPseudoBox(*this, NeedRare().Before, lists.Before, doc);
    if (!lists.After.Empty())
        CalcPseudoBox(*this, NeedRare().After, lists.After, doc);

    if (Flags[efDrag] && (S.Position() == epStatic || S.Position() == epInherit))
        S.SetPosition(epRelative);

    // Z-index: positioned boxes rise above the flow, floats above the blocks beside
    // them; nothing paints below its container.
    int32_t& z = S.ZIndex;
    if (z == 0) {
        if (IsPositioned(S.Position()))
            z = 2;
        else if (S.Float == fLeft || S.Float == fRight)
            z = 1;
        else if (parent && parent->fStyle)
            z = parent->fStyle->ZIndex;
    }
    if (Container && Container->fStyle)
        z = std::max(z, Container->fStyle->ZIndex);
    if (const TElementStyle* base = std::as_const(S).Base())
        z = std::max(z, base->ZIndex);
    if (OnPages(doc))
        z = 0;
    if (z != 0 && doc)
        doc->fZList.Add(z);

    bool changed;
    if (this == doc) {
        changed = false;
    } else if (drawn) {
        if (!S.SameStyle(*S.Old, true)) {
            if (doc)
                doc->NeedRecalc = true;
            changed = true;
        } else {
            changed = !S.SameStyle(*S.Old, false);
        }
    } else {
        changed = S.Display() != displayBefore;
    }
    if (S.Old) {
        if (!changed && S.Old->StyleCounter != S.StyleCounter)
            changed = true;
        S.Old->StyleCounter = S.StyleCounter;
        if (S.Old->Display() != S.Display() && doc)
            doc->NeedRecalc = true;
    }
    if (S.Display() != displayBefore && doc)
        doc->NeedRecalc = true;
    if (changed && drawn)
        S.ApplyTransitions();

    changed |= CalcChildren(*this, Styles, context);

    if (doc)
        doc->MaxZIndex = std::max(doc->MaxZIndex, z);
    if (Rare().OverflowData && !Visible())
        Rare().OverflowData->Updatepos();
    if (S.Position() == epRunning && doc)
        doc->AddRunningElement(this);
    SetStyleCalculated(true);
    return changed;
}
