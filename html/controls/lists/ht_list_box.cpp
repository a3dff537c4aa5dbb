// The HTML list box's item documents: built, measured, drawn and freed.
#include "html/controls/lists/ht_list_box.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/color_helpers.h"

#include <QResizeEvent>
#include <algorithm>

THtListBox::THtListBox(TComponent* AOwner, QWidget* Parent)
    : TListBox(AOwner, Parent), fHtHint(std::make_unique<THtBalloonHint>())
{
    SetClassName(QStringLiteral("THtListBox"));
    SetStyle(lbOwnerDrawVariable);
}

THtListBox::~THtListBox()
{
    LastMouseDoc = nullptr;
    fHtHint.reset();
    // The items' slots point into fDocs: the view must not draw them any more.
    Items().SetText(QString());
    fDocs.clear();
}

THtDocument* THtListBox::ItemDoc(int32_t Index) const
{
    return static_cast<THtDocument*>(Items().Objects(Index));
}

int32_t THtListBox::IndexOfDoc(const THtDocument* Doc) const
{
    const TListBoxStrings& items = Items();
    for (int32_t i = 0; i < items.Count(); ++i)
        if (items.Objects(i) == Doc)
            return i;
    return -1;
}

QString THtListBox::ItemMarkup(int32_t Index) const
{
    return Items().Strings(Index);
}

THtDocument* THtListBox::GetItemDoc(int32_t Index)
{
    if (THtDocument* doc = ItemDoc(Index))
        return doc;
    fDocs.push_back(NewHtDocument());
    THtDocument* doc = fDocs.back().get();
    Items().SetObject(Index, doc);
    doc->BeforePaint = [this](TElement* E) { ItemDocBeforePaint(E); };
    // The resolver comes before the parse, so that the item's linked style sheets are
    // fetched through it as well as its images.
    doc->OnGetUrl = [this](THtDocument* Sender, const QString& Url, TElement* Element) {
        return ItemDocGetURL(Sender, Url, Element);
    };
    doc->OnClick = [this](TElement* E) { ItemDocClick(E); };
    doc->OnURLEnter = [this](TElement* E) { ItemDocUrlEnter(E); };
    doc->OnURLExit = [this](TElement* E) { ItemDocUrlExit(E); };
    // The URL handler may change the items while the parse fetches a style sheet.
    THtDocument::TEntryScope keep(doc);
    try {
        doc->Styles->Parse(fStyles.Text(), -1, false);
        doc->Parse(ItemMarkup(Index));
    } catch (...) {
        // A document whose parse broke off is never laid out nor drawn half built: the
        // item has none, and the next measure or draw tries again.
        if (OwnsDoc(doc))
            FreeItemDoc(IndexOfDoc(doc));
        throw;
    }
    SetRootWidth(doc);
    keep.Close();
    return OwnsDoc(doc) ? doc : nullptr;
}

// The root is as wide as the client area, also through restyles (the computed root
// starts again from its saved base at each). A new client width measures the items
// again, and each measure gives the root the width of that moment.
void THtListBox::SetRootWidth(THtDocument* Doc)
{
    for (TElementStyle* s : {Doc->Style(), Doc->Style()->Base()})
        if (s)
            s->Width.SetMeasurePixels(ClientWidth());
}

bool THtListBox::OwnsDoc(const THtDocument* Doc) const
{
    return std::any_of(fDocs.begin(), fDocs.end(), [Doc](const THtDocumentPtr& D) { return D.get() == Doc; });
}

void THtListBox::resizeEvent(QResizeEvent* E)
{
    if (E->size().width() != E->oldSize().width())
        ForgetItemHeights();
    TListBox::resizeEvent(E);
}

void THtListBox::MeasureItem(int32_t Index, int32_t& Height)
{
    // A faulty item keeps the height it was proposed.
    try {
        THtDocument* doc = GetItemDoc(Index);
        if (!doc)
            return;
        // A handler of the layout (an image's URL) may clear the items: the document
        // stays until its height is read.
        THtDocument::TEntryScope keep(doc);
        SetRootWidth(doc);
        doc->CalcSize(ClientWidth());
        Height = doc->CalcHeight + 1;
        keep.Close();
    } catch (...) {
    }
}

namespace {

// Gives the element and every element under it the text colour on its computed style.
void PaintTextColor(TElement* E, uint32_t Color)
{
    if (TElementStyle* s = E->Style())
        s->SetTextColor(Color);
    for (int32_t i = 0; i < E->Count(); ++i)
        if (E->Nodes()->Items(i)->IsElement())
            PaintTextColor(E->Element(i), Color);
}

} // namespace

// The root's colours go on its computed style and on its saved base, from which the
// computed root starts again at each restyle; a restyle takes them down to the elements
// that inherit their colour. On a selected item every element, links and coloured text
// included, shows the highlight text colour on its computed style; a restyle gives each
// its own colour back once the item is no longer selected. A document being painted
// cannot be restyled: its next drawing does it.
void THtListBox::SetItemColors(THtDocument* Doc, bool Selected)
{
    const uint32_t background =
        Selected ? ColorToARGB(clHighlight) : ThemedColorToARGB(this, Color());
    const uint32_t text = Selected ? ColorToARGB(clHighlightText) : ThemedColorToARGB(this, FontColor());
    bool changed = false;
    for (TElementStyle* s : {Doc->Style(), Doc->Style()->Base()})
        if (s) {
            changed = changed || s->GetBackground()->Color != background || s->TextColor() != text;
            s->GetBackground()->Color = background;
            s->SetTextColor(text);
        }
    const bool highlighted = fHighlighted.count(Doc) > 0;
    if ((changed || (highlighted && !Selected)) && !Doc->Painting) {
        Doc->RecalcStyles();
        fHighlighted.erase(Doc);
    }
    if (Selected) {
        PaintTextColor(Doc, text);
        fHighlighted.insert(Doc);
    }
}

void THtListBox::DrawItem(int32_t Index, const TRect&, TOwnerDrawState State)
{
    // A faulty item draws nothing.
    try {
        THtDocument* doc = GetItemDoc(Index);
        if (!doc)
            return;
        // A handler of the paint may clear the items: the document stays until the
        // paint is undone on it.
        THtDocument::TEntryScope keep(doc);
        SetItemColors(doc, State[odSelected]);
        const TRect R = ItemRect(Index);
        doc->NeedRepaint = true;
        doc->BeforePaint = nullptr;
        struct TRestore
        {
            THtListBox* Box;
            THtDocument* Doc;
            ~TRestore()
            {
                // The canvas lives for this paint only.
                Doc->DestCanvas = nullptr;
                Doc->BeforePaint = [Box = Box](TElement* E) { Box->ItemDocBeforePaint(E); };
            }
        } restore{this, doc};
        doc->Draw(Canvas(), R);
    } catch (...) {
    }
}

// The document repaints by itself: it takes its item's colours and place, and the item
// is painted anew at the next paint event.
void THtListBox::ItemDocBeforePaint(TElement* Sender)
{
    THtDocument* doc = static_cast<THtDocument*>(Sender);
    const int32_t index = IndexOfDoc(doc);
    if (index < 0)
        return;
    SetItemColors(doc, Selected(index));
    const TRect R = ItemRect(index);
    doc->NeedRepaint = true;
    doc->DrawRect = R;
    doc->NeedRecalc = true;
    viewport()->update(QRect(R.Left, R.Top, R.Width(), R.Height()));
}

void THtListBox::FreeDoc(THtDocument* Doc)
{
    if (LastMouseDoc == Doc)
        LastMouseDoc = nullptr;
    fHighlighted.erase(Doc);
    const auto it = std::find_if(fDocs.begin(), fDocs.end(), [Doc](const auto& D) { return D.get() == Doc; });
    if (it != fDocs.end())
        fDocs.erase(it);
}

void THtListBox::FreeItemDoc(int32_t Index)
{
    THtDocument* doc = ItemDoc(Index);
    if (!doc)
        return;
    Items().SetObject(Index, nullptr);
    FreeDoc(doc);
}

void THtListBox::FreeAllItemDocs()
{
    for (int32_t i = 0; i < Items().Count(); ++i)
        FreeItemDoc(i);
}

void THtListBox::SetStyles(const TStrings& Value)
{
    fStyles.Assign(Value);
    LastMouseDoc = nullptr;
    FreeAllItemDocs();
    viewport()->update();
}

void THtListBox::Clear()
{
    LastMouseDoc = nullptr;
    FreeAllItemDocs();
    TListBox::Clear();
}

void THtListBox::DeleteString(int32_t Index)
{
    FreeItemDoc(Index);
    TListBox::DeleteString(Index);
}

void THtListBox::Loaded()
{
    TListBox::Loaded();
    for (const THtDocumentPtr& doc : fDocs) {
        doc->Styles->Parse(fStyles.Text(), -1, false);
        doc->RecalcStyles();
    }
    // Every item is measured again with the loaded styles; the items stay as they are,
    // with their documents and the selection.
    MeasureItemsAgain();
    Activated = true;
}
