// The tab set's documents: built per tab text, measured and drawn in the tabs.
#include "html/controls/tabs/ht_tab_set.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"

#include <cstdlib>

THtTabSet::THtTabSet(TComponent* AOwner, QWidget* Parent)
    : TTabSet(AOwner, Parent), fBHint(std::make_unique<THtBalloonHint>())
{
    SetClassName(QStringLiteral("THtTabSet"));
    SetStyle(tsOwnerDraw);
}

THtTabSet::~THtTabSet()
{
    MarkDestroying();
    fDocs.clear();
    fBHint.reset();
}

// The root takes the control's font as it is: the name without asking whether it is
// scalable.
THtDocumentPtr THtTabSet::BuildTabDoc(const QString& Text)
{
    auto doc = NewHtDocument();
    doc->Style()->FontSize.SetMeasurePixels(std::abs(FontHeight()));
    doc->Style()->FontName = FontName();
    doc->SetContent(Text);
    doc->Styles->Parse(fStyles.Text(), -1, false);
    if (OnGetURL)
        doc->OnGetUrl = OnGetURL;
    // A new picture of the document is the tab set's next paint, never a drawing on
    // the canvas of a paint that has ended.
    doc->OnRepaint = [this](TElement*) {
        if (!ComponentState()[csDestroying])
            update();
    };
    doc->Parse(Text);
    return doc;
}

THtDocument* THtTabSet::GetTabDoc(int32_t Index)
{
    if (Index < 0 || Index >= Tabs().Count())
        return nullptr;
    const QStringList& texts = Tabs().Lines();
    while (int32_t(fDocs.size()) <= Index)
        fDocs.push_back(BuildTabDoc(texts[int32_t(fDocs.size())]));
    if (fDocs[size_t(Index)]->Content() != texts[Index])
        fDocs[size_t(Index)] = BuildTabDoc(texts[Index]);
    return fDocs[size_t(Index)].get();
}

THtDocument* THtTabSet::ExistingTabDoc(int32_t Index) const
{
    if (Index < 0 || Index >= count() || Index >= int32_t(fDocs.size()))
        return nullptr;
    return fDocs[size_t(Index)].get();
}

void THtTabSet::MeasureTab(int32_t Index, int32_t& TabWidth)
{
    THtDocument* doc = GetTabDoc(Index);
    if (!doc)
        return;
    // A handler of the layout (an image's URL) may change the tabs: the document stays
    // until its width is read.
    THtDocument::TEntryScope keep(doc);
    doc->CalcSize(1000);
    TabWidth = doc->CalcWidth + 10;
    keep.Close();
}

// The document sits 5 pixels in from the tab's sides, centred from top to bottom; the
// tab's selection shows in the shape the style draws.
void THtTabSet::DrawTab(TCanvas* TabCanvas, const TRect& R, int32_t Index, bool)
{
    THtDocument* doc = GetTabDoc(Index);
    if (!doc)
        return;
    const int32_t a = (R.Bottom - R.Top - doc->CalcHeight) / 2;
    LeftDelta = ItemRect(Index).Left - R.Left;
    doc->Draw(TabCanvas, Rect(R.Left + 5, R.Top + a, R.Right - 5, R.Bottom));
}
