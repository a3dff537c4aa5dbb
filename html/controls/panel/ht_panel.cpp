// The panel's life: creation, building the document, painting, and the changes of font,
// colour, visibility and properties that reach the document.
#include "html/controls/panel/ht_panel.h"

#include "html/controls/common/true_type_font.h"
#include "html/controls/panel/scrolling_style_hook.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/runtime/rounding.h"

#include <QScrollBar>
#include <cstdlib>

namespace {

// The no-colour value: a transparent panel's root lets the document beneath show.
constexpr uint32_t NoColor = 0x1FFFFFFF;

} // namespace

THtPanel::THtPanel(TComponent* AOwner, QWidget* Parent)
    : TPanel(AOwner, Parent), fHtHint(std::make_unique<THtBalloonHint>()),
      fClientControl(std::make_unique<TWinControl>(Viewport(), nullptr, false)),
      fStyleHook(std::make_unique<THtScrollingStyleHook>(*this))
{
    SetClassName(QStringLiteral("THtPanel"));
    SetFont(QStringLiteral("Times"), 16);
    // Run-time creation: the panel is loaded at once.
    Loaded();
}

THtPanel::~THtPanel()
{
    MarkDestroying();
    fHTML.OnChange = nullptr;
    fStyles.OnChange = nullptr;
    fDoc.reset();
    fHtHint.reset();
}

void THtPanel::Loaded()
{
    TPanel::Loaded();
    fHTML.OnChange = [this] { CreateDocument(nullptr); };
    fStyles.OnChange = [this] { CreateDocument(nullptr); };
    CreateDocument(nullptr);
}

// A Qt widget paints without a parent, so a panel always has a document after a build.
void THtPanel::CreateDocument(void*)
{
    // A handler of the old document may be what asks for the new one: the old one goes
    // once the engine's call into it has returned.
    fDoc.reset();
    for (const auto& [bar, widget] : fElementBars)
        delete widget;
    fElementBars.clear();
    // The hint belonged to an element of the old document.
    HintElement = nullptr;
    if (fHtHint->ShowingHint())
        fHtHint->HideHint();

    THtDocumentPtr doc = DocumentClass();
    THtDocument* d = doc.get();
    d->OnGetUrl = [this](THtDocument* Sender, const QString& Url, TElement* Element) {
        return DoGetURL(Sender, Url, Element);
    };
    d->OnGetImage = [this](THtDocument* Sender, const QString& Url, TElement* Element) {
        return DoGetImage(Sender, Url, Element);
    };
    d->OnRepaint = [this](TElement* Sender) { DoRepaint(Sender); };
    d->OnURLEnter = [this](TElement* Sender) { DoUrlEnter(Sender); };
    d->OnURLExit = [this](TElement* Sender) { DoUrlExit(Sender); };
    d->OnElementEnter = [this](TElement* E) { DoElementEnter(E); };
    d->OnElementExit = [this](TElement* E) { DoElementExit(E); };
    d->OnClick = [this](TElement* E) { PanelDocClick(E); };
    d->OnGetParam = fOnGetParam;
    d->OnSizeChanged = [this](TElement* Sender) { DoSizeChanged(Sender); };
    d->OnElementDragEnd = [this](TElement* E, TPoint P) {
        if (OnElementDragEnd)
            OnElementDragEnd(E, P);
    };
    d->OnElementResizeEnd = [this](TElement* E) {
        if (OnElementResizeEnd)
            OnElementResizeEnd(E);
    };
    d->AfterTableColumnMoved = [this](TElement* Table, int32_t OldIndex, int32_t NewIndex) {
        if (AfterTableColumnMoved)
            AfterTableColumnMoved(Table, OldIndex, NewIndex);
    };
    d->LazyImageLoading = LazyImageLoading;
    d->BackgroundImageLoading = BackgroundImageLoading;
    if (IsTrueTypeFont(FontName()))
        d->Style()->FontName = FontName();
    d->Style()->FontSize.SetMeasurePixels(std::abs(FontHeight()));
    // The panel's styles come before the page's own.
    d->Styles->Parse(fStyles.Text(), -1, false);
    d->Control = this;
    d->Style()->GetBackground()->Color = ThemedColorToARGB(this, Color());
    d->Style()->fTextColor = 0xFF000000;
    d->EnablePrintedTextMap = PrintedTextMap;
    fDoc = std::move(doc);
    fDoc->Parse(fHTML.Text());
    if (fAutoHeight) {
        fDoc->CalcSize(width());
        SetHeight(fDoc->CalcHeight);
    }
    fDoc->DrawRect = ClientRect();
    fDoc->DestCanvas = Canvas();
    if (fTransparent)
        fDoc->Opacity = 0.5f;
    OffsetX = 0;
    OffsetY = 0;
    Repaint();
    // Qt defers the paint of a window that is not exposed yet; the layout that paint
    // makes is made here, so that the bars get the document's size at once.
    if (fDoc->NeedRecalc && !fDoc->Painting)
        fDoc->Recalc();
    UpdateScrollBars();
}

float THtPanel::Scale() const
{
    return fDoc && fDoc->Surface ? fDoc->Surface->ScaleFactor() : 1.0f;
}

THtPanel* THtPanel::ParentPanel() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    if (auto* panel = dynamic_cast<THtPanel*>(parent))
        return panel;
    auto* panel = dynamic_cast<THtPanel*>(parent->parentWidget());
    return panel && panel->Viewport() == parent ? panel : nullptr;
}

void THtPanel::Paint()
{
    if (ComponentState()[csDestroying] || ComponentState()[csLoading] || !isVisible())
        return;
    if (!fDoc) {
        TPanel::Paint();
        return;
    }
    const QRect& clip = PaintClipRect();
    fDoc->Surface->SetClipRect(float(clip.left()), float(clip.top()), float(clip.right() + 1),
                               float(clip.bottom() + 1));
    const float scale = Scale();
    const TRect R = ViewDrawRect();
    // Set at every paint, so that a document beneath that has gone is never drawn.
    THtPanel* parent = fDoc->Opacity != 1 ? ParentPanel() : nullptr;
    fDoc->ParentDocument = parent ? parent->Doc() : nullptr;
    if (fDoc->ParentDocument)
        fDoc->Style()->GetBackground()->Color = NoColor;
    fDoc->Draw(Canvas(), R);
    // A layout in the paint may have moved the view (a page grown or shrunk).
    FollowView();
    LastScale = scale;
    SyncElementBars();
    if (fDoc->NeedRepaint)
        Invalidate();
    if (AfterPaint)
        AfterPaint(this);
}

void THtPanel::Repaint()
{
    if (fDoc)
        fDoc->ResetCache();
    TPanel::Repaint();
}

void THtPanel::DoRepaint(TElement*)
{
    if (!ComponentState()[csDestroying])
        Invalidate();
}

void THtPanel::SetAutoHeight(bool Value)
{
    fAutoHeight = Value;
    AdjustSize();
}

void THtPanel::SetTransparent(bool Value)
{
    fTransparent = Value;
    if (!fDoc)
        return;
    fDoc->Opacity = Value ? 0.5f : 1.0f;
    // A paint over a parent panel's document took the root's colour away; an opaque
    // document paints its own again, not the no-colour over stale pixels.
    if (!Value)
        fDoc->Style()->GetBackground()->Color = ThemedColorToARGB(this, Color());
    fDoc->NeedRepaint = true;
    Repaint();
}

void THtPanel::SetVerticalScrollBar(THtScrollbar Value)
{
    if (Value == FVScrollBar)
        return;
    FVScrollBar = Value;
    ApplyScrollBarStyles();
}

void THtPanel::SetHorizontalScrollBar(THtScrollbar Value)
{
    if (Value == FHScrollBar)
        return;
    FHScrollBar = Value;
    ApplyScrollBarStyles();
}

// The window is made anew with the bar styles: the bars start from nothing.
void THtPanel::ApplyScrollBarStyles()
{
    VBarVisible = FVScrollBar != hsbNone;
    HBarVisible = FHScrollBar != hsbNone;
    SetWindowScrollBars(VBarVisible, HBarVisible);
    UpdateScrollBars();
}

void THtPanel::SetOnGetParam(THtGetParamEvent Value)
{
    fOnGetParam = std::move(Value);
    if (fDoc)
        fDoc->OnGetParam = fOnGetParam;
}

void THtPanel::Resize()
{
    // Hidden (a tab not shown yet), the panel lays out nothing now, but the first paint
    // must not draw the layout made at the old size.
    if (fDoc && !isVisible() && !fDoc->Painting) {
        FollowView();
        fDoc->NeedRecalc = true;
    }
    AdjustSize();
}

void THtPanel::showEvent(QShowEvent* E)
{
    TPanel::showEvent(E);
    RunGuarded([this] { AdjustSize(); });
}

void THtPanel::ElementFreed(TElement* E)
{
    if (E != HintElement)
        return;
    HintElement = nullptr;
    if (fHtHint && fHtHint->ShowingHint())
        fHtHint->HideHint();
}

void THtPanel::AdjustSize()
{
    if (ComponentState()[csLoading] || !isVisible() || !fDoc)
        return;
    // A bar that a paint's layout showed or hid resized the client area in the middle of
    // that paint: the next paint lays the page out for the new size.
    if (fDoc->Painting) {
        fDoc->NeedRecalc = true;
        Invalidate();
        return;
    }
    // Showing or hiding a window bar resizes the client area, which comes back here;
    // a few rounds settle it.
    if (fSettling > 3)
        return;
    ++fSettling;
    if (fAutoHeight) {
        fDoc->CalcSize(width());
        SetHeight(fDoc->CalcHeight);
    } else {
        fDoc->DrawRect = ClientRect();
        fDoc->Recalc();
        UpdateScrollBars();
    }
    --fSettling;
    TPanel::Repaint();
}

void THtPanel::FontChanged()
{
    if (!fDoc)
        return;
    const int32_t size = std::abs(FontHeight());
    for (TElementStyle* s : {fDoc->Style(), fDoc->Style()->Base()}) {
        if (!s)
            continue;
        s->FontSize.SetMeasurePixels(size);
        s->FontName = FontName();
    }
    fDoc->RecalcStyles();
    Repaint();
}

void THtPanel::ColorChanged()
{
    if (!fDoc)
        return;
    const uint32_t color = ThemedColorToARGB(this, Color());
    if (TElementStyle* base = fDoc->Style()->Base())
        base->GetBackground()->Color = color;
    fDoc->Style()->GetBackground()->Color = color;
    fDoc->RecalcStyles();
    Repaint();
}

void THtPanel::VisibleChanging()
{
    if (fDoc)
        fDoc->DocumentVisible = !isVisible();
}

// A call from the animation thread, run on the window thread: an event boundary.
void THtPanel::WMDocChanged()
{
    RunGuarded([this] {
        if (!fDoc)
            return;
        if (fDoc->Changed()) {
            fDoc->CalcStyle(fDoc->Styles.get());
            fDoc->SetChanged(false);
        }
        if (fDoc->NeedRecalc)
            fDoc->Recalc();
        Repaint();
    });
}

bool THtPanel::GetBoundsRect(TRect& R) const
{
    R = BoundsRect();
    return true;
}

TWinControl* THtPanel::OwnerForm() const
{
    return ControlOf(window());
}
