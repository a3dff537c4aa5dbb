#pragma once

#include "platform/components/component.h"
#include "platform/controls/win_control.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/geometry.h"

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QHeaderView;
class QImage;
class QStyleOptionViewItem;
class TCanvas;
class TCustomImageList;
class TPopupMenu;
class TVirtualStringTree;
class TVirtualTreeDelegate;
class TVirtualTreeHintWindow;
class TVirtualTreeModel;

// The column a tree without columns paints and measures with.
inline constexpr int32_t NoColumn = -1;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// How a tree brings its hints in.
enum THintAnimationType : uint8_t { hatNone, hatFade, hatSlide };
enum TSortDirection : uint8_t { sdAscending, sdDescending };
// The images a node may show; a selected node asks for ikSelected first.
enum TVTImageKind : uint8_t { ikNormal, ikSelected, ikState, ikOverlay };
// What erasing a row does: fill it with the colour given, leave it to the view (its base
// colour), or nothing.
enum TItemEraseAction : uint8_t { eaColor, eaDefault, eaNone };
// Why a cell's before-paint hook runs: to paint the cell's background, or only to ask
// for its content rectangle (the tree's own painting asks with cpmPaint only).
enum TVTCellPaintMode : uint8_t { cpmPaint, cpmGetContentMargin };

// A node of a virtual tree: the caller's data, its texts by column and its height. The
// tree owns its nodes; a node's pointer stays valid until Clear or the tree's end.
struct TVirtualNode
{
    TVirtualNode* Parent = nullptr;
    int32_t Index = 0;   // among its siblings
    void* Data = nullptr; // the caller's; never freed by the tree
    QStringList Texts;   // by column; the first serves a tree without columns
    // States: the node shows an expand button although its children come later; it has
    // been initialized by its owner; its texts may take several lines.
    bool HasChildren = false;
    bool Initialized = false;
    bool MultiLine = false;
    std::vector<std::unique_ptr<TVirtualNode>> Children;
    // The height measured when the node was first shown, and the tree's measure
    // generation it belongs to: a change of texts or column widths starts a new one.
    int32_t NodeHeight = 0;
    uint32_t MeasuredGeneration = 0;
    // The tree's own, for nodes that have left (DeleteNodes) while the view still shows
    // them: Removed is set and Data is null until the view is next brought up to date; a
    // node that left without children marks where the run of such siblings it stands in
    // ends on either side, so that a search passes the run in one step.
    bool Removed = false;
    int32_t RunAfter = 0;
    int32_t RunBefore = 0;
};

// A column of the tree's header. Its width is the header section's.
class TVirtualTreeColumn
{
public:
    TVirtualTreeColumn(TVirtualStringTree& Tree, int32_t Index) : fTree(Tree), fIndex(Index) {}

    int32_t Index() const { return fIndex; }
    int32_t Width() const;
    void SetWidth(int32_t Value);
    // The space kept free left and right of a cell's content.
    int32_t Margin() const { return fMargin; }
    void SetMargin(int32_t Value);
    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment Value);
    QString Text() const { return fText; }
    void SetText(const QString& Value);
    // The tool tip of the column's header.
    QString Hint() const { return fHint; }
    void SetHint(const QString& Value) { fHint = Value; }
    // A template for the column's cells, read by the tree's owner; the tree itself does
    // not use it.
    QString FormatTemplate() const { return fFormatTemplate; }
    void SetFormatTemplate(const QString& Value);
    // The place among the columns as shown, from 0; setting it moves the column there
    // (a place past the last is the last).
    int32_t Position() const;
    void SetPosition(int32_t Value);
    bool Visible() const;
    void SetVisible(bool Value);

private:
    TVirtualStringTree& fTree;
    int32_t fIndex;
    int32_t fMargin = 4;
    TAlignment fAlignment = taLeftJustify;
    QString fText;
    QString fHint;
    QString fFormatTemplate;
};

// The columns of the header, in their order.
class TVirtualTreeColumns
{
public:
    explicit TVirtualTreeColumns(TVirtualStringTree& Tree) : fTree(Tree) {}
    int32_t Count() const { return int32_t(fItems.size()); }
    TVirtualTreeColumn* Items(int32_t Index) const { return fItems.at(size_t(Index)).get(); }
    TVirtualTreeColumn* operator[](int32_t Index) const { return Items(Index); }
    // A new column at the end, 100 pixels wide.
    TVirtualTreeColumn* Add();
    // Removes every column.
    void Clear();
    // The columns in the order they are shown.
    std::vector<TVirtualTreeColumn*> InPositionOrder() const;

private:
    TVirtualStringTree& fTree;
    std::vector<std::unique_ptr<TVirtualTreeColumn>> fItems;
};

// The header's popup menu: each time it pops up it lists the columns, checked when
// visible, to show or hide them (the last visible one cannot be hidden), and then fires
// OnPopup, whose handler may add items of its own.
class TVTHeaderPopupMenu : public QMenu
{
public:
    explicit TVTHeaderPopupMenu(TVirtualStringTree& Tree);

    // Lists the columns, fires OnPopup and shows the menu at GlobalPos without waiting.
    void Popup(QPoint GlobalPos);

    std::function<void(QObject* Sender)> OnPopup;

private:
    TVirtualStringTree& fTree;
};

// The header: the columns over the view's header sections, and what the header decides
// for them: automatic resizing, the sort column and direction, the popup menu.
class TVTHeader
{
public:
    explicit TVTHeader(TVirtualStringTree& Tree) : fTree(Tree), fColumns(Tree) {}
    TVirtualTreeColumns& Columns() { return fColumns; }
    const TVirtualTreeColumns& Columns() const { return fColumns; }

    // With AutoResize on, the column AutoSizeIndex takes the room the others leave;
    // NoColumn (or an index past the columns) names none.
    bool AutoResize() const { return fAutoResize; }
    void SetAutoResize(bool Value);
    int32_t AutoSizeIndex() const { return fAutoSizeIndex; }
    void SetAutoSizeIndex(int32_t Value);
    // A tree with automatic sorting sorts again when either changes.
    int32_t SortColumn() const { return fSortColumn; }
    void SetSortColumn(int32_t Value);
    TSortDirection SortDirection() const { return fSortDirection; }
    void SetSortDirection(TSortDirection Value);
    // The menu a right click on the header pops up; null for none. Not owned.
    TVTHeaderPopupMenu* PopupMenu() const { return fPopupMenu; }
    void SetPopupMenu(TVTHeaderPopupMenu* Value) { fPopupMenu = Value; }

private:
    friend class TVirtualStringTree;
    friend class TVirtualTreeColumns;
    // The sections' resize modes for AutoResize and AutoSizeIndex.
    void ApplyAutoSize();

    TVirtualStringTree& fTree;
    TVirtualTreeColumns fColumns;
    bool fAutoResize = false;
    int32_t fAutoSizeIndex = NoColumn;
    int32_t fSortColumn = NoColumn;
    TSortDirection fSortDirection = sdAscending;
    TVTHeaderPopupMenu* fPopupMenu = nullptr;
};

// What a cell is painted with: its canvas (over the view's painter, whose font and pen are
// the cell's), the node and column, the whole cell and the part inside the margins, and
// the column's text alignment.
struct TVTPaintInfo
{
    TCanvas* Canvas = nullptr;
    TVirtualNode* Node = nullptr;
    int32_t Column = NoColumn;
    TRect CellRect;
    TRect ContentRect;
    TAlignment Alignment = taLeftJustify;
};

// What a hint shows: the tree, the node and column under the mouse and the hint's text.
struct TVTHintData
{
    TVirtualStringTree* Tree = nullptr;
    TVirtualNode* Node = nullptr;
    int32_t Column = NoColumn;
    QString HintText;
};

using TVirtualTreeHintWindowClass = std::unique_ptr<TVirtualTreeHintWindow> (*)();

using TVTMeasureItemEvent =
    std::function<void(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight)>;
// Fired before a cell's text is drawn; clearing DefaultDraw leaves the drawing to the
// handler.
using TVTDrawTextEvent =
    std::function<void(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column,
                       const QString& Text, const TRect& CellRect, bool& DefaultDraw)>;
using TVTGetHintEvent = std::function<QString(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column)>;
// May change the text a cell shows.
using TVSTGetTextEvent =
    std::function<void(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column, QString& CellText)>;
// Below 0 when Node1 comes first, 0 when equal, above 0 when Node2 comes first.
using TVTCompareEvent =
    std::function<void(TVirtualStringTree* Sender, TVirtualNode* Node1, TVirtualNode* Node2, int32_t Column,
                       int32_t& Result)>;
// The text an in-place edit of a cell ended with.
using TVSTNewTextEvent =
    std::function<void(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column, const QString& NewText)>;
// The index in the tree's image list of the image a cell shows; -1 for none.
using TVTGetImageEvent = std::function<void(TVirtualStringTree* Sender, TVirtualNode* Node, TVTImageKind Kind,
                                            int32_t Column, int32_t& ImageIndex)>;
// Before a row is erased: the colour and what to do with it.
using TVTBeforeItemEraseEvent =
    std::function<void(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, const TRect& ItemRect,
                       TColor& ItemColor, TItemEraseAction& EraseAction)>;
// Before a cell is painted: the handler may paint its background and, asked for the
// margins, narrow ContentRect.
using TVTBeforeCellPaintEvent =
    std::function<void(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column,
                       TVTCellPaintMode CellPaintMode, const TRect& CellRect, TRect& ContentRect)>;
// The focused node or column has changed to Node and Column (null and NoColumn for none).
using TVTFocusChangeEvent = std::function<void(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column)>;
// The focus is about to move from OldNode to NewNode; clearing Allowed keeps it where it is.
using TVTFocusChangingEvent =
    std::function<void(TVirtualStringTree* Sender, TVirtualNode* OldNode, TVirtualNode* NewNode, int32_t OldColumn,
                       int32_t NewColumn, bool& Allowed)>;
// Before a cell's text is drawn, with the canvas's font and pen set: the handler may
// change the pen (the text's colour) and set a brush, which then fills the cell behind
// the text.
using TVTPaintText =
    std::function<void(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column)>;

// A tree of string cells whose nodes live in the tree and are shown through Qt's tree
// view: the view asks a node model of ours for rows, and a delegate of ours measures and
// paints each cell through the virtual operations below, which descendants override.
//
// A node is measured when the view first shows it (MeasureItemHeight, starting from
// DefaultNodeHeight) and keeps that height until its texts or the column widths change.
// The view scrolls by rows, so neither scrolling nor painting measures nodes out of view.
class TVirtualStringTree : public QTreeView, public TWinControl
{
public:
    explicit TVirtualStringTree(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TVirtualStringTree() override;

    // --- Nodes ---
    // The root; the nodes below it are those that stay, nodes that left gone from their
    // parents' children.
    TVirtualNode* RootNode() const;
    // A new last child of Parent (of the root when null) carrying Data.
    TVirtualNode* AddChild(TVirtualNode* Parent, void* Data = nullptr);
    // Frees every node.
    void Clear();
    // Takes the given nodes out of the tree; the children of one that goes take its place.
    // The nodes that stay keep their order, selection, expanded state and an open edit; an
    // edit of a node that goes is cancelled. When the focused node goes, the focus moves
    // without asking to the node that now stands in its place (or else to the one before
    // it, or to none), selected with it in single selection, and the answer is true: the
    // caller tells DoFocusChange when that is safe. Nodes are those of this tree; null ones
    // and ones taken out before are passed over.
    //
    // It costs the nodes that go, whatever the number that stay: the view hears of all the
    // nodes that left since it last did in one change, before it next paints or handles an
    // event, or when the tree's nodes are next walked from the root. Until then the nodes
    // that went keep their places in the view, marked Removed, their Data null, and are
    // freed after it.
    bool DeleteNodes(const std::vector<TVirtualNode*>& Nodes);
    // Changes whenever nodes are added or freed, so that a map of the nodes kept elsewhere
    // knows when it is out of date.
    uint32_t StructureGeneration() const { return fStructureGeneration; }
    // While updates are open the view hears of no change; the last EndUpdate shows them
    // all at once.
    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return fUpdateCount; }
    int32_t RootNodeCount() const { return int32_t(RootNode()->Children.size()); }

    // The node's text in a column (NoColumn reads the first): the text set, through
    // OnGetText.
    virtual QString GetText(TVirtualNode* Node, int32_t Column);
    // Sets a node's text; the node is measured again when next shown.
    void SetText(TVirtualNode* Node, int32_t Column, const QString& Value);
    // The node is measured and painted again (its texts come from elsewhere and changed).
    void InvalidateNode(TVirtualNode* Node);
    // Node states that the view shows: an expand button for a node with children to come.
    void SetHasChildren(TVirtualNode* Node, bool Value);
    // The nodes the view can show (their ancestors expanded), in the order shown.
    std::vector<TVirtualNode*> VisibleNodes() const;

    // --- Selection and focus ---
    // With MultiSelect on, Ctrl and Shift clicks select several rows; off, one.
    bool MultiSelect() const { return fMultiSelect; }
    void SetMultiSelect(bool Value);
    TVirtualNode* FocusedNode() const;
    void SetFocusedNode(TVirtualNode* Node);
    bool Selected(TVirtualNode* Node) const;
    void SetSelected(TVirtualNode* Node, bool Value);
    // The selected nodes in tree order.
    std::vector<TVirtualNode*> GetSelected() const;
    int32_t SelectedCount() const { return int32_t(GetSelected().size()); }
    // The column of the focused cell; NoColumn without a focused node or without columns.
    int32_t FocusedColumn() const;
    // Whether the focus shows across the whole row rather than on its focused cell.
    bool FullRowSelect() const { return allColumnsShowFocus(); }
    void SetFullRowSelect(bool Value) { setAllColumnsShowFocus(Value); }
    // Shows or hides a node's children.
    bool Expanded(TVirtualNode* Node) const;
    void SetExpanded(TVirtualNode* Node, bool Value);

    // --- Sorting ---
    // Sorts every node's children by DoCompare in the column (stable: equal nodes keep
    // their order); selection, focus and expanded nodes stay.
    void SortTree(int32_t Column, TSortDirection Direction);
    // With automatic sorting on, the tree sorts by the header's sort column (when it
    // names one) now and whenever that column or the direction changes.
    bool AutoSort() const { return fAutoSort; }
    void SetAutoSort(bool Value);

    // --- In-place editing ---
    // With Editable on, F2 or a click on the selected cell edits it in a line edit that
    // starts with the cell's text; Enter ends the edit in DoNewText, Escape cancels it.
    bool Editable() const { return fEditable; }
    void SetEditable(bool Value);
    // Starts editing the cell; false when the tree is not editable or the cell is not
    // there.
    bool EditNode(TVirtualNode* Node, int32_t Column);
    bool IsEditing() const;

    // --- Images ---
    // The list the first column's images come from; not owned, null for none.
    TCustomImageList* Images() const { return fImages; }
    void SetImages(TCustomImageList* Value);
    // The list of the state images, drawn before the first column's image (ikState);
    // not owned, null for none.
    TCustomImageList* StateImages() const { return fStateImages; }
    void SetStateImages(TCustomImageList* Value);

    // --- Content ---
    // What the view can show as text: the visible columns' captions, then each visible
    // node's cell texts, in the columns' shown order, separated by Separator, each line
    // ending in CR LF.
    QString ContentToText(QChar Separator);
    // ContentToText with tabs, to the clipboard.
    void CopyContentToClipboard();
    // The node's height, measured now when it has none for the current texts and widths.
    int32_t NodeHeight(TVirtualNode* Node);
    // The cell's rectangle in the viewport's coordinates; empty when not laid out.
    TRect GetDisplayRect(TVirtualNode* Node, int32_t Column) const;
    QModelIndex IndexOf(TVirtualNode* Node, int32_t Column) const;
    static TVirtualNode* NodeOf(const QModelIndex& Index);

    // --- Header and heights ---
    TVTHeader& Header() { return fHeader; }
    int32_t DefaultNodeHeight() const { return fDefaultNodeHeight; }
    void SetDefaultNodeHeight(int32_t Value);
    // Every node is measured again when next shown (after a change of widths or fonts).
    void InvalidateNodeHeights();

    QString FontName() const;
    // The character height in pixels.
    int32_t FontHeight() const;

    // --- Hints ---
    THintAnimationType HintAnimation = hatNone;
    int32_t AnimationDuration = 200; // milliseconds
    // Set while a running hint animation is to stop at its next step.
    bool HintAnimationCancelled() const { return fHintAnimationCancelled; }
    void CancelHintAnimation() { fHintAnimationCancelled = true; }
    // The hint window of the last hint; null before the first.
    TVirtualTreeHintWindow* HintWindow() const { return fHintWindow.get(); }
    // Shows the hint for the cell under a viewport point, as a tool-tip event does; an
    // empty hint text hides the window.
    void ShowHintAt(QPoint ViewportPos, QPoint GlobalPos);

    // --- Events ---
    TVTMeasureItemEvent OnMeasureItem;
    TVTDrawTextEvent OnDrawText;
    TVTGetHintEvent OnGetHint;
    TVSTGetTextEvent OnGetText;
    TVTCompareEvent OnCompareNodes;
    TVSTNewTextEvent OnNewText;
    TVTGetImageEvent OnGetImageIndex;
    TVTBeforeItemEraseEvent OnBeforeItemErase;
    TVTBeforeCellPaintEvent OnBeforeCellPaint;
    TVTFocusChangeEvent OnFocusChanged;
    TVTFocusChangingEvent OnFocusChanging;
    TVTPaintText OnPaintText;
    std::function<void(QObject* Sender)> OnDblClick;

protected:
    // Fires OnGetText.
    void DoGetText(TVirtualNode* Node, int32_t Column, QString& Text);
    // Two nodes compared in a column: the base asks OnCompareNodes, 0 without it.
    virtual int32_t DoCompare(TVirtualNode* Node1, TVirtualNode* Node2, int32_t Column);
    // Puts the children of one node (Nodes) in the order of a sort by Column: the base
    // sorts them stably by DoCompare. A descendant that compares faster on keys of its
    // own, read once per node, may order them itself, in the order DoCompare gives.
    virtual void SortNodes(std::vector<TVirtualNode*>& Nodes, int32_t Column, TSortDirection Direction);
    // An in-place edit ended with Text: the base fires OnNewText.
    virtual void DoNewText(TVirtualNode* Node, int32_t Column, const QString& Text);
    // The image of a cell: the base asks OnGetImageIndex, -1 without it.
    virtual int32_t GetImageIndex(TVirtualNode* Node, TVTImageKind Kind, int32_t Column);
    // Before a row is erased (the row's rectangle across the viewport): the base fires
    // OnBeforeItemErase; the action starts as eaDefault.
    virtual void DoBeforeItemErase(TCanvas* Canvas, TVirtualNode* Node, const TRect& ItemRect, TColor& Color,
                                   TItemEraseAction& EraseAction);
    // Before a cell is painted, and before that to ask for its content rectangle: the
    // base fires OnBeforeCellPaint.
    virtual void DoBeforeCellPaint(TCanvas* Canvas, TVirtualNode* Node, int32_t Column, TVTCellPaintMode CellPaintMode,
                                   const TRect& CellRect, TRect& ContentRect);

    // The node's height: the base fires OnMeasureItem.
    virtual void MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight);
    // A text too wide for its cell shortened to Width: the base ends it with an ellipsis.
    virtual QString ShortenCellText(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column, const QString& S,
                                    int32_t Width);
    // Draws a cell's text into CellRect with the DT_ flags of DrawFormat: the base fires
    // OnDrawText and then draws with the canvas's font and pen.
    virtual void DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                              uint32_t DrawFormat);
    // The class every hint window of the tree is made of.
    virtual TVirtualTreeHintWindowClass HintWindowClass() const;
    // The hint of a cell: OnGetHint's answer, empty without one.
    virtual QString GetHintText(TVirtualNode* Node, int32_t Column);

    // The focus moves: the base asks OnFocusChanging, tells OnFocusChanged.
    virtual void DoFocusChanging(TVirtualNode* OldNode, TVirtualNode* NewNode, int32_t OldColumn, int32_t NewColumn,
                                 bool& Allowed);
    virtual void DoFocusChange(TVirtualNode* Node, int32_t Column);
    // Before a cell's text is drawn: the base fires OnPaintText.
    virtual void DoPaintText(TCanvas* Canvas, TVirtualNode* Node, int32_t Column);

    // The view hears of nodes that left before it handles an event of its own or of its
    // viewport that reads its rows (a paint, a click, a key, a timer).
    bool event(QEvent* E) override;
    bool viewportEvent(QEvent* E) override;
    // Remembers the cell an edit starts on.
    using QTreeView::edit;
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    // A focus move that the changing hook refuses is taken back; an allowed one is told.
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void keyPressEvent(QKeyEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseDoubleClickEvent(QMouseEvent* E) override;
    // Erases the row (DoBeforeItemErase) before the view draws it.
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // Texts of another font need other heights.
    void FontChanged() override { InvalidateNodeHeights(); }

private:
    friend class TVirtualTreeColumn;
    friend class TVirtualTreeColumns;
    friend class TVirtualTreeDelegate;

    friend class TVirtualTreeModel;
    friend class TVTHeader;

    // Makes the node a refused focus move left current and selected again.
    void RestoreRefusedFocus();
    // Runs one of the view's key or mouse handlers, then takes back a focus move it made
    // that was refused.
    template <class F>
    void HandleInput(F&& Handler);
    // The delegate's paint of one cell.
    void PaintCell(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
    void EraseRow(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
    // Sorts the children of Parent and of every node below it.
    void SortChildren(TVirtualNode* Parent, int32_t Column, TSortDirection Direction);
    // The delegate's end of an edit.
    void EditDone(TVirtualNode* Node, int32_t Column, const QString& Text);
    void ColumnsChanged();
    void ShowHeaderMenu(QPoint Pos);
    void StructureChanged();
    // Tells the view of the nodes that left since it last heard (DeleteNodes) in one layout
    // change, and frees them; nothing while none left or while it must wait.
    void Settle();
    // Takes the nodes that left out of their parents' children, the children of each in
    // its place, and numbers the rest again; the nodes taken out go to Gone, Index -1.
    void TakeOutRemoved(std::vector<std::unique_ptr<TVirtualNode>>& Gone);

    std::unique_ptr<TVirtualNode> fRoot;
    TVirtualTreeModel* fModel;
    TVirtualTreeDelegate* fDelegate;
    TVTHeader fHeader;
    std::unique_ptr<TVirtualTreeHintWindow> fHintWindow;
    std::unique_ptr<QImage> fMeasureImage; // what measuring draws on
    std::unique_ptr<TCanvas> fMeasureCanvas;
    int32_t fUpdateCount = 0;
    TCustomImageList* fImages = nullptr;
    TCustomImageList* fStateImages = nullptr;
    // Set while a refused focus move is taken back, and while the tree ends.
    bool fRestoringFocus = false;
    // The place a refused focus move left, to select again after the event that moved.
    QPersistentModelIndex fRefusedFrom;
    bool fRefusedPending = false;
    // The key and mouse handlers running.
    int32_t fInputEvents = 0;
    int32_t fDefaultNodeHeight = 18;
    uint32_t fMeasureGeneration = 1;
    uint32_t fStructureGeneration = 1;
    // The cell of the last edit started.
    QPersistentModelIndex fEditIndex;
    // The parents of nodes that left which the view has not heard of, each with the first
    // place among its children that changed.
    std::unordered_map<TVirtualNode*, int32_t> fLeftParents;
    // Set while nodes leave and while the view hears of it, when the view must not be told.
    bool fHoldSettle = false;
    bool fHintAnimationCancelled = false;
    bool fMultiSelect = false;
    bool fAutoSort = false;
    bool fEditable = false;
};
