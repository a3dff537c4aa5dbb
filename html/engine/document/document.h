#pragma once

#include "html/engine/document/doc_selection.h"
#include "html/engine/document/document_ptr.h"
#include "html/engine/document/document_animations.h"
#include "html/engine/dom/element.h"
#include "html/engine/dom/engine_globals.h"
#include "html/markup/css/css_section.h" // TCSSMedia
#include "platform/system/cursors.h"
#include "platform/runtime/geometry.h"
#include "platform/graphics/canvas.h"
#include "platform/system/shift_state.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TCustomImageList;
class TFlow;
class THtImage;
class THtImages;
class THtMouseEvent;
class THtScriptAdapter;
class THtScrollBar;
class THtStyleSheet;
class TSurface;
class TTextElement;
class TWinControl;

// What a document asks of the control that hosts it.
class THtDocumentControl
{
public:
    virtual ~THtDocumentControl() = default;

    // A scroll bar of an element's overflow state came into being or is going away; the
    // control shows the bar on itself while it exists.
    virtual void ScrollBarCreated(THtScrollBar* Bar) = 0;
    virtual void ScrollBarDestroyed(THtScrollBar* Bar) = 0;
    // Moves the pixels inside Area (control coordinates) by (dx, dy) and invalidates what
    // the move uncovers.
    virtual void ScrollArea(int32_t dx, int32_t dy, const TRect& Area) = 0;
    // The control's place in its parent and its size; false when the control cannot tell.
    virtual bool GetBoundsRect(TRect& R) const { return false; }
    // The window that native controls of the page (edits, drop-down lists, hosted
    // controls) are placed on, in the document's client coordinates; null when the host
    // has none, and the elements then make none.
    virtual TWinControl* ControlsWindow() const { return nullptr; }
    // The form the window belongs to: it owns the controls a page creates, and a hosted
    // control named in the page is looked for on it; "form." scripts call the invokable
    // methods of its widget. Null when there is none.
    virtual TWinControl* OwnerForm() const { return nullptr; }
    // Inside a library the animation thread calls this on the window thread, and waits,
    // when the document needs a new picture: the control restyles, lays out and repaints
    // it.
    virtual void WMDocChanged() {}
    // An element of the document is being freed: the control forgets it wherever it
    // keeps it (the element under its title hint).
    virtual void ElementFreed(TElement* E) {}
};

class THtDocument;

// The z-indexes in use, each once, ascending as signed numbers: the order of the paint
// passes, so negative z-indexes paint first (below everything else). It always holds 0.
class THtZList
{
public:
    THtZList() : fItems{0} {}

    // Puts Z in its place; false when it is there already.
    bool Add(int32_t Z)
    {
        const auto at = std::lower_bound(fItems.begin(), fItems.end(), Z);
        if (at != fItems.end() && *at == Z)
            return false;
        fItems.insert(at, Z);
        return true;
    }
    bool Contains(int32_t Z) const { return std::binary_search(fItems.begin(), fItems.end(), Z); }
    int32_t Count() const { return int32_t(fItems.size()); }
    int32_t operator[](int32_t Index) const { return fItems.at(size_t(Index)); }
    std::vector<int32_t>::const_iterator begin() const { return fItems.begin(); }
    std::vector<int32_t>::const_iterator end() const { return fItems.end(); }

private:
    std::vector<int32_t> fItems;
};

// The most pages one run of paged output produces.
inline constexpr int32_t MaxPrintPages = 1000;

// The height of the page being produced on a paged surface (the pages' page height while
// no page is current); 0 without pages.
int32_t CurrentPageHeight(const TSurface* S);

// One text piece printed on a page: the page, its rectangle in the page's pixels and the
// text run it belongs to.
struct THtTextRec
{
    int32_t Page = 0;
    TRect R;
    TElement* E = nullptr;
};

// Sender is the element concerned (the document for document-wide events).
using THtNotifyEvent = std::function<void(TElement* Sender)>;
// Resolves an image URL to the bytes of an image file.
using TGetImageEvent = std::function<QByteArray(THtDocument* Sender, const QString& Url, TElement* Element)>;
// A named parameter for an element.
using THtGetParamEvent = std::function<QString(TElement* Element, const QString& param)>;
using THtDragEndEvent = std::function<void(TElement* Element, TPoint Point)>;
using THtTableColumnMoveEvent = std::function<void(TElement* Table, int32_t OldIndex, int32_t NewIndex)>;

// The root element of a parsed page and the object a host control owns: it parses HTML
// into its tree, keeps the page's style sheet and computes styles, lays the tree out for
// the host's rectangle, paints it through a back buffer one z-index pass at a time,
// resolves URLs and images for its elements, answers element queries and saves its
// markup.
//
// A host creates the document, sets Control, its events and the root font, parses its
// own style lines into Styles, calls Parse, and later calls Draw from its paint handler;
// Recalc after a change of size, RecalcStyles (or SetChanged) after changing styles or
// classes from outside.
//
// Style computation, layout, painting and mouse routing hold the document's lock (Sc),
// and so does the animation thread while it steps the document: the values a step
// moves are never read half-written. Painting never runs inside another paint. A
// document is destroyed on the window thread without holding its own lock; a subclass
// that overrides Animate unregisters from the animation thread in its own destructor.
class THtDocument : public TElement
{
public:
    // Font "Times" 16 px, display block, scale 1, 96 DPI, media screen, the engine-wide
    // URL resolver, and a style sheet that shares the rules of the default sheet and of
    // the engine-wide sheet (when there are engine-wide style lines).
    THtDocument();
    ~THtDocument() override;

    static THtmlNodeClass NodeClass();

    // --- Life cycle and picture ---
    // Replaces the tree with the parsed HTML: style elements and linked sheets are filed
    // into Styles, scripts go to the script adapter; then every imported sheet not
    // fetched before is fetched once and parsed (imports inside imported sheets are not
    // followed), styles are computed and the scripts compiled.
    void Parse(const QString& html) override;
    // The cascade over the whole tree under the lock; true when a computed style
    // changed. Does nothing (false) during a paint.
    bool CalcStyle(THtStyleSheet* Styles) override;
    void RecalcStyles();
    // Lays the document out; FixedWidth 0 takes the width of DrawRect (from its left
    // edge, or from 0 when that lies to the left of the host).
    void CalcSize(int32_t FixedWidth);
    void Recalc() { CalcSize(0); }
    // The host's paint entry: R is the target rectangle in the canvas's coordinates.
    // Lays out first when needed. Entered during a paint it only marks NeedRepaint.
    using TElement::Draw;
    void Draw(TCanvas* Canvas, const TRect& R);
    // A new picture: the host's OnRepaint when set, else a paint on the last canvas.
    virtual void Repaint();
    void ResetCache() { CachedDrawRect = TRect(); }
    // One animation step of Step milliseconds (the animation thread's call, under the
    // lock): animated images of the cache and the running transitions move on, and the
    // flags tell what must be done again.
    virtual void Animate(int32_t Step);
    // Registers the document with the animation thread (adding an animation does it);
    // the thread lets it go again once nothing moves.
    void SubscribetoAnimation();
    // A host that scrolls by copying pixels must repaint fully.
    bool NeedFullRepaint() const { return HasFixedAttachment || HasBoxReflect; }
    // Paints the document at its last drawing rectangle into a recorded picture and
    // writes the picture's data to the file. False, and no file written, when the
    // document has no drawing rectangle yet (it was never drawn) or is being painted; a
    // file that cannot be written raises EFileError.
    bool SavetoMetafile(const QString& MetaFileName);
    // Narrows the surface's clip (rounded) to DrawRect; false, clip unchanged, when they
    // do not meet.
    bool ClipToDrawRect();

    // --- Tree ---
    THtmlNodeClass GetElementClass(const QString& Tag) override;
    // The document sits at the origin of its own frame.
    int32_t GetRealTop() const override { return 0; }
    // The document is its own container.
    void UpdateContainer() override;
    // The next document-order number.
    int32_t GenIndex() { return IndexCounter++; }
    // The script adapter, made on first use by the engine-wide adapter kind; null when
    // there is none.
    THtScriptAdapter* ScriptAdapter();
    // The lowest surface y that content may use on the current page: on a paged surface
    // the page's height less the document's bottom margin, border and padding; otherwise
    // the bottom of the document's content box.
    int32_t PageBottom() const;
    // Paged output: the band of the current page that the document's content may use, in
    // the page's pixels: inside the document's margins, border and padding on every side,
    // down to PageBottom. Each page is clipped to it; running elements stand outside it.
    TRect PageBand() const;

    // --- Paged output (html/engine/paging) ---
    // Renders the whole document into pages of the given size in millimetres, recorded
    // on the surface's pages (at most MaxPrintPages of them), with media print. False
    // when the document did not end within that many pages: the rest is not rendered.
    bool GeneratePagesforPrint(int32_t PageWidthMM, int32_t PageHeightMM);
    // Markup that shows PrintDoc's pages as sheets of a preview, one, two, four or six
    // pages a sheet (by HPages + VPages), each page an image whose source is its
    // zero-based index; empty for no PrintDoc.
    QString GeneratePrintPreviewTemplate(THtDocument* PrintDoc, int32_t Zoom, int32_t HPages, int32_t VPages);
    // The page size and orientation from the @page rule's size, or from CustomPageSize
    // and CustomOrientation when given, into PageWidth, PageHeight (millimetres) and
    // Orientation. The document's margins are those the @page rule declares, 4 mm on
    // every side it leaves open. A size word that is no page name, length or orientation
    // keeps the page as it was and is reported once on the debug output.
    void GetPageBounds(TCSSOrientation CustomOrientation, const QString& CustomPageSize);
    // The next page begins: Page counts on and the tree takes its place on it.
    void PageChanged() override;
    // Paged output: something of the document that starts SurfaceY pixels down the page
    // being drawn did not fit on it. The next page starts at the highest such point.
    void PageStopsAt(int32_t SurfaceY) { PageStop = std::min(PageStop, SurfaceY); }
    // Elements positioned running, repeated on every page; each is listed once.
    void AddRunningElement(TElement* E);
    // Paged output: whether line Line of the text run was printed whole on an earlier page.
    bool PrintedBefore(const TElement* Run, int32_t Line) const;
    // Paged output: line Line of a run of LineCount lines is printed whole on this page.
    void NotePrinted(const TElement* Run, int32_t Line, int32_t LineCount);
    // Records a text piece printed on the current page while EnablePrintedTextMap is set.
    void AddPrintedText(TTextElement* Text, const TRect& R);
    // The text run of the first recorded piece on page whose rectangle holds (x, y);
    // null when none.
    TTextElement* GetPrintedTextAt(int32_t page, int32_t x, int32_t y) const;

    // --- URLs and images ---
    // OnGetUrl's answer; empty without a handler.
    QString GetURL(const QString& Url, TElement* Element);
    // The image for a URL, by the first rule that applies: a "data:" URL is decoded from
    // its Base64 text; an image cached under the URL is returned; with
    // BackgroundImageLoading an empty placeholder, cached, that the image loader fills
    // later (marking NeedRecalc and NeedRepaint); OnGetImage's bytes; a
    // local file (only when OnGetUrl has been cleared; read relative to the program's
    // folder, never outside it); the text OnGetUrl returns. Images of the handlers are
    // cached, decoded data URLs and local files are not; the document owns all of them
    // until ResetImageCache or its end. Null when nothing gives an image.
    THtImage* GetImage(const QString& Url, TElement* Element);
    // Frees every image the document holds; their background requests are dropped.
    void ResetImageCache();
    // Counts the resets of the image cache. Whoever keeps an image of GetImage keeps the
    // count it was given under too, and asks again once the count has moved on: the
    // reset freed the image.
    uint32_t ImageGeneration() const { return fImageGeneration; }
    // Image data for hosts' image callbacks. A GIF, PNG or JPEG file as it is, any other
    // picture as a 32-bit bitmap file; empty for a blank name or on any error. The string
    // form holds one character per byte.
    static QByteArray ImageFiletoBytes(const QString& FileName);
    static QString ImageFiletoString(const QString& FileName);
    // The same for the bytes of a file read already (its name tells its kind), for hosts
    // that read files through a reader of their own.
    static QByteArray ImageFileDatatoBytes(const QString& FileName, const QByteArray& Bytes);
    // An item of an image list as a 32-bit bitmap file of the list's size, with alpha:
    // with a transparent drawing style black pixels stay transparent, otherwise every
    // pixel is opaque. The bytes form draws nothing for an index beyond the list.
    static QString ImageListItem(const TCustomImageList& ImageList, int32_t Index);
    static QByteArray ImageListItemtoBytes(const TCustomImageList& ImageList, int32_t Index);

    // --- Queries and output ---
    // Elements after the document in document order. Ids and values compare exactly.
    TElement* GetElementbyId(const QString& AID) const;
    void GetElementsbyID(const QString& ID, std::vector<TElement*>& List) const;
    // Every element whose attribute (empty when absent) equals AttrValue.
    void GetElementsbyAttr(const QString& AttrName, const QString& AttrValue, std::vector<TElement*>& List) const;
    // "name=value" per named input with a value; a later input of the same name
    // (compared ignoring ASCII case) replaces the earlier, an empty value removes it.
    const QStringList& FormValues();
    // The selected text of the text runs in document order; CR LF for each br.
    QString SelectedText() const override;
    // The markup of the children; the document's own tag is not written.
    QString GetInnerHTML() override;
    // The markup in the 8-bit code page, inside "<html>" ... "</html>" unless the
    // document's tag is "html".
    void SaveToFileANSI(const QString& FileName);
    // U+FEFF, "<html>", the markup and "</html>" in UTF-16 little-endian.
    void SavetoFileUnicode(const QString& FileName);

    // --- Elements leaving the tree ---
    // Takes E (an element of this document other than the document itself) out of its
    // parent and frees it with its subtree; a drag, resize or selection that pointed
    // into it is forgotten.
    void FreeElement(TElement* E);
    // Marks E to leave the tree once the mouse routing is done with it: an element that
    // ends its own existence from a mouse handler (a dropped group tag) must not vanish
    // while the routing still walks the tree or still calls it. The mouse entries call
    // RemoveDeferredElements when their pass is over.
    void RemoveAfterMousePass(TElement* E);
    void RemoveDeferredElements();

    // --- Hosts acting from handlers ---
    // A host may reparse, clear or rebuild the document, or let it go, from any handler
    // the engine calls. The tree generation moves on whenever an element of the tree is
    // freed; a walk that calls out to the host (an event, a script) keeps the generation
    // it started under and stops as soon as it has moved, so it never reads an element
    // that may have gone. The press and release walks are finer (TWalkFrame): they stop
    // where the element they walk was freed or had its children replaced, and go on past
    // a child that freed itself. The document itself outlives its own engine calls:
    // Release frees it at once when none runs, otherwise it frees its tree at once and the
    // rest when the outermost call returns.
    //
    // While a layout or a paint walks the tree, Parse, SetInnerHTML and FreeElement leave
    // it as it is: they are queued and run, in the order asked, when the outermost engine
    // call returns. An error one of them raises then is raised by that call on its way
    // out when it is a host's call (Parse, CalcSize, Draw, Repaint, OnMouseMove,
    // OnMouseDown, OnMouseWheel); when the outermost call could not raise it (the
    // animation thread's step, or a call whose own error is on its way), the error is
    // kept and raised by the next of those calls to end.
    uint32_t TreeGeneration() const { return fTreeGeneration.load(std::memory_order_relaxed); }
    // Called by an element of this document that is being freed: the document (and its
    // control) forget it wherever they hold it.
    void ElementFreed(TElement* E);
    // Called by an element whose children are about to be replaced as a whole (its inner
    // HTML set, the document parsed): the press and release walks over it stop.
    void ChildrenReplaced(TElement* E);
    // Whether mouse routing, painting, layout or parsing of the document is under way.
    bool InEngineCall() const { return fEntryDepth > 0; }
    // Whether a layout or a paint walks the tree now: changes of the tree wait.
    bool TreeLocked() const { return fLayoutDepth > 0 || Painting; }
    // Queues E's new inner HTML while the tree is locked; false (nothing queued) when it
    // is not.
    bool DeferInnerHTML(TElement* E, const QString& Html) { return DeferEdit(TPendingEdit::pkInnerHTML, E, Html); }
    // How hosts free a document: see above. Its events are cut at once, so nothing more
    // of the released document reaches the host.
    static void Release(std::unique_ptr<THtDocument> Doc);
    // Marks an engine entry for the time it runs: the outermost one frees a document
    // released meanwhile, and runs the changes of the tree that were queued while it
    // could not change.
    class TEntryScope
    {
    public:
        explicit TEntryScope(THtDocument* D) : fDoc(D) { ++D->fEntryDepth; }
        // Without Close (an error on its way, a caller that cannot raise): an error of
        // the queued changes is kept for the host's next call.
        ~TEntryScope();
        // Ends the entry; the outermost one raises the first error of the queued changes,
        // or one kept from before. Nothing of the document may be touched afterwards: it
        // may have been freed.
        void Close();
        TEntryScope(const TEntryScope&) = delete;
        TEntryScope& operator=(const TEntryScope&) = delete;

    private:
        THtDocument* fDoc;
        bool fClosed = false;
    };
    // The frame of a walk over E's children that calls out to the host (a press or a
    // release): Broken once E was freed or its children were replaced as a whole, after
    // which the walk touches neither E nor its children again.
    class TWalkFrame
    {
    public:
        TWalkFrame(THtDocument& D, TElement* E) : fDoc(D), fElement(E), fOuter(D.fWalkTop) { D.fWalkTop = this; }
        ~TWalkFrame() { fDoc.fWalkTop = fOuter; }
        TWalkFrame(const TWalkFrame&) = delete;
        TWalkFrame& operator=(const TWalkFrame&) = delete;
        bool Broken() const { return fBroken; }

    private:
        friend class THtDocument;
        THtDocument& fDoc;
        TElement* fElement;
        TWalkFrame* fOuter;
        bool fBroken = false;
    };

    // Styles must be computed again before the next layout.
    bool Changed() const { return fChanged; }
    // A change of styles outside the cascade (a transition step, a class set by hand)
    // also leaves the reach of the subtrees' paint to be measured again.
    void SetChanged(bool Value)
    {
        fChanged = Value;
        if (Value) {
            InkBoundsValid = false;
            TreeOrStylesChanged();
        }
    }
    // Layout keeps what depends only on the tree and the styles (where a text run stands
    // among its neighbours) while this stamp holds; 0 means nothing may be kept. A change
    // of the tree or of styles sets it to 0, and the next layout takes a fresh stamp.
    // Layout itself ends the stamp where it settles a display (a float or a positioned box
    // becomes a block): runs beside the box may have read its display before.
    uint32_t LayoutKeepStamp() const { return fLayoutKeepStamp.load(std::memory_order_relaxed); }
    void TreeOrStylesChanged() { fLayoutKeepStamp.store(0, std::memory_order_relaxed); }

    // --- Mouse input ---
    // The host's mouse entries, in the host's client coordinates. A move is routed
    // through the element tree one z-index layer at a time from the top down: it sets
    // and clears :hover, fires the enter and exit events, moves a drag, resizes, and
    // chooses the cursor (then shown as the screen's). Moves before the first paint are
    // ignored, and whatever a move raises is dropped. A host reports the pointer leaving
    // it as a move to a point outside the page, such as (-100, -100).
    void OnMouseMove(int32_t X, int32_t Y, TShiftState State);
    // Press (Down) and release: :active, clicks from the innermost element outwards,
    // the start and end of drags and resizes. Exceptions reach the host; the first one
    // a click raises does so once the release has been routed to every element.
    void OnMouseDown(int32_t X, int32_t Y, bool Down);
    // Offers the wheel to the elements under MousePos, which is taken as the page point
    // (and becomes the event's).
    void OnMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    // The element under the client point: of the elements there (of tag ATag and with
    // the class AStyleClass, when not empty) the last in document order among those of
    // the highest z-index; null when none.
    TElement* GetElementAt(int32_t X, int32_t Y, const QString& ATag = {}, const QString& AStyleClass = {});
    // The host's event, then the element's "onclick" ("onmouseover", "onmouseout")
    // attribute through the script adapter.
    void DoOnClick(TElement* Sender);
    void DoElementEnter(TElement* Sender);
    void DoElementExit(TElement* Sender);

    // --- Events ---
    THtNotifyEvent OnClick;
    THtNotifyEvent OnRepaint; // when set, Repaint asks the host instead of painting
    THtNotifyEvent OnURLEnter;
    THtNotifyEvent OnURLExit;
    THtNotifyEvent OnElementEnter;
    THtNotifyEvent OnElementExit;
    THtNotifyEvent BeforePaint;   // at the start of every paint
    THtNotifyEvent OnSizeChanged; // after a layout that changed the document's height
    TGetUrlEvent OnGetUrl;        // the engine-wide resolver in a new document
    TGetImageEvent OnGetImage;
    THtGetParamEvent OnGetParam;
    THtDragEndEvent OnElementDragEnd;
    THtNotifyEvent OnElementResizeEnd;
    THtTableColumnMoveEvent AfterTableColumnMoved;

    // --- State ---
    std::unique_ptr<TSurface> Surface;
    std::unique_ptr<THtStyleSheet> Styles;
    std::unique_ptr<THtImages> ImageCache; // made on first use
    std::recursive_mutex Sc;               // held by style computation and layout
    THtZList fZList;                       // one paint pass per entry
    TCSSMedia Media = cmScreen;            // selects the @media rules
    // What the @media conditions are evaluated against: Media and the size of the view of
    // the coming (or last) layout, in CSS pixels.
    TMediaView MediaView() const { return {Media, fViewWidth, fViewHeight}; }
    THtDocumentControl* Control = nullptr;
    THtAnimations Animations;              // the running transitions
    TDocSelection Selection;
    TWeakCanvas DestCanvas;        // the canvas of the current (or last) Draw, until freed
    TRect DrawRect;                // the host rectangle of the current (or last) Draw
    TRect CachedDrawRect;          // the rectangle of the last double-buffered paint
    TSRect CachedClipRect;         // the clip of the current paint, in document pixels
    int32_t DocOffsetX = 0;        // DrawRect's top-left at the last layout or paint
    int32_t DocOffsetY = 0;
    int32_t ClientWidth = 0;       // the viewport of the last layout
    int32_t ClientHeight = 0;
    int32_t IndexCounter = 1;
    int32_t MaxZIndex = 0;
    TElement* BodyElement = nullptr; // the element whose content width is the page's
    std::vector<TElement*> RunningElements;
    // Set by the animation and image loader threads as well as by the window thread.
    std::atomic<bool> NeedRecalc{true};    // the layout is out of date
    std::atomic<bool> NeedRepaint{false};  // the picture is out of date
    std::atomic<bool> SubscribedtoAnimation{false}; // registered with the animation thread
    std::atomic<bool> DocumentVisible{true}; // the host shows it; only then it animates
    bool NeedDoubleRecalc = false;  // a mouse move must restyle twice
    bool Painting = false;          // a paint is in progress
    bool ShowImages = true;
    bool DoubleBuffered = true;     // paint through the back buffer
    bool EnableSelection = false;   // the surface keeps its canvas between paints
    bool DesignerGrid = false;
    bool LazyImageLoading = false;
    bool BackgroundImageLoading = false; // images are fetched on the image loader thread
    bool HasFixedAttachment = false;
    bool HasBoxReflect = false;
    bool AdaptiveZoom = false;      // the viewport is the client size over the scale factor
    float Opacity = 1;              // a transparent host sets 0.5
    THtDocument* ParentDocument = nullptr; // painted beneath this one
    int32_t Page = 0;               // the page being produced in paged output
    int32_t NextRealTop = 0;        // paged output: where the next page starts drawing
    // The page being drawn: where its highest unprinted content starts (INT32_MAX while
    // all fits), and whether a line of content ended on it (a forced break before a box
    // at the page's top would only leave the page empty).
    int32_t PageStop = INT32_MAX;
    bool PagePrinted = false;
    bool PageForcedBreak = false; // a forced or avoided break ended the page
    // Paged output: for each text run, the page (counted from 1) on which each of its
    // lines was printed whole inside the page's band, 0 for one not printed so. A page
    // that takes a box up again for what it left out prints none of them twice.
    std::unordered_map<const TElement*, std::vector<int32_t>> PrintedLines;
    int32_t PageWidth = 0;          // GetPageBounds: the page in millimetres
    int32_t PageHeight = 0;
    TCSSOrientation Orientation = coPortrait;
    bool EnablePrintedTextMap = false;
    std::vector<THtTextRec> PrintedTextMap;
    // Dragging and resizing.
    TElement* DragElement = nullptr;
    TElement* SizingElement = nullptr;
    TPoint DragPoint;
    int32_t DragX = 0;
    int32_t DragY = 0;
    // The reach of every subtree's paint (TElement::InkTop), kept at the end of layout and
    // after a change of styles; painting passes by subtrees outside the view only while it
    // is valid. The children of long containers have it indexed for a binary search.
    // AfterLayout: right after a layout on screen, which kept the reach of content
    // (TElement::KeepContentInk) that the walk then takes instead of walking that content.
    void UpdateInkBounds(bool AfterLayout = false);
    std::atomic<bool> InkBoundsValid{false};
    // The layout stamp the last walk ran under (0: none or nothing kept).
    uint32_t InkWalkStamp = 0;
    bool KeepsInk = false; // set while a layout on screen runs
    // Some style's font size is given in vw or vh: a layout at a new viewport size drops
    // the cached pixels of every style's lengths (those in em follow the font).
    bool ViewportFontSizes = false;
    std::shared_ptr<struct TInkIndex> InkIndex;
    // The indexes layout made of the long containers whose content it kept, for the walk
    // after that layout.
    std::shared_ptr<struct TInkIndex> LayoutInkIndex;
    int32_t TransformsApplied = 0; // translations and rotations in force while painting
    TCursor Cursor = crDefault;           // chosen by the last mouse move
    std::unique_ptr<THtMouseEvent> Event; // the last mouse event, for scripts

private:
    // The paint routine: clip, back buffer, the document beneath, one pass per z-index,
    // the copy to the destination.
    void PaintDocument();
    // Draws ParentDocument on Target at R and gives it back its own rectangle and canvas.
    void PaintParentDocument(TCanvas* Target, const TRect& R);
    void FetchImports();
    // Takes the view size of a layout at FixedWidth (0: the host rectangle's width).
    // True when that changes what the @media conditions of Styles answer since the last
    // style computation.
    bool UpdateView(int32_t FixedWidth);
    // What each of the @media conditions of Styles answers for the current view.
    std::vector<bool> MediaResults() const;
    // Drops the cached pixels of the lengths of every style in the tree.
    void DropCachedLengths();
    // A point of the control's client area in page coordinates, as the view now stands.
    TPoint ClientToPage(int32_t X, int32_t Y) const;
    // Sets the event's page point from a client point.
    void SetEventPage(int32_t X, int32_t Y);
    // The routing of OnMouseMove and OnMouseDown, inside their engine entry.
    void RouteMouseMove(int32_t X, int32_t Y, TShiftState State);
    void RouteMouseDown(int32_t X, int32_t Y, bool Down);
    // Runs the element's event attribute through the script adapter when it has one.
    void RunEventAttribute(TElement* Sender, const QString& Name);
    THtImage* CacheImage(const QString& Url, std::unique_ptr<THtImage> Image);
    THtImage* KeepImage(std::unique_ptr<THtImage> Image);
    // Paged output: a new run starts from the first page, with every element's page
    // breaks, printed lines and table rows as before any page was drawn.
    void ResetPaging();
    // Writes a size word of the @page rule that names no page on the debug output, once.
    void ReportPageSizeWord(const QString& Word);

    // Takes every element out of :active (a release whose routing stopped early).
    void ClearActive();
    // Cuts the host's events and the control, so that a released document calls nobody.
    void CutHost();

    std::atomic<bool> fChanged{false};
    std::vector<QString> fReportedPageSizeWords; // size words already reported
    std::atomic<uint32_t> fTreeGeneration{0};
    std::atomic<int32_t> fEntryDepth{0}; // engine entries running (TEntryScope)
    int32_t fLayoutDepth = 0;    // layouts running: the tree must stay as it is
    bool fReleased = false;      // the host let the document go during an engine call
    // A change of the tree asked for during layout or painting.
    struct TPendingEdit
    {
        enum TKind : uint8_t { pkParse, pkInnerHTML, pkFree } Kind;
        TElement* Target; // the document for a parse
        QString Html;
    };
    std::vector<TPendingEdit> fPendingEdits;
    std::exception_ptr fDeferredError; // kept for the host's next call
    TWalkFrame* fWalkTop = nullptr;    // the innermost press or release walk
    // Queues a change of the tree while it is locked; false (nothing queued) otherwise.
    bool DeferEdit(TPendingEdit::TKind Kind, TElement* Target, const QString& Html = {});
    // The end of the outermost engine entry: the queued changes run and a released
    // document is freed. Answers the first error of the changes, or one kept from
    // before; nothing of the document may be touched once it returns.
    std::exception_ptr LeaveOutermostEntry();
    std::atomic<uint32_t> fLayoutKeepStamp{0};
    bool fRemovalsPending = false; // some element is marked to leave after the mouse pass
    std::unique_ptr<THtScriptAdapter> fScriptAdapter;
    // While a release is routed: where DoOnClick keeps the first error of a click.
    std::exception_ptr* fClickError = nullptr;
    std::unique_ptr<QStringList> fFormValues;
    std::vector<std::unique_ptr<THtImage>> fUncachedImages;
    uint32_t fImageGeneration = 0;
    QSet<QString> fFetchedImports;
    int32_t fViewWidth = 0; // see MediaView
    int32_t fViewHeight = 0;
    std::vector<bool> fMediaResults; // MediaResults at the last style computation
    std::unique_ptr<TFlow> TempFlow; // the flow the root is painted with
    QImage B;                        // the back buffer
    std::unique_ptr<TCanvas> BCanvas;
};

// A new document of class T, owned as hosts own documents.
template <class T = THtDocument>
THtDocumentPtr NewHtDocument()
{
    return THtDocumentPtr(new T());
}

