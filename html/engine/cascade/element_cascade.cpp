// The cascade: an element's computed style from the matching rules of the document's
// sheet and its own sheet, over the values it inherits; its ::before and ::after boxes;
// the z-index the paint passes use; and what a change asks of layout and painting.
#include "html/engine/dom/element.h"

#include "html/engine/cascade/ancestor_filter.h"
#include "html/engine/cascade/ht_style_sheet.h"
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

// The weight lists of one element's computation: its normal declarations and those of
// its ::before and ::after boxes.
struct TCascadeLists
{
    TCSSWeightList Normal, Before, After;

    void Clear()
    {
        Normal.Clear();
        Before.Clear();
        After.Clear();
    }
};

bool IsPositioned(TElementPosition P)
{
    return P == epAbsolute || P == epFixed;
}

bool OnPages(const THtDocument* Doc)
{
    return Doc && Doc->Surface && Doc->Surface->Paged();
}

void ApplyAll(TElementStyle& S, const TCSSWeightList& WL)
{
    // Lightest first, so that the heaviest declaration is applied last and wins.
    for (int32_t i = 0; i < WL.Count(); ++i)
        S.ApplyDeclaration(*WL.GetValue(i));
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
        Keep(S.fBackground, base.fBackground != nullptr, fBackground);
        Keep(S.Transform, base.Transform != nullptr, fTransform);
        Keep(S.TextShadow, base.TextShadow != nullptr, fTextShadow);
    }
    // After the rules: a kept object takes the new values and its place back.
    void PutBack(TElementStyle& S)
    {
        PutBack(S.fBackground, fBackground);
        PutBack(S.Transform, fTransform);
        PutBack(S.TextShadow, fTextShadow);
    }

private:
    template <class T>
    void Keep(std::unique_ptr<T>& Object, bool BaseHasOne, std::unique_ptr<T>& Kept)
    {
        if (Object && !BaseHasOne && fDoc->Animations.HasTargetsWithin(Object.get(), sizeof(T)))
            Kept = std::move(Object);
    }
    template <class T>
    void PutBack(std::unique_ptr<T>& Object, std::unique_ptr<T>& Kept)
    {
        if (!Kept || !Object)
            return;
        Kept->Assign(*Object);
        Object = std::move(Kept);
    }
    template <class T>
    void Drop(std::unique_ptr<T>& Kept)
    {
        if (Kept)
            fDoc->Animations.RemoveTargetsWithin(Kept.get(), sizeof(T));
    }

    THtDocument* fDoc;
    std::unique_ptr<TElementBackground> fBackground;
    std::unique_ptr<TTransform> fTransform;
    std::unique_ptr<TElementShadow> fTextShadow;
};

// Starts the style again from its base, the values it had before any rule applied.
// Assign leaves some values as they are; the rules may have set them, so they are taken
// from the base too.
void RestoreBase(TElementStyle& S, TAnimatedObjects& Kept)
{
    const TElementStyle& base = *std::as_const(S).Base();
    Kept.Keep(S);
    S.Assign(base);
    S.AssignRightBottom(base);
    S.Clear = base.Clear;
    S.ElementCursor = base.ElementCursor;
    S.Draggable = base.Draggable;
    S.SetRunningBlock(base.RunningBlock());
    if (!base.TextShadow)
        S.TextShadow.reset();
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
    ApplyAll(S, Rules); // "content" gives the box its text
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
    std::vector<std::unique_ptr<TCascadeLists>> Lists;
    size_t Depth = 0;
    // The bases saved last in the walk: siblings and cousins of one kind start from the
    // same values before their rules, and share one base.
    std::array<std::shared_ptr<TElementStyle>, 4> RecentBases;
    size_t NextBase = 0;
    // Likewise the borders the rules gave last (TElementStyle::ShareBorder).
    std::array<std::shared_ptr<THtBorder>, 4> RecentBorders;
    size_t NextBorder = 0;
};

thread_local TCascadeState gCascade;

// One element's visit. The outermost visit of a walk (the cascade may start below the
// root) takes the element's ancestors into the filter and empties it again at the end.
class TCascadeVisit
{
public:
    explicit TCascadeVisit(const TElement& E) : fOutermost(gCascade.Depth == 0)
    {
        const TElement* parent = E.Parent();
        if (fOutermost) {
            // No animation step writes into the styles while they are rebuilt.
            if (THtDocument* doc = E.Document())
                fHold.emplace(doc->Animations);
            Reset();
            for (const TElement* a = parent; a; a = a->Parent())
                gCascade.Path.push_back(a);
            std::reverse(gCascade.Path.begin(), gCascade.Path.end());
            for (const TElement* a : gCascade.Path)
                gCascade.Ancestors.Push(*a);
        }
        // A computation started from inside another one's walk (which the engine does
        // not do) is still right, only unfiltered.
        fFiltered = gCascade.Path.empty() ? !parent : gCascade.Path.back() == parent;
    }
    ~TCascadeVisit()
    {
        if (fOutermost)
            Reset();
    }
    TCascadeVisit(const TCascadeVisit&) = delete;
    TCascadeVisit& operator=(const TCascadeVisit&) = delete;

    TCascadeLists& Lists()
    {
        if (gCascade.Lists.size() <= gCascade.Depth)
            gCascade.Lists.push_back(std::make_unique<TCascadeLists>());
        TCascadeLists& lists = *gCascade.Lists[gCascade.Depth];
        lists.Clear();
        return lists;
    }
    TAncestorFilter* Ancestors() const { return fFiltered ? &gCascade.Ancestors : nullptr; }

    // The children of E are visited one level down, with E among their ancestors.
    class TChildren
    {
    public:
        explicit TChildren(const TElement& E)
        {
            gCascade.Ancestors.Push(E);
            gCascade.Path.push_back(&E);
            ++gCascade.Depth;
        }
        ~TChildren()
        {
            --gCascade.Depth;
            gCascade.Path.pop_back();
            gCascade.Ancestors.Pop();
        }
        TChildren(const TChildren&) = delete;
        TChildren& operator=(const TChildren&) = delete;
    };

private:
    static void Reset()
    {
        gCascade.Ancestors.Clear();
        gCascade.Path.clear();
        gCascade.RecentBases = {};
        gCascade.NextBase = 0;
        gCascade.RecentBorders = {};
        gCascade.NextBorder = 0;
    }

    bool fOutermost;
    bool fFiltered = false;
    std::optional<THtAnimations::THold> fHold;
};

// Saves S's base, sharing one of the bases saved last in the walk that holds the same
// values.
void SaveSharedBase(TElementStyle& S)
{
    if (std::as_const(S).Base())
        return;
    for (const std::shared_ptr<TElementStyle>& candidate : gCascade.RecentBases)
        if (candidate && S.SameBaseValues(*candidate)) {
            S.SaveBase(candidate);
            return;
        }
    S.SaveBase();
    gCascade.RecentBases[gCascade.NextBase] = S.SharedBase();
    gCascade.NextBase = (gCascade.NextBase + 1) % gCascade.RecentBases.size();
}

// Computes the children of E; whether any reported a change.
bool CalcChildren(TElement& E, THtStyleSheet* Styles)
{
    TCascadeVisit::TChildren children(E);
    bool changed = false;
    for (int32_t i = 0; i < E.Count(); ++i)
        changed |= E.Element(i)->CalcStyle(Styles);
    return changed;
}

} // namespace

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
    if (fStyleCalculated && parent)
        fStyleCalculated = parent->fStyleCalculated;
    // A shared style (text runs) is its owner's; it is computed there.
    if (fStyleCalculated || !OwnsStyle()) {
        const bool changed = CalcChildren(*this, Styles);
        fStyleCalculated = true;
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
    if (fContent.isEmpty() && Count() == 0)
        S.CurrentPC.set(pcEmpty);
    S.ZIndex = 0;

    TCascadeLists& lists = visit.Lists();
    const TMediaView media = doc ? doc->MediaView() : TMediaView{};
    if (Rare().SelfStyleSheet)
        Rare().SelfStyleSheet->GetElementSelectors(this, lists.Normal, {}, media);
    if (Styles) {
        TAncestorFilter* ancestors = visit.Ancestors();
        Styles->GetElementSelectors(this, lists.Normal, {}, media, ancestors);
        Styles->GetElementSelectors(this, lists.Before, TCSSPseudo().set(pcBefore), media, ancestors);
        Styles->GetElementSelectors(this, lists.After, TCSSPseudo().set(pcAfter), media, ancestors);
    }
    if (!lists.Normal.Empty()) {
        SaveSharedBase(S);
        ApplyAll(S, lists.Normal);
    }
    kept.PutBack(S);
    S.ShareBorder(gCascade.RecentBorders, gCascade.NextBorder);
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

    changed |= CalcChildren(*this, Styles);

    if (doc)
        doc->MaxZIndex = std::max(doc->MaxZIndex, z);
    if (Rare().OverflowData && !Visible())
        Rare().OverflowData->Updatepos();
    if (S.Position() == epRunning && doc)
        doc->AddRunningElement(this);
    fStyleCalculated = true;
    return changed;
}
