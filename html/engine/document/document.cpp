// The document: creation, parsing, style computation and layout.
#include "html/engine/document/document.h"

#include "html/engine/cascade/default_style_sheet.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/animation_thread.h"
#include "html/engine/document/image_loader.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/dom/script_adapter.h"
#include "html/engine/events/mouse_event.h"
#include "html/engine/layout/flow.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/image_cache.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "html/markup/nodes/html_parser.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image.h"
#include "platform/runtime/serial_number.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace {

// Layout stamps are unique across documents: a run moved from one document to another
// never meets the stamp it kept in the first one.
uint32_t NextLayoutKeepStamp()
{
    static std::atomic<uint32_t> last{0};
    return NextSerialNumber(last);
}

} // namespace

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
    Event = std::make_unique<THtMouseEvent>();
    fStyle->SetDisplay(dsBlock);
    fStyle->FontSize.SetMeasureUnit(muPX);
    fStyle->FontSize.SetMeasureValue(16);
    fStyle->FontName = QStringLiteral("Times");
    // The rules of the engine-wide sheet stay that sheet's: the document files them only.
    Styles = std::make_unique<THtStyleSheet>();
    Styles->Assign(*DefaultStyleSheet());
    THtGlobal& global = HtGlobal();
    if (!global.Styles().isEmpty())
        Styles->Assign(*global.StyleSheet());
    OnGetUrl = [](THtDocument* Sender, const QString& Url, TElement* Element) {
        return HtGlobal().GetURL(Sender, Url, Element);
    };
    Surface = std::make_unique<TSurface>();
    Animations.OnAdded = [this] { SubscribetoAnimation(); };
    BodyElement = this;
    UpdateContainer();
}

THtDocument::~THtDocument()
{
    // No worker thread may reach the document once it is going: both calls return only
    // after a step or an image fetch of it in progress has ended.
    if (AnimationThreadStarted())
        AnimationThread().UnregisterDoc(this);
    if (ImageLoaderStarted())
        ImageLoader().Unsubscribe(this);
    // The elements go first: they may still reach the document (its control) on their way,
    // and they tell it of their end while its members are still there.
    PrintedTextMap.clear();
    fNodes.Clear();
    if (Before() || After()) {
        NeedRare().Before.reset();
        NeedRare().After.reset();
    }
    // The surface may still be drawing on the back buffer's canvas.
    if (Surface)
        Surface->SetCanvas(nullptr);
}

THtmlNodeClass THtDocument::NodeClass()
{
    return NodeClassOf<THtDocument>("THtDocument");
}

THtmlNodeClass THtDocument::GetElementClass(const QString& Tag)
{
    return ElementClassByTag(Tag);
}

void THtDocument::UpdateContainer()
{
    Container = this;
    BindStyle();
}

void THtDocument::Parse(const QString& html)
{
    // A handler called from layout or painting (an image or URL request) cannot have the
    // tree they walk replaced under them: the parse runs once the outermost engine call
    // returns.
    if (DeferEdit(TPendingEdit::pkParse, this, html))
        return;
    TEntryScope entry(this);
    ChildrenReplaced(this);
    {
        // The old tree goes while no animation step walks it.
        std::lock_guard lock(Sc);
        Selection.Clear();
        PrintedTextMap.clear(); // its runs go with the tree
        fNodes.Clear();
        DestCanvas = nullptr;
        IndexCounter = 1;
        Index = 0;
        NeedRecalc = true;
        {
            THtmlParser HP(html, false);
            QString closeTag;
            InternalParse(HP, closeTag);
        }
        if (Tag().isEmpty())
            SetTag(QStringLiteral("body"));
        FetchImports();
        UpdateView(0);
        CalcStyle(Styles.get());
        EnsureSelfFlow()->Reset(true);
        if (fScriptAdapter)
            fScriptAdapter->Compile();
    }
    entry.Close();
}

void THtDocument::FetchImports()
{
    QStringList& imports = Styles->Imports();
    // Only the imports listed so far are followed: those inside imported text are
    // dropped from the list again, so no later parse follows them either.
    const QStringList listed = imports;
    for (const QString& url : listed) {
        if (fFetchedImports.contains(url))
            continue;
        fFetchedImports.insert(url);
        const QString text = GetURL(url, nullptr);
        if (text.isEmpty())
            continue;
        const qsizetype before = imports.size();
        ParseSheetAt(*Styles, url, text);
        imports.resize(before);
    }
}

bool THtDocument::CalcStyle(THtStyleSheet* S)
{
    if (Painting)
        return false;
    std::lock_guard lock(Sc);
    fMediaResults = MediaResults();
    fStyle->SetDisplay(dsBlock);
    RunningElements.clear();
    InkBoundsValid = false; // shadows, transforms and positions may have changed
    TreeOrStylesChanged();
    return TElement::CalcStyle(S);
}

void THtDocument::RecalcStyles()
{
    std::lock_guard lock(Sc);
    SetStyleCalculated(false);
    CalcStyle(Styles.get());
}

void THtDocument::CalcSize(int32_t FixedWidth)
{
    TEntryScope entry(this);
    std::unique_lock whole(Sc);
    struct TLayoutScope
    {
        int32_t& Depth;
        explicit TLayoutScope(int32_t& D) : Depth(D) { ++Depth; }
        ~TLayoutScope() { --Depth; }
    };
    std::optional<TLayoutScope> laying(std::in_place, fLayoutDepth);
    const int32_t oldHeight = CalcHeight;
    // A new view size may switch @media rules on or off: then every style is computed
    // again.
    const bool mediaChanged = UpdateView(FixedWidth);
    if (mediaChanged)
        SetStyleCalculated(false);
    if (fChanged || mediaChanged)
        CalcStyle(Styles.get());
    // A layout under no stamp takes a fresh one, so that the first layout after a change
    // already keeps what later ones take (a window resized right after a document opened
    // lays out only what the new width moves).
    if (LayoutKeepStamp() == 0)
        fLayoutKeepStamp.store(NextLayoutKeepStamp(), std::memory_order_relaxed);
    NeedRecalc = false;
    NeedRepaint = true;
    DocOffsetX = DrawRect.Left;
    DocOffsetY = DrawRect.Top;
    if (Surface->Paged())
        GetPageBounds(coDefault, QString());
    const int32_t oldClientWidth = ClientWidth;
    const int32_t oldClientHeight = ClientHeight;
    ClientWidth = FixedWidth != 0 ? FixedWidth : DrawRect.Right - std::max(DrawRect.Left, 0);
    ClientHeight = DrawRect.Height();
    if (ViewportFontSizes && (ClientWidth != oldClientWidth || ClientHeight != oldClientHeight))
        DropCachedLengths();
    {
        TFlow flow(this);
        std::lock_guard lock(Sc);
        // Text is measured on a bitmap of one pixel, not on the host's canvas.
        QImage measuringBitmap = NewBitmapImage(1, 1);
        TCanvas measuringCanvas(&measuringBitmap);
        TCanvas* const hostCanvas = Surface->Canvas();
        struct TRestoreCanvas
        {
            TSurface* S;
            TCanvas* C;
            ~TRestoreCanvas() { S->SetCanvas(C); }
        } restore{Surface.get(), hostCanvas};
        Surface->SetCanvas(&measuringCanvas);
        Surface->DPI = measuringCanvas.PixelsPerInch();

        // The root's widths take the client width as their percentage base; min-width and
        // max-width hold it as they hold any block (a page's "body { max-width }").
        for (TMeasure* m : {&fStyle->Width, &fStyle->NeedLengths().MinWidth, &fStyle->NeedLengths().MaxWidth}) {
            m->Reset();
            m->SetBaseValue(ClientWidth);
        }
        const TMeasure& width = fStyle->Width;
        const int32_t W = ClampWidth(width.GetMeasureAuto() ? ClientWidth : width.MeasureToPixels());
        InnerWidth = W - OuterDeltaX() - InnerDeltaX();
        if (AdaptiveZoom) {
            const float scale = Surface->ScaleFactor();
            OuterRect = Rect(0, 0, int32_t(std::ceil(W / scale)), int32_t(std::ceil(ClientHeight / scale)));
        } else {
            OuterRect = Rect(0, 0, W, ClientHeight);
        }
        CalcRects();
        Container = this;
        flow.R = InnerRect;
        {
            // Pages are painted whole, without the reach of their paint.
            KeepsInk = !Surface->Paged();
            LayoutInkIndex.reset();
            struct TStopKeeping
            {
                bool& Keeps;
                ~TStopKeeping() { Keeps = false; }
            } stopKeeping{KeepsInk};
            Calc(&flow);
        }
        if (SelfFlow) {
            CalcWidth = OuterDeltaX() + InnerDeltaX() + SelfFlow->ContentWidth;
            CalcHeight = OuterDeltaY() + InnerDeltaY() + SelfFlow->Height;
        }
        CalcWidth = std::max(CalcWidth, ContentWidth);
        CalcHeight = std::max(CalcHeight, ContentHeight);
        OuterRect = Rect(0, 0, std::max(CalcWidth, OuterRect.Right), std::max(CalcHeight, ClientHeight));
        CalcRects();
        if (Surface->Paged())
            InkBoundsValid = false; // pages are painted whole
        else
            UpdateInkBounds(true);
        ResetCache();
    }
    laying.reset();
    whole.unlock();
    if (CalcHeight != oldHeight && OnSizeChanged)
        OnSizeChanged(this);
    entry.Close();
}

bool THtDocument::UpdateView(int32_t FixedWidth)
{
    int32_t width = FixedWidth != 0 ? FixedWidth : DrawRect.Right - std::max(DrawRect.Left, 0);
    int32_t height = DrawRect.Height();
    if (AdaptiveZoom) {
        const float scale = Surface->ScaleFactor();
        width = int32_t(std::ceil(width / scale));
        height = int32_t(std::ceil(height / scale));
    }
    fViewWidth = std::max(width, 0);
    fViewHeight = std::max(height, 0);
    return Styles && !Styles->MediaQueries().empty() && MediaResults() != fMediaResults;
}

std::vector<bool> THtDocument::MediaResults() const
{
    std::vector<bool> results;
    if (!Styles)
        return results;
    const TMediaView view = MediaView();
    for (const TCSSMediaQuery& q : Styles->MediaQueries())
        results.push_back(q->Matches(view));
    return results;
}

void THtDocument::DropCachedLengths()
{
    // Lengths in vw and vh are read afresh anyway; those in em and rem keep the pixels of
    // the font size they were first read at, which may follow the viewport.
    const auto drop = [](TElement* E) {
        if (E && E->OwnsStyle() && E->Style())
            E->Style()->ResetMeasures();
    };
    for (TElement* e = this; e; e = e->NextElement()) {
        drop(e);
        drop(e->Before());
        drop(e->After());
    }
}

void THtDocument::Animate(int32_t Step)
{
    // The values a step moves are read by layout and painting under the same lock.
    std::lock_guard lock(Sc);
    bool changed = false;
    if (Flags[efHasAnimatedImages] && ImageCache)
        for (int32_t i = 0; i < ImageCache->Count(); ++i) {
            THtImage* image = ImageCache->Objects(i);
            if (image->Animated() && image->NextFrame(Step)) {
                image->CheckFrame();
                changed = true;
            }
        }
    const THtAnimations::TStepResult step = Animations.Animate(Step);
    if (step.StyleChanged)
        SetChanged(true);
    // A moved width or zoom changes what layout would keep (the widths of a table's cells)
    // as a change of styles does.
    if (step.LayoutChanged)
        TreeOrStylesChanged();
    if (!changed && !step.Changed)
        return;
    NeedRepaint = true;
    if (step.LayoutChanged)
        NeedRecalc = true;
    else
        ResetCache();
}

void THtDocument::SubscribetoAnimation()
{
    // Always through the thread's list lock, even when the flag is set: the thread may
    // be about to let the document go for want of animations, and clears the flag only
    // under that lock.
    AnimationThread().RegisterDoc(this);
}

QString THtDocument::GetURL(const QString& Url, TElement* Element)
{
    return OnGetUrl ? OnGetUrl(this, Url, Element) : QString();
}

THtScriptAdapter* THtDocument::ScriptAdapter()
{
    if (!fScriptAdapter) {
        const CHtScriptAdapter& make = HtGlobal().ScriptAdapterClass;
        if (make)
            fScriptAdapter = make();
    }
    return fScriptAdapter.get();
}

int32_t THtDocument::PageBottom() const
{
    if (Surface && Surface->Paged())
        return CurrentPageHeight(Surface.get()) - (OuterRect.Bottom - InnerRect.Bottom);
    return InnerRect.Bottom;
}

void THtDocument::ElementFreed(TElement* E)
{
    fTreeGeneration.fetch_add(1, std::memory_order_relaxed);
    if (DragElement == E)
        DragElement = nullptr;
    if (SizingElement == E)
        SizingElement = nullptr;
    if (BodyElement == E)
        BodyElement = nullptr;
    if (Selection.StartElement == E || Selection.EndElement == E)
        Selection.Clear();
    if (Event && Event->fTarget == E)
        Event->fTarget = nullptr;
    if (!RunningElements.empty())
        std::erase(RunningElements, E);
    if (!PrintedTextMap.empty())
        std::erase_if(PrintedTextMap, [E](const THtTextRec& R) { return R.E == E; });
    if (!fPendingEdits.empty())
        std::erase_if(fPendingEdits, [E](const TPendingEdit& P) { return P.Target == E; });
    ChildrenReplaced(E);
    if (Control)
        Control->ElementFreed(E);
}

void THtDocument::ChildrenReplaced(TElement* E)
{
    for (TWalkFrame* f = fWalkTop; f; f = f->fOuter)
        if (f->fElement == E)
            f->fBroken = true;
}
