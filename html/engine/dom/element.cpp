// The element base: life cycle, tree operations, classes and inline CSS, the debug dump
// and what selectors read.
#include "html/engine/dom/element.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/layout/flow.h"
#include "html/engine/layout/overflow_data.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/graphics/rect_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

namespace {

std::unique_ptr<TElementStyle> NewElementStyle()
{
    return std::make_unique<TElementStyle>();
}

// The class attribute's words.
QStringList ClassWords(const QString& classes)
{
    return classes.split(u' ', Qt::SkipEmptyParts);
}

// Compares without regard to case, so AddClass and RemoveClass treat Box and box as the same word;
// -1 when the word is missing.
qsizetype IndexOfWord(const QStringList& words, QStringView word)
{
    for (qsizetype i = 0; i < words.size(); ++i)
        if (SameText(words[i], word))
            return i;
    return -1;
}

} // namespace

TElement::TElement()
{
    CreateStyle();
}

// Leaves the making of a style to a later CreateStyle call. In the constructor above the object is
// still a plain TElement, so an ElementStyleClass overridden further down would not be reached.
TElement::TElement(TDeferStyle)
{
}

TElement::~TElement()
{
    // The document forgets the element wherever it holds it, and the walks that may
    // stand on it stop.
    if (fDocument && fDocument != this)
        fDocument->ElementFreed(this);
    ForgetElementAnimations(this);
    // Children first: their styles and flows refer to this element's.
    fNodes.Clear();
    SelfFlow.reset();
    fRare.reset();
    ShareStyle(nullptr);
}

// The pseudo-element boxes go first, as the children do: they refer to the element.
TElement::TElementRare::~TElementRare()
{
    Before.reset();
    After.reset();
}

// What an element without the record reads: made before any code runs.
constinit const TElement::TElementRare TElement::fNoRare{};

TElement::TElementRare& TElement::NeedRare()
{
    if (!fRare)
        fRare = std::make_unique<TElementRare>();
    return *fRare;
}

THtmlNodeClass TElement::NodeClass()
{
    return NodeClassOf<TElement>("TElement");
}

// CreateStyle calls the function this returns. A null result means no own style: AddChild then
// shares the parent's.
TElementStyleClass TElement::ElementStyleClass() const
{
    return &NewElementStyle;
}

void TElement::CreateStyle()
{
    const TElementStyleClass styleClass = ElementStyleClass();
    std::unique_ptr<TElementStyle> own = styleClass ? styleClass() : nullptr;
    ShareStyle(own.get());
    // Set after ShareStyle, which clears the flag, and before release(), which empties own and
    // would make the test false.
    Flags[efOwnsStyle] = own != nullptr;
    own.release();
    if (fStyle)
        fStyle->SetElement(this);
}

// S must not be the style the element owns now: it would be freed here while fStyle still points
// at it. Passing null just drops the present style.
void TElement::ShareStyle(TElementStyle* S)
{
    // An own style is freed once the element no longer points at it.
    TElementStyle* const own = OwnsStyle() ? fStyle : nullptr;
    fStyle = S;
    Flags[efOwnsStyle] = false;
    delete own;
}

// --- Tree ---

THtmlNodeClass TElement::GetElementClass(const QString& Tag)
{
    if (fParent)
        return Root()->GetElementClass(Tag);
    return ElementClassByTag(Tag);
}

THTMLNode* TElement::AddChild(THtmlNodeClass C)
{
    std::unique_ptr<THTMLNode> node = C ? C.Create() : nullptr;
    if (!node || !node->IsElement())
        node = std::make_unique<TElement>(); // a tree of elements holds nothing else
    auto* child = static_cast<TElement*>(node.get());
    // UpdateContainer below climbs from the parent, so it is set before that call; the document is
    // handed over directly, which spares the child its own search.
    child->fParent = this;
    GetNodes()->Add(std::move(node));
    child->fDocument = Document();
    if (child->fDocument) {
        child->Index = child->fDocument->GenIndex();
        child->fDocument->TreeOrStylesChanged();
    }
    child->UpdateContainer();
    if (child->OwnsStyle()) {
        if (fStyle)
            child->fStyle->inherit(*fStyle);
    } else {
        child->ShareStyle(fStyle);
    }
    return child;
}

// The answer is cached. With no document at the root the cache stays null and each call searches
// again, so a subtree built apart can find its document later; Rebind clears the cache after a
// move.
THtDocument* TElement::Document() const
{
    if (!fDocument)
        fDocument = dynamic_cast<THtDocument*>(const_cast<TElement*>(this)->Root());
    return fDocument;
}

namespace {

// The node as an element; null for any other node. THTMLNode comes first among an
// element's bases, so the conversion moves no pointer.
TElement* AsElement(THTMLNode* Node)
{
    return Node && Node->IsElement() ? static_cast<TElement*>(Node) : nullptr;
}

} // namespace

// The children of an element are elements (AddChild makes them so): under a parent
// element a sibling needs no test.
TElement* TElement::Next() const
{
    if (const TElement* parent = Parent()) {
        const int32_t index = IndexInParent();
        return index >= 0 && index + 1 < parent->Count() ? parent->Element(index + 1) : nullptr;
    }
    return AsElement(NextSibling());
}

TElement* TElement::Previous() const
{
    const int32_t index = IndexInParent();
    if (index <= 0)
        return nullptr;
    if (const TElement* parent = Parent())
        return parent->Element(index - 1);
    return AsElement(fParent->Nodes()->Items(index - 1));
}

TElement* TElement::NextElement() const
{
    return AsElement(NextNode());
}

// Follows the last child down to the deepest one; a childless element answers itself.
// Last()->NextElement() therefore steps over a whole subtree, as RemoveDeferredElements does.
TElement* TElement::Last()
{
    TElement* e = this;
    while (e->Count() > 0)
        e = e->Element(e->Count() - 1);
    return e;
}

// The reverse of NextElement: with children A and B under P and A1 inside A, B gives A1, A1 gives
// A and A gives P.
TElement* TElement::PreviousElement() const
{
    if (TElement* previous = Previous())
        return previous->Last();
    return Parent();
}

TFlow* TElement::EnsureSelfFlow()
{
    if (!SelfFlow)
        SelfFlow = std::make_unique<TFlow>(this);
    return SelfFlow.get();
}

// Finds the nearest ancestor that can hold the element's box: for an element in an inline span in
// a block div, the div. Ancestors with display none are passed over unless they float or are
// positioned absolute or fixed.
void TElement::UpdateContainer()
{
    TElement* container = nullptr;
    for (TElement* e = Parent(); e && !container; e = e->Parent()) {
        const TElementStyle* s = e->fStyle;
        // Floats and absolute and fixed boxes are laid out as blocks whatever their
        // display: an inline one holds its content in its own box.
        if (s && ((s->Display() != dsInline && s->Display() != dsNone) || s->Float == fLeft ||
                  s->Float == fRight || s->Position() == epAbsolute || s->Position() == epFixed))
            container = e;
    }
    if (!container)
        container = Document();
    // With the same container as before the style is not bound again; Rebind sets Container to
    // null first to get past this.
    if (container == Container)
        return;
    Container = container;
    BindStyle();
}

void TElement::BindStyle()
{
    if (!OwnsStyle())
        return;
    fStyle->SetElement(this);
    fStyle->BindMeasures();
    fStyle->IntFontSize = fStyle->FontSize.MeasureToPixels();
}

// --- Insertion ---

void TElement::CheckInsert(const TElement* Reference, const TElement* E) const
{
    if (!Reference || Reference->fParent != this || fNodes.IsEmpty() || fNodes.IndexOf(Reference) < 0)
        throw Exception(QStringLiteral("Element not found"));
    // HasAsParent(E) means E lies above this element: putting it in here would make it its own
    // descendant and close a loop.
    if (!E || E == Reference || E == this || HasAsParent(E))
        throw Exception(QStringLiteral("An element cannot be inserted beside itself or into its own subtree"));
}

// Takes the element out of its parent without freeing it: the caller has to place or free it. The
// cached document stays until Rebind clears it.
void TElement::Detach()
{
    if (THtDocument* doc = fParent ? Document() : nullptr)
        doc->TreeOrStylesChanged();
    if (fParent && fParent->Count() > 0)
        fParent->Nodes()->Remove(this);
    fParent = nullptr;
}

void TElement::MoveUnder(TElement* NewParent)
{
    Detach();
    // Count() is read after Detach, so a move within the same parent still gives the right end: of
    // three children two remain, and the position is 2.
    NewParent->TakeChild(this, NewParent->Count());
}

// The list takes over the raw pointer. fParent is set before Rebind, which looks for the document,
// container and shared style from there.
void TElement::TakeChild(TElement* E, int32_t Position)
{
    GetNodes()->Insert(Position, E);
    E->fParent = this;
    E->Rebind();
    if (THtDocument* doc = Document())
        doc->TreeOrStylesChanged();
}

// After a move: the subtree's cached document, containers and style bindings follow the
// new place; a shared style is the new parent's.
void TElement::Rebind()
{
    fDocument = nullptr;
    if (!OwnsStyle())
        ShareStyle(Parent() ? Parent()->fStyle : nullptr);
    // Null makes UpdateContainer bind the style even when the container found is the old one.
    Container = nullptr;
    UpdateContainer();
    SetStyleCalculated(false);
    // Children come after their parent, whose new style a child without its own one takes over.
    for (THTMLNode* child : fNodes)
        static_cast<TElement*>(child)->Rebind();
}

void TElement::Insert(TElement* Reference, TElement* E, bool AfterReference)
{
    // Taken out first: the neighbours and the position below are then those of the tree without E.
    // With children E, X, Reference the place after Reference is 2, where before the removal it
    // would have been 3.
    E->Detach();
    if (AfterReference) {
        const TElement* next = Reference->NextElement();
        // An index between two neighbours spares renumbering the others: 3 and 4 give 3.5. Without
        // a following element it is one more than Reference's.
        E->Index = next ? TCurrency::Midpoint(Reference->Index, next->Index) : Reference->Index + 1;
    } else {
        const TElement* previous = Reference->PreviousElement();
        E->Index = previous ? TCurrency::Midpoint(Reference->Index, previous->Index) : Reference->Index - 1;
    }
    TakeChild(E, fNodes.IndexOf(Reference) + (AfterReference ? 1 : 0));
}

void TElement::InsertAfter(TElement* EAfter, TElement* E)
{
    CheckInsert(EAfter, E);
    if (!E->fParent)
        throw Exception(QStringLiteral("An element without a parent is inserted as a new element"));
    Insert(EAfter, E, true);
}

void TElement::InsertAfter(TElement* EAfter, std::unique_ptr<TElement> E)
{
    // E still owns the element while the check may throw, so a refused one is freed; release()
    // comes only after it passes.
    CheckInsert(EAfter, E.get());
    Insert(EAfter, E.release(), true);
}

void TElement::InsertBefore(TElement* EBefore, TElement* E)
{
    CheckInsert(EBefore, E);
    if (!E->fParent)
        throw Exception(QStringLiteral("An element without a parent is inserted as a new element"));
    Insert(EBefore, E, false);
}

void TElement::InsertBefore(TElement* EBefore, std::unique_ptr<TElement> E)
{
    CheckInsert(EBefore, E.get());
    Insert(EBefore, E.release(), false);
}

// --- Classes and inline CSS ---

void TElement::MarkDocumentChanged()
{
    if (THtDocument* doc = Document())
        doc->SetChanged(true);
}

bool TElement::HasClass(QStringView CSSClass) const
{
    // Spaces on both sides make the search match whole words: btn is not found in btn-big, as no
    // space follows it there. Case counts.
    const QString padded = u' ' + StyleClass() + u' ';
    return padded.contains(u' ' + CSSClass.toString() + u' ');
}

void TElement::AddClass(const QString& CSSClass)
{
    QStringList words = ClassWords(StyleClass());
    if (IndexOfWord(words, CSSClass) >= 0)
        return;
    words << CSSClass;
    SetClassWords(words);
}

void TElement::RemoveClass(const QString& CSSClass)
{
    QStringList words = ClassWords(StyleClass());
    const qsizetype index = IndexOfWord(words, CSSClass);
    if (index < 0)
        return;
    words.removeAt(index);
    SetClassWords(words);
}

void TElement::SetClassWords(const QStringList& Words)
{
    SetStyleClass(Words.join(u' ').trimmed());
    MarkDocumentChanged();
    SetStyleCalculated(false);
}

void TElement::AddCSS(const QString& css)
{
    // The first call makes the sheet and puts the declarations of SelfStyle() in before the new
    // ones, at the same weight: color:red there and color:blue in css become two rules in that
    // order.
    if (!Rare().SelfStyleSheet) {
        NeedRare().SelfStyleSheet = std::make_unique<THtStyleSheet>();
        const QString own = SelfStyle();
        if (!own.isEmpty())
            Rare().SelfStyleSheet->Parse(QStringLiteral("*{") + own + u'}', InlineStyleWeight);
    }
    Rare().SelfStyleSheet->Parse(QStringLiteral("*{") + css + u'}', InlineStyleWeight);
    SetStyleCalculated(false);
    MarkDocumentChanged();
}

void TElement::ClearCSS(QStringView PropName)
{
    if (!Rare().SelfStyleSheet)
        return;
    Rare().SelfStyleSheet->ClearProp(PropName);
    SetStyleCalculated(false);
    MarkDocumentChanged();
}

void TElement::SetInnerHTML(const QString& Value)
{
    THtDocument* owner = Document();
    // A layout or a paint walking the tree keeps it until it returns.
    if (owner && owner->DeferInnerHTML(this, Value))
        return;
    // Told while the old children still exist, since the base call below replaces them.
    if (owner)
        owner->ChildrenReplaced(this);
    THTMLNode::SetInnerHTML(Value);
    if (THtDocument* doc = Document()) {
        doc->SetChanged(true);
        doc->NeedRecalc = true;
        doc->NeedRepaint = true;
    }
    SetStyleCalculated(false);
}

void TElement::FastInnerHTML(TFastString& FS)
{
    // A nonzero FUserWidth goes into the width attribute first, so that the markup carries it;
    // reading the markup can thus change the element's attributes.
    if (Rare().FUserWidth != 0)
        SetAttr(QStringLiteral("width"), IntToStr(Rare().FUserWidth));
    THTMLNode::FastInnerHTML(FS);
}

void TElement::SetChecked(bool Value)
{
    Flags.set(efChecked, Value);
    // The style is recalculated only when the checked bit really changes; the flag above is set
    // even without a style.
    if (fStyle && fStyle->CurrentPC[pcChecked] != Value) {
        fStyle->CurrentPC.set(pcChecked, Value);
        SetStyleCalculated(false);
    }
}

// --- Debug dump ---

void TElement::Print(const QString& Offset, QStringList& L) const
{
    QString line = Offset;
    line.replace(u' ', QStringLiteral("&nbsp;"));
    line += QStringLiteral("<b>") + Tag() + QStringLiteral("</b>");
    const QString cls = StyleClass();
    if (!cls.isEmpty())
        line += u'.' + cls;
    const QString id = Id();
    if (!id.isEmpty())
        line += u'#' + id;
    line += QStringLiteral("<span color=\"green\">") + Content() + QStringLiteral("</span>");
    line += QStringLiteral(" [%1, %2]").arg(RealLeft()).arg(RealTop());
    auto addRect = [&line](const TRect& R) {
        line += QStringLiteral(" (%1, %2, %3, %4)").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
    };
    // Without rectangles of its own in SelfRects the element shows OuterRect instead.
    if (SelfRects.empty())
        addRect(OuterRect);
    else
        for (int32_t i = 0; i < int32_t(SelfRects.size()); ++i)
            addRect(Rects(i));
    line += QStringLiteral("<br>");
    L << line;
    for (const THTMLNode* child : fNodes)
        static_cast<const TElement*>(child)->Print(Offset + QStringLiteral("  "), L);
}

// --- What selectors read ---

const QString* TElement::AttributeRef(QStringView Name) const
{
    int32_t index;
    // The pointer leads into fAttributes and holds only until the attributes change; the id, class
    // and attribute views below share that limit.
    if (fAttributes.Find(Name, index))
        return &fAttributes.GetValue(index);
    return nullptr;
}

QStringView TElement::SelectorTag() const
{
    if (TagType == htComment || TagType == htCData)
        return {};
    return Tag();
}

QStringView TElement::SelectorId() const
{
    static constexpr QStringView name = u"id"; // measured once, when compiled
    const QString* id = AttributeRef(name);
    return id ? QStringView(*id) : QStringView();
}

QStringView TElement::SelectorClasses() const
{
    static constexpr QStringView name = u"class";
    const QString* classes = AttributeRef(name);
    return classes ? QStringView(*classes) : QStringView();
}

bool TElement::SelectorAttribute(QStringView name, QStringView& value) const
{
    const QString* v = AttributeRef(name);
    // A missing attribute leaves value untouched; one present but empty gives true with an empty
    // value, so the two can be told apart.
    if (!v)
        return false;
    value = *v;
    return true;
}

TCSSPseudo TElement::SelectorPseudo() const
{
    // Without a style no pseudo-class counts as set.
    return fStyle ? fStyle->CurrentPC : TCSSPseudo();
}

const ISelectorSubject* TElement::SelectorParent() const
{
    return Parent();
}

const ISelectorSubject* TElement::SelectorPreviousSibling() const
{
    return Previous();
}

// --- Conversions ---

uint32_t ColorToARGB(TColor Color)
{
    return ThemedColorToARGB(nullptr, Color);
}

TSRect MakeSRectLTRB(float left, float top, float right, float bottom)
{
    return MakeSRect(left, top, right, bottom);
}
