#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/controls/panel.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QScrollBar;
class TCustomImageList;
class THtPanel;
class THtScrollingStyleHook;

// The enumerations the panel publishes, known to Qt's meta-object system by name.
namespace HtPanelTypes {
Q_NAMESPACE
// How a panel shows a window scroll bar: hsbNone leaves the bar style off the window;
// with the other two the bar shows while the document is larger than the client area.
enum THtScrollbar : uint8_t { hsbNone, hsbAlways, hsbAuto };
Q_ENUM_NS(THtScrollbar)
} // namespace HtPanelTypes
using HtPanelTypes::THtScrollbar;
using enum HtPanelTypes::THtScrollbar;

// The class of document a panel makes: THtDocument or a descendant, made through this
// constructor.
using THtDocumentClass = THtDocumentPtr (*)();
template <class T>
THtDocumentPtr NewDocumentOf()
{
    return NewHtDocument<T>();
}

using TPanelNotifyEvent = std::function<void(THtPanel* Sender)>;
// The panel's wheel event: Handled starts false.
using TMouseWheelEvent =
    std::function<void(THtPanel* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
// DC is a canvas over the painted vertical bar, its origin at the bar's top-left.
using TVScrollBarPaintEvent = std::function<void(THtScrollingStyleHook* Sender, TCanvas* DC)>;

// The library's main control: a panel that owns one document, builds it from its HTML
// and Styles lines, paints it, scrolls it with its window bars, routes the mouse to it,
// shows the title of the element under the mouse as a hint and turns the document's
// callbacks into its own events.
//
// Offsets are device pixels (document pixels times the surface's scale) and never
// negative. The panel is the document's Control: scroll bars of elements with overflow
// become QScrollBars on its client area.
class THtPanel : public TPanel, public THtDocumentControl
{
    Q_OBJECT
    // Published, so that a form's description sets them by name from text.
    Q_PROPERTY(QString HTML READ HTMLText WRITE SetHTMLText)
    Q_PROPERTY(QString Styles READ StylesText WRITE SetStylesText)
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE SetAutoHeight)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(HtPanelTypes::THtScrollbar VerticalScrollBar READ VerticalScrollBar WRITE SetVerticalScrollBar)
    Q_PROPERTY(HtPanelTypes::THtScrollbar HorizontalScrollBar READ HorizontalScrollBar WRITE SetHorizontalScrollBar)
    Q_PROPERTY(bool TouchScroll MEMBER TouchScroll)
    Q_PROPERTY(bool LazyImageLoading MEMBER LazyImageLoading)
    Q_PROPERTY(bool BackgroundImageLoading MEMBER BackgroundImageLoading)

public:
    explicit THtPanel(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtPanel() override;

    // --- Properties ---
    TStrings& HTML() { return fHTML; }
    void SetHTML(const TStrings& Value) { fHTML.Assign(Value); }
    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    // The lists as text, as they are published.
    QString HTMLText() const { return fHTML.Text(); }
    void SetHTMLText(const QString& Value) { fHTML.SetText(Value); }
    QString StylesText() const { return fStyles.Text(); }
    void SetStylesText(const QString& Value) { fStyles.SetText(Value); }
    bool AutoHeight() const { return fAutoHeight; }
    void SetAutoHeight(bool Value);
    TCustomImageList* Images() const { return fImageList; }
    void SetImages(TCustomImageList* Value) { fImageList = Value; }
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool Value);
    THtScrollbar VerticalScrollBar() const { return FVScrollBar; }
    void SetVerticalScrollBar(THtScrollbar Value);
    THtScrollbar HorizontalScrollBar() const { return FHScrollBar; }
    void SetHorizontalScrollBar(THtScrollbar Value);
    const THtGetParamEvent& OnGetParam() const { return fOnGetParam; }
    void SetOnGetParam(THtGetParamEvent Value);

    bool TouchScroll = true;
    bool LazyImageLoading = false;
    bool BackgroundImageLoading = false;
    // Copied into each new document's printed-text map switch.
    bool PrintedTextMap = false;
    THtDocumentClass DocumentClass = &NewDocumentOf<THtDocument>;

    // --- Events ---
    THtTableColumnMoveEvent AfterTableColumnMoved;
    THtNotifyEvent OnElementClick;
    THtDragEndEvent OnElementDragEnd;
    THtNotifyEvent OnElementResizeEnd;
    TPanelNotifyEvent AfterPaint;
    TVScrollBarPaintEvent OnVScrollBarPaint;
    THtNotifyEvent OnUrlClick;
    THtNotifyEvent OnURLEnter;
    THtNotifyEvent OnURLExit;
    TMouseWheelEvent OnMouseWheel;
    TGetUrlEvent OnGetURL;
    TGetImageEvent OnGetImage;

    // --- State ---
    THtDocument* Doc() const { return fDoc.get(); }
    THtBalloonHint& HtHint() const { return *fHtHint; }
    TElement* HintElement = nullptr;
    TPoint MouseDownPos;
    float LastScale = 1;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    // Whether the window was made with the vertical or horizontal bar style.
    bool VBarVisible = false;
    bool HBarVisible = false;

    // --- Operations ---
    void Loaded() override;
    // Frees the document and builds a new one from the lists (Sender unused).
    virtual void CreateDocument(void* Sender);
    // The document's URL callback, also handed to the title hint.
    virtual QString DoGetURL(THtDocument* Sender, const QString& Url, TElement* Element);
    QByteArray DoGetImage(THtDocument* Sender, const QString& Url, TElement* Element);
    // Empties the draw cache and paints at once.
    void Repaint() override;
    // Scroll by device pixels; the window bars follow every scroll that moves.
    void Scroll(int32_t DX, int32_t DY, bool AUpdateScrollBars = true);
    void ScrollX(int32_t DX) { Scroll(DX, 0, false); }
    void ScrollY(int32_t DY) { Scroll(0, DY, false); }
    void UpdateScrollBars();
    void ScrollIntoView(TElement* E);
    void ScrollIntoTop(TElement* E);
    // Lays the document out again for the panel's size (or sizes the panel to it).
    void AdjustSize();
    // The style hook that paints the vertical window bar.
    THtScrollingStyleHook& StyleHook() const { return *fStyleHook; }

    // --- THtDocumentControl ---
    void ScrollBarCreated(THtScrollBar* Bar) override;
    void ScrollBarDestroyed(THtScrollBar* Bar) override;
    void ScrollArea(int32_t dx, int32_t dy, const TRect& Area) override;
    bool GetBoundsRect(TRect& R) const override;
    TWinControl* ControlsWindow() const override { return fClientControl.get(); }
    TWinControl* OwnerForm() const override;
    void WMDocChanged() override;
    void ElementFreed(TElement* E) override;

protected:
    // Shown (a tab or a stacked page coming up): the document is laid out at the size Qt
    // gives the panel now, whatever size it had while hidden.
    void showEvent(QShowEvent* E) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseLeave() override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    void FontChanged() override;
    void ColorChanged() override;
    void VisibleChanging() override;
    void WMVScroll(TScrollCode Code, int32_t Pos) override;
    void WMHScroll(TScrollCode Code, int32_t Pos) override;

    // The document's callbacks.
    void DoRepaint(TElement* Sender);
    void DoUrlEnter(TElement* Sender);
    void DoUrlExit(TElement* Sender);
    void DoElementEnter(TElement* E);
    void DoElementExit(TElement* E);
    void PanelDocClick(TElement* E);
    void DoSizeChanged(TElement* Sender);

private:
    // The panel whose document shows beneath this one's: the parent widget, or the
    // panel whose client area is the parent.
    THtPanel* ParentPanel() const;
    float Scale() const;
    // The document's rectangle in the view as it stands: the client rectangle moved by
    // the offsets (in document pixels), as the next paint draws the document.
    TRect ViewDrawRect() const;
    // Puts the document where the view now shows it, painted or not, so that positions,
    // hit tests and bringing elements into view answer for the view as it stands.
    void FollowView();
    // The element's rectangle in document pixels for bringing it into view.
    TRect ViewRect(TElement* E) const;
    void ApplyScrollBarStyles();
    // Shows the elements' bars where layout put them.
    void SyncElementBars();
    void PageScroll(bool Vertical, TScrollCode Code);
    void RootFontChanged();
    void RootColorChanged();

    TStrings fHTML;
    TStrings fStyles;
    THtGetParamEvent fOnGetParam;
    TCustomImageList* fImageList = nullptr;
    bool fAutoHeight = false;
    bool fTransparent = false;
    THtScrollbar FVScrollBar = hsbNone;
    THtScrollbar FHScrollBar = hsbNone;
    THtDocumentPtr fDoc;
    std::unique_ptr<THtBalloonHint> fHtHint;
    std::unique_ptr<TWinControl> fClientControl; // stands for the client area
    std::unique_ptr<THtScrollingStyleHook> fStyleHook;
    std::vector<std::pair<THtScrollBar*, QScrollBar*>> fElementBars;
    int32_t fSettling = 0; // nested size adjustments while the window bars settle
};
