// The cascade: an element's computed style from the matching rules of the document's
// sheet and its own sheet, over the values it inherits; its ::before and ::after boxes;
// the z-index the paint passes use; and what a change asks of layout and painting.
#include "html/engine/element.h"

#include "html/engine/document.h"
#include "html/engine/ht_style_sheet.h"
#include "html/engine/overflow_data.h"
#include "html/markup/css_weight_list.h"
#include "html/markup/surface.h"

#include <algorithm>
#include <memory>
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

// Starts the style again from its base, the values it had before any rule applied.
// Assign leaves some values as they are; the rules may have set them, so they are taken
// from the base too. Value objects that the base lacks are freed on the way, together
// with the transitions that move values inside them.
void RestoreBase(TElementStyle& S, THtDocument* Doc)
{
    const TElementStyle& base = *S.Base();
    if (Doc && THtAnimations::AnyRunning()) {
        if (S.fBackground && !base.fBackground)
            Doc->Animations.RemoveTargetsWithin(S.fBackground.get(), sizeof(TElementBackground));
        if (S.Transform && !base.Transform)
            Doc->Animations.RemoveTargetsWithin(S.Transform.get(), sizeof(TTransform));
        if (S.TextShadow && !base.TextShadow)
            Doc->Animations.RemoveTargetsWithin(S.TextShadow.get(), sizeof(TElementShadow));
    }
    S.Assign(base);
    S.Right.AssignValue(base.Right);
    S.Bottom.AssignValue(base.Bottom);
    S.Clear = base.Clear;
    S.ElementCursor = base.ElementCursor;
    S.Draggable = base.Draggable;
    S.RunningBlock = base.RunningBlock;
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
        Box = std::make_unique<TElement>();
        Box->SetParent(&Owner);
        Box->Container = &Owner;
        Box->BindStyle();
        Box->Style()->SaveBase(); // the defaults
    } else if (Box->Flags[efDrawed]) {
        Box->Style()->SaveOld();
    }
    TElementStyle& S = *Box->Style();
    RestoreBase(S, Doc);
    S.inherit(*Owner.Style());
    ApplyAll(S, Rules); // "content" gives the box its text
    if (S.ZIndex != 0 && Doc)
        Doc->fZList.Add(S.ZIndex);
    if (IsPositioned(S.Position()))
        S.SetDisplay(dsBlock);
    Box->UpdateContainer();
    Box->BindStyle();
    S.ApplyTransitions();
}

// The reusable weight lists of the element being computed at each depth of the
// recursion: an element is done with its lists before its children are computed, so
// the next element at the same depth can have them.
class TCascadeDepth
{
public:
    TCascadeDepth()
    {
        if (gLists.size() <= gDepth)
            gLists.push_back(std::make_unique<TCascadeLists>());
        fLists = gLists[gDepth].get();
        fLists->Clear();
    }
    TCascadeLists& Lists() { return *fLists; }

    // Children are computed one level deeper while this object lives.
    class TDeeper
    {
    public:
        TDeeper() { ++gDepth; }
        ~TDeeper() { --gDepth; }
    };

private:
    static thread_local inline std::vector<std::unique_ptr<TCascadeLists>> gLists;
    static thread_local inline size_t gDepth = 0;
    TCascadeLists* fLists;
};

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
    TElement* parent = Parent();
    if (fStyleCalculated && parent)
        fStyleCalculated = parent->fStyleCalculated;
    // A shared style (text runs) is its owner's; it is computed there.
    if (fStyleCalculated || !OwnsStyle()) {
        bool changed = false;
        for (int32_t i = 0; i < Count(); ++i)
            changed |= Element(i)->CalcStyle(Styles);
        fStyleCalculated = true;
        return changed;
    }

    THtDocument* doc = Document();
    TElementStyle& S = *fStyle;
    UpdateContainer();
    const TDisplayStyle displayBefore = S.Display();
    const bool drawn = Flags[efDrawed];
    if (drawn)
        S.SaveOld();
    if (S.Base())
        RestoreBase(S, doc);
    if (parent && parent->fStyle)
        S.inherit(*parent->fStyle);

    if (!Flags[efSelfStyleProcessed]) {
        const QString own = SelfStyle();
        if (!own.isEmpty()) {
            if (!SelfStyleSheet)
                SelfStyleSheet = std::make_unique<THtStyleSheet>();
            SelfStyleSheet->Parse(QStringLiteral("*{") + own + u'}', InlineStyleWeight);
            Flags.set(efSelfStyleProcessed);
        }
    }
    if (fContent.isEmpty() && Count() == 0)
        S.CurrentPC.set(pcEmpty);
    S.ZIndex = 0;

    TCascadeDepth cascade;
    TCascadeLists& lists = cascade.Lists();
    const TCSSMedia media = doc ? doc->Media : cmScreen;
    if (SelfStyleSheet)
        SelfStyleSheet->GetElementSelectors(this, lists.Normal, {}, media);
    if (Styles) {
        Styles->GetElementSelectors(this, lists.Normal, {}, media);
        Styles->GetElementSelectors(this, lists.Before, TCSSPseudo().set(pcBefore), media);
        Styles->GetElementSelectors(this, lists.After, TCSSPseudo().set(pcAfter), media);
    }
    if (!lists.Normal.Empty()) {
        S.SaveBase();
        ApplyAll(S, lists.Normal);
    }

    if (Before)
        Before->SetContent(QString());
    if (After)
        After->SetContent(QString());
    if (!lists.Before.Empty())
        CalcPseudoBox(*this, Before, lists.Before, doc);
    if (!lists.After.Empty())
        CalcPseudoBox(*this, After, lists.After, doc);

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
    if (S.Base())
        z = std::max(z, S.Base()->ZIndex);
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

    {
        TCascadeDepth::TDeeper deeper;
        for (int32_t i = 0; i < Count(); ++i)
            changed |= Element(i)->CalcStyle(Styles);
    }

    if (doc)
        doc->MaxZIndex = std::max(doc->MaxZIndex, z);
    if (OverflowData && !Visible())
        OverflowData->Updatepos();
    if (S.Position() == epRunning && doc)
        doc->RunningElements.push_back(this);
    fStyleCalculated = true;
    return changed;
}
