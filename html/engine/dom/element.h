#pragma once

#include "html/engine/dom/element_list.h"
#include "html/engine/style/element_style.h"
#include "html/markup/css/selector_subject.h"
#include "html/markup/nodes/html_node.h"
#include "html/markup/strings/inline_vector.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/geometry.h"
#include "platform/system/shift_state.h"
#include "platform/graphics/system_colors.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;
class TFlow;
class TGPGraphicsPath;
class TGPTextureBrush;
class TElementBackground;
struct TGPRectF;
class THtDocument;
class THtStyleSheet;
class TOverflowData;

// The per-element state set read and written by layout, painting, paging and mouse handling.
enum TElementFlag : uint8_t {
    efDrag,              // a drag is in progress
    efDragMoved,         // the drag has moved
    efHasFloatElements,  // some child floats; float scans are skipped otherwise
    efHasAnimatedImages,
    efHSizeTracking,     // the user is resizing the width
    efVSizeTracking,     // the user is resizing the height
    efPBBeforeProcessed, // page-break bookkeeping of paged output
    efPBAfterProcessed,
    efPBINsideProcessed,
    efDrawed,            // set while painting
    efCompletelyDrawn,
    efSelfStyleProcessed,
    efDesignerSelected,  // the designer outline is shown
    efChecked,
    efSizeCalculated,    // layout has sized the element
    efRemoveAfterMousePass, // leaves the tree when the mouse routing is done with it
    efInkSkippable,      // painting may pass the element by when its ink lies outside the view
    efContentInkKept,    // layout measured the reach of the box's content (see KeepContentInk)
    efInkSettled,        // layout measured the block's own reach in its container (TChildInkKeep)
    efInkChildrenKept,   // from a box's children's layout to its end: none was left to the walk
    efInkChildrenLeft,   // ... and some (inline content) are measured at the box's end
    efNoPositionedChildren, // the latest layout of the children met none absolute or fixed
    efInlineLevelPositioned, // an absolute or fixed box whose style was inline-level before layout made it a block
    efStyleCalculated,   // the computed style follows the sheets (StyleCalculated)
    efOwnsStyle          // fStyle is the element's own object, freed with it (OwnsStyle)
};
using TElementFlags = std::bitset<efOwnsStyle + 1>;

// Makes a new computed style of one style class.
using TElementStyleClass = std::unique_ptr<TElementStyle> (*)();

// The weight of the rules of an element's style attribute and presentational attributes.
inline constexpr int32_t InlineStyleWeight = static_cast<int32_t>(0xFF000000u);

// The base of every node of a rendered document: a markup node with a computed style, the
// box rectangles layout fills in, a line flow for its children, the ::before and ::after
// pseudo-elements, a private sheet for inline and presentational CSS, and state flags.
//
// Geometry: OuterRect (margin box), BorderRect and InnerRect (content box) are whole
// pixels in the frame of the container's content box; RealLeft/RealTop give the document
// position, SurfaceLeft/SurfaceTop the position on the drawing surface. Inline content
// keeps one rectangle per line in SelfRects.
//
// Every child an element adds is an element. The virtual operations with empty bodies
// here belong to layout, painting, the cascade and mouse handling; element kinds and the
// later stages of the engine fill them in.
class TElement : public THTMLNode, public ISelectorSubject
{
public:
    TElement();
    ~TElement() override;

    bool IsElement() const final { return true; }

    static THtmlNodeClass NodeClass();

    // --- Tree ---
    // Adds a child of class C (an element class; anything else gives a TElement), numbers
    // it, gives it its container and binds its style to this element's.
    THTMLNode* AddChild(THtmlNodeClass C) override;
    // The registered class for the tag: the root answers from the engine's tag registry.
    THtmlNodeClass GetElementClass(const QString& Tag) override;

    TElementList* Elements() { return static_cast<TElementList*>(GetNodes()); }
    // The child at Index (Index within 0..Count-1). Inline: layout and painting ask for
    // children millions of times.
    TElement* Element(int32_t Index) const
    {
        return static_cast<TElement*>(fNodes.Items(Index));
    }
    // The document at the root of the tree; null when the root is no document.
    THtDocument* Document() const;
    // The parent as an element; null at the root or under a node of another kind. Inline:
    // layout asks for parents millions of times.
    TElement* Parent() const
    {
        THTMLNode* parent = THTMLNode::Parent();
        return parent && parent->IsElement() ? static_cast<TElement*>(parent) : nullptr;
    }
    TElement* Next() const;
    TElement* Previous() const;
    // The depth-first successor and predecessor in the whole tree.
    TElement* NextElement() const;
    TElement* PreviousElement() const;
    // The deepest last descendant; the element itself without children.
    TElement* Last();

    // Makes E the next sibling of EAfter (or the previous one of EBefore), a child of this
    // element; E leaves its current parent first and is numbered between its new
    // neighbours. Raises "Element not found" when the reference is no child of this
    // element, and refuses to put an element beside itself or inside its own subtree;
    // the tree is unchanged then. An element without a parent is handed over as a
    // unique_ptr.
    void InsertAfter(TElement* EAfter, TElement* E);
    void InsertAfter(TElement* EAfter, std::unique_ptr<TElement> E);
    void InsertBefore(TElement* EBefore, TElement* E);
    void InsertBefore(TElement* EBefore, std::unique_ptr<TElement> E);
    // Makes the element the last child of NewParent, keeping its place in document order
    // (its Index): the nesting repairs of parsing, also those of element kinds outside
    // the engine.
    void MoveUnder(TElement* NewParent);

    TFlow* EnsureSelfFlow();

    // --- Attributes, classes and inline CSS ---
    QString Id() const { return GetAttr(u"id"); }
    void SetId(const QString& Value) { SetAttr(QStringLiteral("id"), Value); }
    QString StyleClass() const { return GetAttr(u"class"); }
    void SetStyleClass(const QString& Value) { SetAttr(QStringLiteral("class"), Value); }
    QString SelfStyle() const { return GetAttr(u"style"); }
    void SetSelfStyle(const QString& Value) { SetAttr(QStringLiteral("style"), Value); }

    // Whether the class attribute holds the word (case-sensitive).
    bool HasClass(QStringView CSSClass) const;
    // Adds or removes a class word (compared ignoring case); a change marks the document
    // changed and the style for recomputation.
    void AddClass(const QString& CSSClass);
    void RemoveClass(const QString& CSSClass);
    // Adds declarations to the element's own sheet at the inline weight (the style
    // attribute goes in first when the sheet is made).
    void AddCSS(const QString& css);
    // Removes a property from the element's own sheet.
    void ClearCSS(QStringView PropName);

    void SetInnerHTML(const QString& Value) override;
    void FastInnerHTML(TFastString& FS) override;

    bool GetChecked() const { return Flags[efChecked]; }
    bool Checked() const { return GetChecked(); }
    void SetChecked(bool Value);
    bool StyleCalculated() const { return Flags[efStyleCalculated]; }
    void SetStyleCalculated(bool Value) { Flags[efStyleCalculated] = Value; }
    void SetFlag(TElementFlag Flag, bool Value) { Flags.set(Flag, Value); }
    TElementStyle* Style() const { return fStyle; }
    // Whether the style is the element's own (text runs share their parent's).
    bool OwnsStyle() const { return Flags[efOwnsStyle]; }
    int32_t UserWidth() const { return Rare().FUserWidth; }

    // --- Parsing ---
    // Repairs the nesting for the start tag just read, then reads attributes and children.
    void InternalParse(THtmlParser& HP, QString& CloseTag) override;
    // Takes the attributes over and applies them; style and script bodies and linked
    // style sheets go to the document.
    void ParseAttributes(THtmlParser& HP) override;

    // --- Geometry helpers ---
    int32_t RealLeft() const { return GetRealLeft(); }
    int32_t RealTop() const { return GetRealTop(); }
    int32_t SurfaceLeft() const { return GetSurfaceLeft(); }
    int32_t SurfaceTop() const { return GetSurfaceTop(); }
    int32_t PageX() const;
    int32_t PageY() const;
    TPoint ClientToDestCanvas(TPoint P) const;
    TPoint ClienttoDocument(TPoint P) const;
    int32_t SurfaceX(int32_t x) const;
    int32_t SurfaceY(int32_t y) const;
    // Where a host places hints for the element's first line.
    TPoint AbsolutePosition() const;
    bool InFixedBox() const;
    // The nearest ancestor positioned relative, absolute or fixed; else the document
    // (the root of a tree without one).
    TElement* PositionedAncestor() const;
    // x + d, or x - d for right-to-left content.
    void AdvanceX(int32_t& x, int32_t d) const;
    // The box's paddings (inner), margins and borders (outer) across and down, and its
    // margin, border and padding on one side. Inline: layout asks them of every box and
    // run, and most styles have none of them.
    int32_t InnerDeltaX() const { return fStyle ? fStyle->PaddingPixels(1, 3) : 0; }
    int32_t InnerDeltaY() const { return fStyle ? fStyle->PaddingPixels(0, 2) : 0; }
    int32_t OuterDeltaX() const { return fStyle ? fStyle->MarginPixels(1, 3) + fStyle->BorderPixels(1, 3) : 0; }
    int32_t OuterDeltaY() const { return fStyle ? fStyle->MarginPixels(0, 2) + fStyle->BorderPixels(0, 2) : 0; }
    int32_t LeftDelta() const { return fStyle ? SideDelta(*fStyle, 3) : 0; }
    int32_t RightDelta() const { return fStyle ? SideDelta(*fStyle, 1) : 0; }
    // The width the box's style or user fixes, else its container's less its own margins,
    // borders and paddings; 100000 at the root of the chain.
    int32_t DeclaredWidth() const;
    // An outer width W held to the min-width and max-width, which bound the content box;
    // max-width is applied last and wins.
    int32_t ClampWidth(int32_t W) const;
    // BorderRect and InnerRect from OuterRect: the margins, then the borders and
    // paddings taken off (and 10 px more off the right of a list item's content box for
    // its marker); InnerWidth and InnerHeight follow.
    void CalcRects();
    // Inline layout: the children go into the container's Flow; one rectangle per line.
    void CalcInline(TFlow* Flow);
    // An inline-block: laid out as a box of its own, placed at the pen like a word.
    void CalcInlineBlock(TFlow* Flow);
    // How far floats reach into the content box from the left (right) over the band
    // y1..y2 of the element's own frame: the earlier floating children and, through the
    // container chain, the floats of outer containers.
    int32_t GetLeft(int32_t y1, int32_t y2, const TElement* LastElement) const;
    int32_t GetRight(int32_t y1, int32_t y2, const TElement* LastElement) const;
    int32_t LeftFloatsBottom(const TElement* Child) const;
    int32_t RightFloatsBottom(const TElement* Child) const;
    // Paged output: the subtree prints all its lines again on this page (the header rows
    // a table repeats, a running box).
    void ResetPrintedLines();
    // The debugging view of the subtree: one line per element, children indented by two
    // more spaces.
    void Print(const QString& Offset, QStringList& L) const;

    // --- Virtual operations, in slot order ---
    virtual int32_t GetRealLeft() const;
    virtual int32_t GetRealTop() const;
    virtual int32_t GetSurfaceLeft() const;
    virtual int32_t GetSurfaceTop() const;
    virtual void SetUserWidth(int32_t Value)
    {
        if (Value != Rare().FUserWidth)
            NeedRare().FUserWidth = Value;
    }
    // Lays the children out into the element's own flow at the current InnerRect and
    // sizes the element from what they took.
    virtual void CalcInnerElements();
    // Block layout: trial size, content, final width and height, placement in Flow.
    virtual void CalcBlock(TFlow* Flow);
    virtual void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    virtual void DrawInline(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    // An element without a table model of its own is painted as the block that layout
    // made of it; table elements paint their rows and cells themselves.
    virtual void DrawTable(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) { DrawBlock(Canvas, Flow, ZIndex); }
    virtual void DrawBorder();
    // The container is the nearest ancestor that is displayed as a box, floats or is
    // positioned absolute or fixed; else the document. A change binds the style again.
    virtual void UpdateContainer();
    // Binds an own style to this element and its document: its lengths and the cached
    // whole-pixel font size.
    virtual void BindStyle();
    virtual bool IsOutOfFlow() const;
    // Whether the element is a running box or stands inside one.
    bool InRunningBox() const;
    // Whether the outer width (height) is known before the content is laid out; a
    // successful call writes it to W (H). Called with CalcWidth (CalcHeight).
    virtual bool FixedWidth(int32_t& W);
    virtual bool FixedHeight(int32_t& H);
    virtual TElementStyleClass ElementStyleClass() const;
    // Mirrors a right-to-left element's line rectangles and inline box within the lines
    // of Flow, its container's flow; inline content then mirrors its children.
    virtual void MirrorRTL(TFlow* Flow);
    virtual void CreateStyle();
    virtual void DrawBlock(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    // A presentational attribute (lower-case name); others are ignored here.
    virtual void ParseAttribute(const QString& Name, const QString& Value);
    // Places a running, absolute or fixed box (relative boxes only take their rectangles).
    virtual void CalcPosition();
    // Lays the element out in its container's Flow by its display.
    virtual void Calc(TFlow* Flow);
    // Asks the memory for what the layout of the element reads besides the object itself:
    // its style, own flow and list of children (a text run: its text, word widths and
    // lines). The object must have arrived; nothing waits for the rest
    // (layout::TChildPrefetch).
    virtual void PrefetchForLayout() const;
    // Asks the memory for the children of the element, once its list of them has
    // arrived: the array of them, or the only child itself.
    void PrefetchChildrenForLayout() const;
    // The bytes from an element's address that layout::TChildPrefetch asks for before it
    // knows the element's class: those of the largest kind laid out in numbers, a text run.
    static constexpr size_t PrefetchBytesOfObject = 560;
    // Computes the style of the element and of its subtree from Styles (and the element's
    // own sheet); true when something changed that needs a repaint. An element whose
    // style is calculated, under a parent that is too, only passes the call on to its
    // children.
    virtual bool CalcStyle(THtStyleSheet* Styles);
    // Paints the element in one z-index pass: its own box and decorations in the pass of
    // its own z-index, its content in every pass at or above it.
    virtual void Draw(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    // Whether some part of the element lies in the surface's visible area.
    virtual bool InView() const;
    // Whether the document point (X, Y) lies on the element or, unless SelfOnly, on one
    // of its descendants (not past a box that clips both overflow axes).
    virtual bool HitTest(int32_t X, int32_t Y, bool SelfOnly);
    // Whether the document point (X, Y) lies on one of the children other than text runs
    // (or their descendants): the descendant half of HitTest.
    bool HitTestChildren(int32_t X, int32_t Y);
    // A click handed on to a form element (a label's target); nothing here.
    virtual void DoMouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore) {}
    // A move at the document point (X, Y) in the pass of ZIndex: moves a drag, resizes,
    // or sets and clears :hover with the enter and exit events and the cursor. Handled
    // tells that an element above has taken the move. True when the element or a
    // descendant is under the pointer and takes it.
    virtual bool MouseMove(int32_t X, int32_t Y, TShiftState State, bool Handled, int32_t ZIndex);
    // A press (Down) or release in the pass of ZIndex: resize grips, :active, drags, and
    // clicks of the elements both active and hovered, children first, until one sets
    // Ignore.
    virtual void MouseDown(int32_t X, int32_t Y, bool Down, bool& Ignore, int32_t ZIndex);
    // Whether the element and every ancestor show (ShownItself all the way up).
    bool Visible() const;
    // Whether the element itself shows, its ancestors aside: it is not displayed none.
    virtual bool ShownItself() const;
    // Paged output: a new page begins. The element and its subtree (unless a page break
    // after it was taken) tell the document where the next page starts.
    virtual void PageChanged();
    // The rectangle of one line of the element in the container's content frame: the
    // border box for boxes, the line's rectangle for inline content, aligned vertically
    // within its line. A line the container's flow does not have gives the border box
    // unmoved (boxes) or an empty rectangle (inline content).
    virtual TRect Rects(int32_t Line) const;
    // The characters of the element that the document's selection covers, as displayed:
    // a text run's; other elements hold none of their own.
    virtual QString SelectedText() const { return {}; }
    // Ends the drag at the document point (X, Y): a box that moved keeps its new place
    // (as left and top in its inline style) unless it was or is static. It may free the
    // element: nothing touches the element after it.
    virtual void EndDrag(int32_t X, int32_t Y);

    // --- Mouse ---
    // Offers the wheel to the children when the point is on the element.
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    // Arms the element for dragging from the document point (X, Y): it rises above
    // normal content and a static element becomes relative while it is dragged.
    void BeginDrag(int32_t X, int32_t Y);
    // The search behind GetElementAt, over the subtree in document order: an element
    // under the point, of tag Tag and with the class CSSClass (when not empty), replaces
    // Result unless Result's z-index is higher.
    void FindElementAt(int32_t X, int32_t Y, TElement*& Result, const QString& CSSClass, const QString& Tag);
    // The end of a group tag's drag at the document point (X, Y).
    void DropGroupTag(int32_t X, int32_t Y);

    // --- Painting ---
    // The child at Index; null outside the children.
    TElement* ChildAt(int32_t Index) const;
    // The border box on the drawing surface; the body's covers the whole document.
    TRect PaintingRect() const;
    // The rectangle whose outline runs through the middle of R's border lines.
    TGPRectF BorderPathRect(const TRect& R) const;
    // The outline of BorderPathRect(R) with the border radii (winding fill); empty for a
    // rectangle without area.
    TGPGraphicsPath BorderPath(const TRect& R) const;
    // The outline of exactly the pixels of R with the border radii times RadiusScale.
    TGPGraphicsPath BoxPath(const TRect& R, float RadiusScale = 1) const;
    // The brush of the background image of B with its first tile at (DX, DY) from the
    // border box's top-left; null while there is no decoded image or images are off.
    TGPTextureBrush* BackgroundBrush(int32_t DX, int32_t DY);
    TGPTextureBrush* BackgroundBrush(TElementBackground& B, int32_t DX, int32_t DY);
    // The box decorations, painted in the element's own pass.
    void DrawShadow(TCanvas* Canvas);
    void DrawBackground(TCanvas* Canvas);
    // Paints the background B (this element's or, for a table cell, its row's) over the
    // element's box.
    void DrawBackground(TCanvas* Canvas, TElementBackground& B);
    // Blurs what has been painted inside the content box so far.
    void BlurContentBox(TCanvas* Canvas);
    void DrawListItem(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    // The CSS translation or rotation, put on the graphics for the element's own pass and
    // taken off again.
    void ApplyTransform();
    void ResetTransform();
    void DrawSelectionOutline();
    void DrawDesignerGrid();
    void DrawBoxReflect(TCanvas* Canvas);
    // R times the surface's scale factor, rounded half away from zero: device pixels.
    TRect ScaleRect(const TRect& R) const;
    // A rectangle of document coordinates in the host's (canvas) pixels.
    TRect DocRectToCanvas(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) const;

    // --- What selectors read ---
    QStringView SelectorTag() const override;
    QStringView SelectorId() const override;
    QStringView SelectorClasses() const override;
    bool SelectorAttribute(QStringView name, QStringView& value) const override;
    TCSSPseudo SelectorPseudo() const override;
    const ISelectorSubject* SelectorParent() const override;
    const ISelectorSubject* SelectorPreviousSibling() const override;

    // --- State ---
    // What few elements have: the ::before and ::after boxes, the private sheet, the
    // scroll state, the size the user gave by resizing and the position kept while
    // dragged. Made on the first that an element gets (NeedRare); without it, they read
    // as none (Rare).
    struct TElementRare
    {
        ~TElementRare();
        std::unique_ptr<TElement> Before;
        std::unique_ptr<TElement> After;
        std::unique_ptr<THtStyleSheet> SelfStyleSheet;
        std::unique_ptr<TOverflowData> OverflowData;
        int32_t FUserWidth = 0;
        int32_t FUserHeight = 0;
        TElementPosition fSavedPosition = epStatic;
        // A text run's characters under the document's selection, as last drawn
        // (TTextElement::UpdateSelection): few runs are ever selected.
        int32_t SelStart = 0;
        int32_t SelEnd = 0;
    };
    const TElementRare& Rare() const { return fRare ? *fRare : fNoRare; }
    TElementRare& NeedRare();
    // The pseudo-element boxes (null without one).
    TElement* Before() const { return Rare().Before.get(); }
    TElement* After() const { return Rare().After.get(); }

    int32_t fLeftOffset = 0; // inline-block offset within its line
    int32_t MinWidth = 0;
    int32_t WordWidth = 0;
    int32_t VDelta = 0; // extra vertical shift of the content, added to the children's origins
    // Inline content on one line keeps its rectangle inline (no heap block).
    TInlineVector<TRect> SelfRects;
    TRect OuterRect;
    TRect BorderRect;
    TRect InnerRect;
    std::unique_ptr<TFlow> SelfFlow;
    TElement* Container = nullptr;
    int32_t CalcWidth = 0;
    int32_t CalcHeight = 0;
    int32_t InnerWidth = 0;
    int32_t InnerHeight = 0;
    int32_t ContentWidth = 0;
    int32_t ContentHeight = 0;
    TCurrency Index;
    int32_t StartLine = 0;
    int32_t EndLine = 0;
    // How far up and down painting the element and its subtree can reach, in the frame of
    // OuterRect: kept at the end of layout so that a paint passes by the subtrees outside
    // the view. InkTop is INT32_MIN where the reach is not known.
    int32_t InkTop = 0;
    int32_t InkBottom = 0;
    // At the end of a box's layout, while its content is still in the cache: when that
    // content is only text, plain inline boxes on the box's own lines and plain blocks
    // whose reach was settled as they were laid out (TChildInkKeep), measures what is left
    // and keeps the content's reach in InkTop/InkBottom (in the frame of the box's
    // content) for the measuring walk after layout, which then does not walk it again.
    void KeepContentInk();
    TElementFlags Flags;

protected:
    // For element kinds that make their style themselves: no style is created; their
    // constructor calls CreateStyle (which then reaches their own override) or leaves
    // the element without one.
    struct TDeferStyle
    {
    };
    explicit TElement(TDeferStyle);

    // Paged output, for a box in the flow: takes a page-break-before (once) when content
    // of this page stands above the box, which then starts the next page; true when it did.
    bool TakeBreakBefore(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex);
    // Paged output: a page-break-after (once) ends the page below the box printed whole.
    void TakeBreakAfter();

    // Uses another element's style instead of an own one (text runs use their parent's).
    void ShareStyle(TElementStyle* S);
    // Marks the document's styles as needing recomputation.
    void MarkDocumentChanged();

    mutable THtDocument* fDocument = nullptr;
    TElementStyle* fStyle = nullptr;

private:
    static const TElementRare fNoRare;
    std::unique_ptr<TElementRare> fRare;

    void Insert(TElement* Reference, TElement* E, bool AfterReference);
    void CheckInsert(const TElement* Reference, const TElement* E) const;
    // Takes the element out of its parent's children (without freeing it).
    void Detach();
    // Puts E, a detached element, at Position among the children.
    void TakeChild(TElement* E, int32_t Position);
    void Rebind();
    void RepairNesting(const QString& Tag);
    void RenameNestedBody(THtmlParser& HP);
    void LoadLinkedStyleSheet();
    const QString* AttributeRef(QStringView Name) const;
    void SetClassWords(const QStringList& Words);
    TRect AlignInLine(TRect R, int32_t LineHeight, int32_t h) const;
    int32_t RealPosition(bool Vertical) const;
    // Where a running box stands on the page being drawn, in document coordinates.
    int32_t RunningOrigin(bool Vertical) const;
    // The margin, border and padding of S on one side (0 top, 1 right, 2 bottom, 3 left).
    static int32_t SideDelta(const TElementStyle& S, size_t Side)
    {
        const int32_t border = S.fBorder ? S.fBorder->B[Side].W() : 0;
        if (!S.HasBox())
            return border;
        return border + S.Margin()[Side].MeasureToPixels() + S.Padding()[Side].MeasureToPixels();
    }
    // Lays the children (and the ::before element) out afresh into F, the element's own
    // flow at its content box, and gives the widest minimum width among them; true when
    // some child may need mirroring (MirrorRTL).
    bool LayOutChildren(TFlow& F, int32_t& ChildMinWidth);
    // KeepContentInk's measure, with what the children's layout left of their reach.
    void MeasureContentInk(bool ChildrenKept, bool ChildrenLeft);
};

// Small conversions used across the engine.

// A platform colour (system colours resolved) as an opaque ARGB colour.
uint32_t ColorToARGB(TColor Color);
// The float rectangle from (left, top) to (right, bottom).
TSRect MakeSRectLTRB(float left, float top, float right, float bottom);
// Url read relative to the address Base (a linked sheet's href): "base.css" beside
// "css/main.css" is "css/base.css". Absolute addresses and those that start with "/"
// are kept as they are.
QString ResolveRelativeUrl(const QString& Base, const QString& Url);
// The pixel size of a font element's size attribute: "12pt" gives 12; 1 to 7 map to
// 10, 12, 14, 18, 22, 26, 36; a negative value or text that is no integer gives 10;
// other values are kept.
int32_t HtmlFontSizeToPx(const QString& text);
// A numeric attribute read leniently: blanks, an optional sign and the leading digits
// (so "3", " 3 ", "3px" and "3.7" all give 3); Default when no digit leads. Clamped to
// the Integer range.
int32_t HtmlAttrToInt(QStringView text, int32_t Default);
