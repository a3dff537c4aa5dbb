/*
 * Keeps one document per panel and hands it out through GetDoc, which compares the text stored in
 * the document with the panel's text and rebuilds on a difference. A changed bar font or style
 * list alone therefore does not rebuild it.
 */
#include "html/controls/tabs/ht_status_panel.h"

#include "html/controls/common/true_type_font.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"

#include <cstdlib>

THtStatusPanel::THtStatusPanel(TStatusBar& Owner) : TStatusPanel(Owner)
{
    SetStyle(psOwnerDraw);
}

THtStatusPanel::~THtStatusPanel() = default;

THtDocument* THtStatusPanel::GetDoc()
{
    if (fDoc && fDoc->Content() != Text())
        fDoc.reset();
    if (fDoc)
        return fDoc.get();
    TStatusBar& owner = StatusBar();
    auto* htOwner = dynamic_cast<THtStatusBar*>(&owner);
    auto doc = NewHtDocument();
    THtDocument* d = doc.get();
    d->Style()->WhiteSpace = wsNowrap;
    if (IsTrueTypeFont(owner.FontName()))
        d->Style()->FontName = owner.FontName();
    d->Style()->FontSize.SetMeasurePixels(std::abs(owner.FontHeight()));
    // The handler lives in the document it captures, so d stays valid whenever it runs.
    d->OnRepaint = [this, d](TElement*) {
        d->NeedRepaint = true;
        fRepaintAsked = true;
    };
    if (htOwner) {
        d->Styles->Parse(htOwner->Styles().Text(), -1, false);
        if (htOwner->OnGetURL)
            d->OnGetUrl = htOwner->OnGetURL;
        d->OnClick = htOwner->OnUrlClick;
    }
    d->Parse(Text());
    // Stores the source text that the next call compares; without it a non-empty text would be
    // parsed again on every call.
    d->SetContent(Text());
    fDoc = std::move(doc);
    fRepaintAsked = false;
    return d;
}
