/*
 * Sets up the root element of a page and takes it from HTML text to computed styles. The
 * constructor gives it default font values, a style sheet and a surface, so these exist before the
 * first parse. Parse then empties the old tree, builds the new one, adds imported sheets and
 * computes styles, in that order.
 */
#include "html/engine/document.h"

#include "html/engine/engine_registry.h"
#include "html/engine/flow.h"
#include "html/engine/ht_style_sheet.h"
#include "html/engine/script_adapter.h"
#include "html/markup/html_parser.h"
#include "html/markup/pages.h"
#include "html/markup/surface.h"

int32_t CurrentPageHeight(const TSurface* S)
{
    if (!S || !S->Pages)
        return 0;
    const THtPages& pages = *S->Pages;
    return pages.CurrentPage ? pages.CurrentPage->Height : pages.PageHeight;
}

THtDocument::THtDocument()
{
    RegisterElementClasses();
    fDocument = this;
    Index = 0;
    fStyle->SetDisplay(dsBlock);
    fStyle->FontSize.SetMeasureUnit(muPX);
    fStyle->FontSize.SetMeasureValue(16);
    fStyle->FontName = QStringLiteral("Times");
    Styles = std::make_unique<THtStyleSheet>();
    Surface = std::make_unique<TSurface>();
    // During construction this virtual call runs THtDocument's own version, even when a derived
    // class overrides it.
    UpdateContainer();
}

THtDocument::~THtDocument()
{
    // The elements go first: they may still reach the document (its control) on their way.
    if (fNodes)
        fNodes->Clear();
}

THtmlNodeClass THtDocument::NodeClass()
{
    return NodeClassOf<THtDocument>("THtDocument");
}

void THtDocument::UpdateContainer()
{
    Container = this;
    BindStyle();
}

void THtDocument::Parse(const QString& html)
{
    if (fNodes)
        fNodes->Clear();
    // The document itself keeps number 0, so the next GenIndex call returns 1.
    IndexCounter = 1;
    Index = 0;
    NeedRecalc = true;
    {
        THtmlParser HP(html, false);
        QString closeTag;
        InternalParse(HP, closeTag);
    }
    if (fTag.isEmpty())
        fTag = QStringLiteral("body");
    // Only the imports listed so far are fetched: imports inside imported text are not.
    const QStringList imports = Styles->Imports();
    for (const QString& url : imports) {
        const QString text = GetURL(url, nullptr);
        // An import that yields no text, as when OnGetUrl is unset, is skipped and the page goes
        // on without it.
        if (!text.isEmpty())
            Styles->Parse(text);
    }
    // Must follow the import loop, or the imported rules would miss this computation.
    CalcStyle(Styles.get());
    EnsureSelfFlow()->Reset(true);
    if (fScriptAdapter)
        fScriptAdapter->Compile();
}

QString THtDocument::GetURL(const QString& Url, TElement* Element)
{
    return OnGetUrl ? OnGetUrl(this, Url, Element) : QString();
}

THtScriptAdapter* THtDocument::ScriptAdapter()
{
    if (!fScriptAdapter)
        fScriptAdapter = std::make_unique<THtScriptAdapter>();
    return fScriptAdapter.get();
}

int32_t THtDocument::PageBottom() const
{
    // With a page height of 1000, an outer bottom of 530 and an inner bottom of 500, content may
    // reach 1000 - 30 = 970.
    if (Surface && Surface->Paged())
        return CurrentPageHeight(Surface.get()) - (OuterRect.Bottom - InnerRect.Bottom);
    return InnerRect.Bottom;
}
