#pragma once

#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <QStringList>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QHeaderView;
class QImage;
class QStyleOptionViewItem;
class TCanvas;
class TVirtualStringTree;
class TVirtualTreeDelegate;
class TVirtualTreeHintWindow;
class TVirtualTreeModel;

// The column a tree without columns paints and measures with.
inline constexpr int32_t NoColumn = -1;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// How a tree brings its hints in.
enum THintAnimationType : uint8_t { hatNone, hatFade, hatSlide };

// A node of a virtual tree: the caller's data, its texts by column and its height. The
// tree owns its nodes; a node's pointer stays valid until Clear or the tree's end.
struct TVirtualNode
{
    TVirtualNode* Parent = nullptr;
    int32_t Index = 0;   // among its siblings
    void* Data = nullptr; // the caller's; never freed by the tree
    QStringList Texts;   // by column; the first serves a tree without columns
    std::vector<std::unique_ptr<TVirtualNode>> Children;
    // The height measured when the node was first shown, and the tree's measure
    // generation it belongs to: a change of texts or column widths starts a new one.
    int32_t NodeHeight = 0;
    uint32_t MeasuredGeneration = 0;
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

private:
    TVirtualStringTree& fTree;
    int32_t fIndex;
    int32_t fMargin = 4;
    TAlignment fAlignment = taLeftJustify;
    QString fText;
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

private:
    TVirtualStringTree& fTree;
    std::vector<std::unique_ptr<TVirtualTreeColumn>> fItems;
};

// The header: the columns over the view's header sections.
class TVTHeader
{
public:
    explicit TVTHeader(TVirtualStringTree& Tree) : fColumns(Tree) {}
    TVirtualTreeColumns& Columns() { return fColumns; }

private:
    TVirtualTreeColumns fColumns;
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
    TVirtualNode* RootNode() const { return fRoot.get(); }
    // A new last child of Parent (of the root when null) carrying Data.
    TVirtualNode* AddChild(TVirtualNode* Parent, void* Data = nullptr);
    // Frees every node.
    void Clear();
    // While updates are open the view hears of no change; the last EndUpdate shows them
    // all at once.
    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return fUpdateCount; }
    int32_t RootNodeCount() const { return int32_t(fRoot->Children.size()); }

    // The node's text in a column (NoColumn reads the first).
    virtual QString GetText(TVirtualNode* Node, int32_t Column);
    // Sets a node's text; the node is measured again when next shown.
    void SetText(TVirtualNode* Node, int32_t Column, const QString& Value);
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

protected:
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

    bool viewportEvent(QEvent* E) override;
    // Texts of another font need other heights.
    void FontChanged() override { InvalidateNodeHeights(); }

private:
    friend class TVirtualTreeColumn;
    friend class TVirtualTreeColumns;
    friend class TVirtualTreeDelegate;

    // The delegate's paint of one cell.
    void PaintCell(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index);
    void ColumnsChanged();

    std::unique_ptr<TVirtualNode> fRoot;
    TVirtualTreeModel* fModel;
    TVirtualTreeDelegate* fDelegate;
    TVTHeader fHeader;
    std::unique_ptr<TVirtualTreeHintWindow> fHintWindow;
    std::unique_ptr<QImage> fMeasureImage; // what measuring draws on
    std::unique_ptr<TCanvas> fMeasureCanvas;
    int32_t fUpdateCount = 0;
    int32_t fDefaultNodeHeight = 18;
    uint32_t fMeasureGeneration = 1;
    bool fHintAnimationCancelled = false;
};
