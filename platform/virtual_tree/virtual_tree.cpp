/*
 * Implements a tree of text rows on top of QTreeView: nodes own their children, a model passes
 * them to Qt, and hooks supply texts, images, colours, heights and hints. Deleting takes two
 * steps: DeleteNodes marks nodes and moves the focus at once, and Settle takes the marked nodes
 * out later, before the view next reads its rows. Between BeginUpdate and EndUpdate the model is
 * in an open reset, so changes go straight into the nodes unannounced. Row heights are cached per
 * node under a generation number. Focus moves pass through currentChanged, where a hook can refuse
 * them and the old row comes back.
 */
#include "platform/virtual_tree/virtual_tree.h"

#include "platform/components/application_errors.h"
#include "platform/controls/draw_text.h"
#include "platform/graphics/canvas.h"
#include "platform/images/image_list.h"
#include "platform/menus/menus.h"
#include "platform/runtime/on_exit.h"
#include "platform/system/clipboard.h"
#include "platform/virtual_tree/virtual_tree_hint.h"
#include "platform/virtual_tree/virtual_tree_model.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <tuple>

namespace {

uint32_t AlignmentFlag(TAlignment Alignment)
{
    return Alignment == taCenter ? DT_CENTER : Alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
}

TRect ToTRect(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

QRect ToQRect(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

// A platform colour (0x00BBGGRR or a system colour) as the widget's palette shows it.
QColor QtColorOf(TColor Color, const QWidget* Widget)
{
    const uint32_t rgb = ColorToRGB(Color, ControlPalette(Widget));
    // The low byte is red and the third byte is blue: 0x00336699 gives red 0x99 (153), green 0x66
    // (102) and blue 0x33 (51).
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The indexes of a node and of its ancestors below the root, from the top down.
std::vector<int32_t> PathOf(const TVirtualNode* Node)
{
    // The loop stops at the node without a parent, so the root adds nothing and the path of the
    // root or of null is empty. The third child of the first top-level node gives {0, 2}, which
    // compares after its parent's {0} and before the next top-level node's {1}; GetSelected sorts
    // by this.
    std::vector<int32_t> path;
    for (; Node && Node->Parent; Node = Node->Parent)
        path.push_back(Node->Index);
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a search for a node that stays passes Node: it left, and has no children that
// may stay.
bool Passable(const TVirtualNode* Node)
{
    // A marked node that still has children must be visited, because TakeOutRemoved will hand
    // those children to its parent.
    return Node->Removed && Node->Children.empty();
}

// The first place among Parent's children from At on (Step 1) or back (Step -1) whose node
// is not passed; -1 or the count past the ends. The nodes passed learn where their run
// ends, so that the next search passes it in one step.
int32_t PassRun(TVirtualNode* Parent, int32_t At, int32_t Step)
{
    const auto& children = Parent->Children;
    const auto passed = [&children](int32_t I) {
        return I >= 0 && size_t(I) < children.size() && Passable(children[size_t(I)].get());
    };
    // First find where the run ends, following the links already stored. With children 1, 2 and 3
    // marked and childless, a forward search from 1 goes 1, 2, 3 and ends at 4.
    int32_t end = At;
    while (passed(end))
        end = Step > 0 ? children[size_t(end)]->RunAfter : children[size_t(end)]->RunBefore;
    // Then walk the same links again and point each one at the end: in that example the RunAfter
    // of 1, 2 and 3 all become 4. The old link is read into i before it is overwritten, since the
    // walk still needs it.
    for (int32_t i = At; i != end && passed(i);) {
        int32_t& link = Step > 0 ? children[size_t(i)]->RunAfter : children[size_t(i)]->RunBefore;
        i = link;
        link = end;
    }
    return end;
}

// The node after Node in tree order (its first child, else the next sibling of it or of
// its nearest ancestor that has one), passing childless nodes that left; a node that left
// with children is not passed, its children come next. Null after the last.
TVirtualNode* StepForward(TVirtualNode* Node)
{
    // When all the children are passed, the search falls through to the siblings below as if the
    // node had none.
    if (!Node->Children.empty()) {
        const int32_t first = PassRun(Node, 0, 1);
        if (size_t(first) < Node->Children.size())
            return Node->Children[size_t(first)].get();
    }
    // The climb begins with Node itself, so its own next sibling is tried before those of its
    // ancestors. It stops at the root, which has no siblings.
    for (; Node->Parent; Node = Node->Parent) {
        const int32_t next = PassRun(Node->Parent, Node->Index + 1, 1);
        if (size_t(next) < Node->Parent->Children.size())
            return Node->Parent->Children[size_t(next)].get();
    }
    return nullptr;
}

// The node before Node in tree order, passing childless nodes that left as StepForward
// does; null before the first.
TVirtualNode* StepBackward(TVirtualNode* Node)
{
    TVirtualNode* parent = Node->Parent;
    if (!parent)
        return nullptr;
    // For a first child the search starts at -1, which PassRun returns unchanged; the parent then
    // comes before it, unless that is the root, which is no row.
    const int32_t before = PassRun(parent, Node->Index - 1, -1);
    if (before < 0)
        return parent->Parent ? parent : nullptr;
    TVirtualNode* previous = parent->Children[size_t(before)].get();
    // The row just before a node is the last one inside its previous sibling, so go down through
    // last children. If all children at some level are passed, the node holding them is the
    // answer; it may itself be marked, which callers test.
    while (!previous->Children.empty()) {
        const int32_t last = PassRun(previous, int32_t(previous->Children.size()) - 1, -1);
        if (last < 0)
            break;
        previous = previous->Children[size_t(last)].get();
    }
    return previous;
}

// The events at which the view reads its rows or lays them out: it hears of nodes that
// left first. Events the view gets in the middle of its own work (a child added, focus,
// a resize) are not among them.
bool ReadsRows(QEvent::Type Type)
{
    switch (Type) {
    case QEvent::Paint:
    case QEvent::Timer:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

int32_t DepthOf(const TVirtualNode* Node)
{
    // The root has depth 0 and a top-level node depth 1.
    int32_t depth = 0;
    for (; Node->Parent; Node = Node->Parent)
        ++depth;
    return depth;
}

} // namespace

int32_t TVirtualTreeColumn::Width() const
{
    // The width is kept by the header and not in the column, so a section dragged by the user and
    // one set by SetWidth read the same way. fIndex is the logical index, which stays the same
    // when columns are moved.
    return fTree.header()->sectionSize(fIndex);
}

void TVirtualTreeColumn::SetWidth(int32_t Value)
{
    fTree.header()->resizeSection(fIndex, std::max(0, Value));
}

void TVirtualTreeColumn::SetMargin(int32_t Value)
{
    // Unlike the alignment, which needs a repaint only, a new margin makes all the measured row
    // heights stale.
    fMargin = Value;
    fTree.InvalidateNodeHeights();
}

void TVirtualTreeColumn::SetAlignment(TAlignment Value)
{
    fAlignment = Value;
    fTree.viewport()->update();
}

void TVirtualTreeColumn::SetText(const QString& Value)
{
    fText = Value;
    // The text is stored outside the header, so the header has to be told that section fIndex
    // changed.
    fTree.header()->headerDataChanged(Qt::Horizontal, fIndex, fIndex);
}

void TVirtualTreeColumn::SetFormatTemplate(const QString& Value)
{
    fFormatTemplate = Value;
    fTree.InvalidateNodeHeights();
}

int32_t TVirtualTreeColumn::Position() const
{
    return fTree.header()->visualIndex(fIndex);
}

void TVirtualTreeColumn::SetPosition(int32_t Value)
{
    QHeaderView* header = fTree.header();
    // Places past the ends are clamped: with three columns, 9 becomes 2 and -4 becomes 0. For a
    // section the header does not have, visualIndex gives -1 and nothing is moved.
    const int32_t to = std::clamp(Value, 0, std::max(0, header->count() - 1));
    const int32_t from = header->visualIndex(fIndex);
    if (from >= 0 && from != to)
        header->moveSection(from, to);
}

bool TVirtualTreeColumn::Visible() const
{
    return !fTree.header()->isSectionHidden(fIndex);
}

void TVirtualTreeColumn::SetVisible(bool Value)
{
    fTree.header()->setSectionHidden(fIndex, !Value);
}

TVirtualTreeColumn* TVirtualTreeColumns::Add()
{
    // The order of these steps matters. The column must be in the list before ColumnsChanged makes
    // the header count again, and its section must exist before a width can be set on it.
    // ApplyAutoSize comes last, since fAutoSizeIndex may name the column just added.
    fItems.push_back(std::make_unique<TVirtualTreeColumn>(fTree, Count()));
    fTree.ColumnsChanged();
    TVirtualTreeColumn* column = fItems.back().get();
    column->SetWidth(100);
    fTree.Header().ApplyAutoSize();
    return column;
}

void TVirtualTreeColumns::Clear()
{
    // The header keeps its sections' places and hidden marks over a reset: the sections
    // go back to their first order and show, so that new columns start afresh.
    QHeaderView* header = fTree.header();
    // After step i the places 0 to i hold the sections 0 to i. From the order 2, 0, 1 the first
    // step gives 0, 2, 1 and the second 0, 1, 2.
    for (int32_t i = 0; i < header->count(); ++i) {
        header->setSectionHidden(i, false);
        header->setSectionResizeMode(i, QHeaderView::Interactive);
        if (header->visualIndex(i) != i)
            header->moveSection(header->visualIndex(i), i);
    }
    fItems.clear();
    fTree.ColumnsChanged();
}

std::vector<TVirtualTreeColumn*> TVirtualTreeColumns::InPositionOrder() const
{
    std::vector<TVirtualTreeColumn*> columns;
    for (const auto& column : fItems)
        columns.push_back(column.get());
    // Sorted by the place shown, which differs from the index once columns have been moved. Hidden
    // columns are in the list too; callers that want the shown ones filter them out.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const TVirtualTreeColumn* A, const TVirtualTreeColumn* B) { return A->Position() < B->Position(); });
    return columns;
}

TVTHeaderPopupMenu::TVTHeaderPopupMenu(TVirtualStringTree& Tree) : QMenu(&Tree), fTree(Tree) {}

void TVTHeaderPopupMenu::Popup(QPoint GlobalPos)
{
    // The entries are built anew at each opening, so they follow the current columns, their order
    // and their visibility.
    clear();
    const std::vector<TVirtualTreeColumn*> columns = fTree.Header().Columns().InPositionOrder();
    // Counted before the entries are made: with one column shown out of three, that column's entry
    // is disabled while the two hidden ones can still be switched on.
    const auto visible = std::count_if(columns.begin(), columns.end(),
                                       [](const TVirtualTreeColumn* C) { return C->Visible(); });
    for (const TVirtualTreeColumn* column : columns) {
        QAction* action = addAction(column->Text());
        action->setCheckable(true);
        action->setChecked(column->Visible());
        // The last column shown stays.
        action->setEnabled(!column->Visible() || visible > 1);
        // The index is captured instead of the column pointer, because the columns may be cleared
        // before the action fires. The handler checks the index against the count at that time.
        const int32_t index = column->Index();
        TVirtualStringTree* tree = &fTree;
        QObject::connect(action, &QAction::triggered, this, [tree, index](bool Checked) {
            RunGuarded([&] {
                if (index < tree->Header().Columns().Count())
                    tree->Header().Columns()[index]->SetVisible(Checked);
            });
        });
    }
    // The hook runs once the column entries are in place and before the menu shows, so it can add
    // to them or change them.
    if (OnPopup)
        OnPopup(this);
    popup(GlobalPos);
}

void TVTHeader::SetAutoResize(bool Value)
{
    fAutoResize = Value;
    ApplyAutoSize();
}

void TVTHeader::SetAutoSizeIndex(int32_t Value)
{
    fAutoSizeIndex = Value;
    ApplyAutoSize();
}

// Gives the stretch mode to at most one section and makes the others draggable. An fAutoSizeIndex
// that matches no column stretches none. The loop is bounded by both counts, because a resize mode
// may be set only on a section the header has.
void TVTHeader::ApplyAutoSize()
{
    QHeaderView* header = fTree.header();
    for (int32_t i = 0; i < fColumns.Count() && i < header->count(); ++i)
        header->setSectionResizeMode(i, fAutoResize && i == fAutoSizeIndex ? QHeaderView::Stretch
                                                                          : QHeaderView::Interactive);
}

// A negative Value means no sort column: the indicator is hidden and nothing is sorted. With auto
// sort on, this call and SetSortDirection each sort the whole tree, so changing both sorts twice.
void TVTHeader::SetSortColumn(int32_t Value)
{
    fSortColumn = Value;
    fTree.header()->setSortIndicatorShown(Value >= 0);
    fTree.header()->setSortIndicator(Value, fSortDirection == sdAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (fTree.AutoSort() && Value >= 0)
        fTree.SortTree(Value, fSortDirection);
}

void TVTHeader::SetSortDirection(TSortDirection Value)
{
    fSortDirection = Value;
    fTree.header()->setSortIndicator(fSortColumn, Value == sdAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (fTree.AutoSort() && fSortColumn >= 0)
        fTree.SortTree(fSortColumn, Value);
}

// The model is given this view as its parent and is deleted with it. The 1 by 1 image gives the
// measuring canvas a surface with a painter, so that NodeHeight can measure rows outside a paint
// event.
TVirtualStringTree::TVirtualStringTree(TComponent* AOwner, QWidget* Parent)
    : QTreeView(Parent), TWinControl(this, AOwner, false), fRoot(std::make_unique<TVirtualNode>()),
      fModel(new TVirtualTreeModel(*this)), fDelegate(new TVirtualTreeDelegate(*this)), fHeader(*this),
      fMeasureImage(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied)),
      fMeasureCanvas(std::make_unique<TCanvas>(fMeasureImage.get()))
{
    SetClassName(QStringLiteral("TVirtualStringTree"));
    fModel->setParent(this);
    // Rows of their own heights, measured as they come into view; scrolling by rows
    // needs the heights of the rows shown only.
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setModel(fModel);
    setItemDelegate(fDelegate);
    setMouseTracking(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This holds while the tree has no columns of its own: the one section fills the width and the
    // header is hidden. ColumnsChanged turns both settings round.
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(true);
    header()->hide();
    // Heights may depend on the column widths, so a resized section makes them stale. This fires
    // for a resize by code as well as for one by the user.
    connect(header(), &QHeaderView::sectionResized, this, [this] { InvalidateNodeHeights(); });
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QWidget::customContextMenuRequested, this, [this](QPoint Pos) { ShowHeaderMenu(Pos); });
}

TVirtualStringTree::~TVirtualStringTree()
{
    // Letting the model go moves the focus off the nodes: nobody is told of that.
    fRestoringFocus = true;
    // The hint window goes early, since its HintData holds a pointer to this tree and to one of
    // its nodes.
    fHintWindow.reset();
    // The view lets the model go before the nodes and columns it answers from do.
    setModel(nullptr);
    // The canvas paints on fMeasureImage, and a painter must end before its image is destroyed.
    fMeasureCanvas.reset();
}

// Adds a last child and returns it; the tree owns the node, and a null Parent means the root.
// Marked siblings not yet taken out still count in the new Index, so it agrees with the rows the
// view knows. Inside an update the open reset covers the change and the insert is not announced.
TVirtualNode* TVirtualStringTree::AddChild(TVirtualNode* Parent, void* Data)
{
    TVirtualNode* parent = Parent ? Parent : fRoot.get();
    auto node = std::make_unique<TVirtualNode>();
    node->Parent = parent;
    node->Index = int32_t(parent->Children.size());
    node->Data = Data;
    TVirtualNode* result = node.get();
    StructureChanged();
    if (fUpdateCount > 0) {
        parent->Children.push_back(std::move(node));
        return result;
    }
    // Qt needs the insert announced while the old row count still holds, and closed once the child
    // is in place.
    fModel->BeginInsert(parent, result->Index);
    parent->Children.push_back(std::move(node));
    fModel->EndInsert();
    return result;
}

TVirtualNode* TVirtualStringTree::RootNode() const
{
    // Whoever walks the nodes from the root finds those that stay.
    const_cast<TVirtualStringTree*>(this)->Settle();
    return fRoot.get();
}

void TVirtualStringTree::Clear()
{
    if (fUpdateCount == 0)
        fModel->BeginReset();
    fRoot->Children.clear();
    // The keys of this map point to nodes that have just been destroyed; a later Settle would
    // follow them.
    fLeftParents.clear();
    StructureChanged();
    if (fUpdateCount == 0)
        fModel->EndReset();
}

// Marks the nodes and leaves their removal to Settle, or takes them out at once inside an update.
// Children of a marked node that are not in the list themselves stay, and move up to its parent.
// Returns true when the focused node was among those marked, so that the focus was moved or
// cleared without the focus hooks being called; the caller may have to act on that.
bool TVirtualStringTree::DeleteNodes(const std::vector<TVirtualNode*>& Nodes)
{
    // The view is told nothing until the nodes are marked and the focus has moved.
    const bool hold = fHoldSettle;
    fHoldSettle = true;
    // The former value is put back instead of false, so that a call made while settling is already
    // held does not release the outer hold.
    const TOnExit release([this, hold] { fHoldSettle = hold; });
    std::vector<TVirtualNode*> going;
    for (TVirtualNode* node : Nodes)
        if (node && node->Parent && !node->Removed) {
            // Marking here makes a node listed twice count once. Null, the root and nodes marked
            // by an earlier call are skipped by the same test.
            node->Removed = true;
            going.push_back(node);
        }
    if (going.empty())
        return false;
    StructureChanged();
    for (TVirtualNode* node : going) {
        // What the node pointed to may be ending: nothing reads it from here on.
        node->Data = nullptr;
        // The links start at the direct neighbours; PassRun lengthens them as searches go over the
        // run.
        node->RunAfter = node->Index + 1;
        node->RunBefore = node->Index - 1;
        // For each parent the lowest marked place is kept. Marking children 5, 2 and 7 leaves 2,
        // and TakeOutRemoved then does not touch places 0 and 1.
        const auto [entry, added] = fLeftParents.try_emplace(node->Parent, node->Index);
        if (!added)
            entry->second = std::min(entry->second, node->Index);
    }

    // Where the focus goes: the first node after it in tree order that stays, else the
    // last one before it.
    TVirtualNode* focused = fUpdateCount == 0 ? FocusedNode() : nullptr;
    // Inside an update focused is null, so no successor is looked for.
    const bool focusGoes = focused && focused->Removed;
    const int32_t column = std::max(FocusedColumn(), 0);
    // With multiple selection the selection is left alone; in single selection it follows the
    // focus if the focused row was selected.
    const bool selectSuccessor = focusGoes && !fMultiSelect && Selected(focused);
    TVirtualNode* successor = nullptr;
    if (focusGoes) {
        // StepForward can stop at a marked node that has children, hence the loop. If A, B and C
        // are the rows and the focused B and C are marked, nothing that stays follows B, and the
        // search back gives A.
        successor = StepForward(focused);
        while (successor && successor->Removed)
            successor = StepForward(successor);
        if (!successor) {
            successor = StepBackward(focused);
            while (successor && successor->Removed)
                successor = StepBackward(successor);
        }
    }
    // The index may be left over from an edit that has ended; indexWidget then finds no editor and
    // nothing is closed. NoHint keeps the view from opening an editor on a neighbouring item.
    if (fEditIndex.isValid() && NodeOf(fEditIndex)->Removed)
        if (QWidget* editor = indexWidget(fEditIndex))
            closeEditor(editor, QAbstractItemDelegate::NoHint);

    if (fUpdateCount > 0) {
        // The view starts afresh at the end of the update: the nodes go now.
        std::vector<std::unique_ptr<TVirtualNode>> gone;
        TakeOutRemoved(gone);
        return false;
    }
    // The repaint asked for here arrives at viewportEvent as a paint event, which calls Settle.
    // The marked rows are thus taken out before the next drawing even if no other call does it.
    viewport()->update();
    if (!focusGoes)
        return false;

    // With this flag set, currentChanged returns before it calls the focus hooks. The former value
    // is put back at the end, since the caller may have set it already.
    const bool restoring = fRestoringFocus;
    fRestoringFocus = true;
    const QModelIndex index = IndexOf(successor, column);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, selectSuccessor
                                                     ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                     : QItemSelectionModel::NoUpdate);
    else
        selectionModel()->clearCurrentIndex();
    fRestoringFocus = restoring;
    return true;
}

// Takes the marked nodes out and tells the view by one layout change, however many nodes went. It
// does nothing when no node is marked, while DeleteNodes or another Settle is at work, or inside
// an update, where marked nodes are taken out directly.
void TVirtualStringTree::Settle()
{
    if (fLeftParents.empty() || fHoldSettle || fUpdateCount > 0)
        return;
    // The layout signals can lead back into methods that call Settle; the hold makes those inner
    // calls return at once.
    fHoldSettle = true;
    const TOnExit release([this] { fHoldSettle = false; });

    // Qt's selection model keeps a selection of all the rows and columns of one parent
    // through a layout change only when their number stays (it lets go of such a range of
    // over 1,000 cells without noting its rows): the rows of it that stay are selected
    // again afterwards.
    TVirtualNode* wholeParent = nullptr;
    std::vector<TVirtualNode*> wholeRows;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() == 1) {
        // The range is compared with the children as they are now, marked ones included, because
        // the view still counts those as rows.
        const QItemSelectionRange& range = selection.front();
        TVirtualNode* parent = range.parent().isValid() ? NodeOf(range.parent()) : fRoot.get();
        if (!parent->Removed && range.top() == 0 && range.left() == 0 &&
            range.bottom() == int(parent->Children.size()) - 1 && range.right() == fModel->columnCount() - 1) {
            wholeParent = parent;
            for (const auto& child : parent->Children)
                if (!child->Removed)
                    wholeRows.push_back(child.get());
        }
    }

    // The nodes that go are kept alive here until the layout change has ended, since the indexes
    // the view holds still point to them while it is being told.
    std::vector<std::unique_ptr<TVirtualNode>> gone;
    fModel->BeginLayoutChange();
    TakeOutRemoved(gone);
    fModel->EndLayoutChange();
    // The view has let go of the nodes that went.
    gone.clear();

    if (wholeParent) {
        QItemSelection rows;
        const int32_t lastColumn = fModel->columnCount() - 1;
        // Rows with consecutive places are joined into one range. Take children A, B, C and D
        // where B goes and leaves two children: A is now at 0, C at 3 and D at 4, so the ranges
        // are 0 to 0 and 3 to 4. The two rows moved up between them were not selected and stay so.
        for (size_t i = 0; i < wholeRows.size();) {
            size_t last = i;
            while (last + 1 < wholeRows.size() && wholeRows[last + 1]->Index == wholeRows[last]->Index + 1)
                ++last;
            rows.append(QItemSelectionRange(IndexOf(wholeRows[i], 0), IndexOf(wholeRows[last], lastColumn)));
            i = last + 1;
        }
        selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    }
    viewport()->update();
}

// Rebuilds the child lists that have marked nodes and moves those nodes into Gone, whose owner
// decides when they are destroyed. It tells the model nothing, so the caller must have a reset or
// a layout change open.
void TVirtualStringTree::TakeOutRemoved(std::vector<std::unique_ptr<TVirtualNode>>& Gone)
{
    // The deepest parents first, so that a node that goes has its own children settled
    // when it hands them to its parent; each parent's children change from the first place
    // that left on.
    std::vector<std::tuple<int32_t, TVirtualNode*, int32_t>> order;
    order.reserve(fLeftParents.size());
    // The depths are taken before any node moves, since handing children up changes them.
    for (const auto& [parent, first] : fLeftParents)
        order.emplace_back(DepthOf(parent), parent, first);
    fLeftParents.clear();
    std::sort(order.begin(), order.end(),
              [](const auto& A, const auto& B) { return std::get<0>(A) > std::get<0>(B); });
    for (const auto& [depth, parent, first] : order) {
        auto& children = parent->Children;
        std::vector<std::unique_ptr<TVirtualNode>> rest;
        rest.reserve(children.size() - size_t(first));
        for (size_t i = size_t(first); i < children.size(); ++i) {
            std::unique_ptr<TVirtualNode>& child = children[i];
            if (!child->Removed) {
                rest.push_back(std::move(child));
                continue;
            }
            // The children take the place of the node that goes, in their order: A, B, C with B
            // leaving x and y becomes A, x, y, C. The deeper lists are done by now, so none of
            // these is marked.
            for (std::unique_ptr<TVirtualNode>& grandchild : child->Children) {
                grandchild->Parent = parent;
                rest.push_back(std::move(grandchild));
            }
            child->Children.clear();
            // The node is in no child list from here on, and -1 is no valid place.
            child->Index = -1;
            Gone.push_back(std::move(child));
        }
        // From first on the list holds emptied pointers; they are cut off, and the places before
        // first keep their nodes and indexes.
        children.resize(size_t(first));
        for (std::unique_ptr<TVirtualNode>& node : rest) {
            // Index must equal the node's place in its parent's list: IndexOf, PathOf and
            // SortChildren rely on it.
            node->Index = int32_t(children.size());
            children.push_back(std::move(node));
        }
    }
}

// Steps a counter whenever nodes are added, marked or cleared, so a holder of an older number can
// tell that the structure changed. The value 0 is skipped when the count wraps.
void TVirtualStringTree::StructureChanged()
{
    if (++fStructureGeneration == 0)
        fStructureGeneration = 1;
}

void TVirtualStringTree::BeginUpdate()
{
    if (fUpdateCount++ > 0)
        return;
    // The reset opens before the marked nodes are destroyed, so the view has been told to drop its
    // indexes by then. Inner calls of BeginUpdate returned above and only raised the count.
    fModel->BeginReset();
    // The view starts afresh at the end: nodes that left go now.
    std::vector<std::unique_ptr<TVirtualNode>> gone;
    TakeOutRemoved(gone);
}

void TVirtualStringTree::EndUpdate()
{
    // Only the outermost EndUpdate closes the reset; a call without a matching BeginUpdate is
    // ignored.
    if (fUpdateCount > 0 && --fUpdateCount == 0)
        fModel->EndReset();
}

QString TVirtualStringTree::GetText(TVirtualNode* Node, int32_t Column)
{
    // NoColumn reads the first stored text, but the hook still gets Column as it was passed. The
    // stored text, or an empty one if there is none, is what the hook starts from and may replace.
    const qsizetype index = std::max(Column, 0);
    QString text = Node && index < Node->Texts.size() ? Node->Texts[index] : QString();
    DoGetText(Node, Column, text);
    return text;
}

void TVirtualStringTree::DoGetText(TVirtualNode* Node, int32_t Column, QString& Text)
{
    if (OnGetText)
        OnGetText(this, Node, Column, Text);
}

void TVirtualStringTree::SetText(TVirtualNode* Node, int32_t Column, const QString& Value)
{
    const qsizetype index = std::max(Column, 0);
    // The list grows up to the column asked for: setting column 3 on a node with one text appends
    // three empty ones, then fills the last. Node must not be null.
    while (Node->Texts.size() <= index)
        Node->Texts.append(QString());
    Node->Texts[index] = Value;
    // InvalidateNodeHeights keeps the tree's generation off 0, so 0 means not measured and
    // NodeHeight will measure this node again.
    Node->MeasuredGeneration = 0;
    if (fUpdateCount > 0)
        return;
    fModel->NodeChanged(Node);
    // The view keeps the heights it has asked for: it asks again after a new layout.
    scheduleDelayedItemsLayout();
}

void TVirtualStringTree::InvalidateNode(TVirtualNode* Node)
{
    if (!Node)
        return;
    // Inside an update marking the height as stale is enough, as the view reads everything again
    // at the end. Outside it the delayed layout gathers several calls into one.
    Node->MeasuredGeneration = 0;
    if (fUpdateCount > 0)
        return;
    fModel->NodeChanged(Node);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TVirtualStringTree::SetHasChildren(TVirtualNode* Node, bool Value)
{
    Node->HasChildren = Value;
    if (fUpdateCount > 0)
        return;
    fModel->NodeChanged(Node);
    scheduleDelayedItemsLayout();
}

std::vector<TVirtualNode*> TVirtualStringTree::VisibleNodes() const
{
    std::vector<TVirtualNode*> nodes;
    // Depth first without recursion: the children of an expanded node follow it.
    std::vector<TVirtualNode*> stack;
    const TVirtualNode* root = RootNode();
    // Pushed from last to first so that the first child is popped first. With A expanded over A1
    // and A2, and B after it, the stack holds B, A; popping A pushes A2, A1, and the result is A,
    // A1, A2, B.
    for (auto it = root->Children.rbegin(); it != root->Children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TVirtualNode* node = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        if (!node->Children.empty() && isExpanded(IndexOf(node, 0)))
            for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
                stack.push_back(it->get());
    }
    return nodes;
}

void TVirtualStringTree::SetMultiSelect(bool Value)
{
    fMultiSelect = Value;
    setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

TVirtualNode* TVirtualStringTree::FocusedNode() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? NodeOf(index) : nullptr;
}

void TVirtualStringTree::SetFocusedNode(TVirtualNode* Node)
{
    // NoUpdate moves the focus and leaves the selection as it is. The move still goes through
    // currentChanged, so the hooks hear of it and may refuse it.
    selectionModel()->setCurrentIndex(IndexOf(Node, 0), QItemSelectionModel::NoUpdate);
}

bool TVirtualStringTree::Selected(TVirtualNode* Node) const
{
    return Node && selectionModel()->isSelected(IndexOf(Node, 0));
}

void TVirtualStringTree::SetSelected(TVirtualNode* Node, bool Value)
{
    const QModelIndex index = IndexOf(Node, 0);
    if (index.isValid())
        selectionModel()->select(index, (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
}

std::vector<TVirtualNode*> TVirtualStringTree::GetSelected() const
{
    std::vector<std::pair<std::vector<int32_t>, TVirtualNode*>> found;
    // Rows of nodes that left may be selected until the view hears of it.
    for (const QModelIndex& index : selectionModel()->selectedRows(0))
        if (!NodeOf(index)->Removed)
            found.emplace_back(PathOf(NodeOf(index)), NodeOf(index));
    // The selection model lists rows in no promised order. Sorting by path puts them in tree
    // order, a parent before its selected children.
    std::sort(found.begin(), found.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<TVirtualNode*> nodes;
    for (const auto& entry : found)
        nodes.push_back(entry.second);
    return nodes;
}

int32_t TVirtualStringTree::FocusedColumn() const
{
    const QModelIndex index = currentIndex();
    // The view has an index in column 0 even when the tree has no columns; callers get NoColumn
    // then.
    return index.isValid() && fHeader.Columns().Count() ? index.column() : NoColumn;
}

bool TVirtualStringTree::Expanded(TVirtualNode* Node) const
{
    return Node && isExpanded(IndexOf(Node, 0));
}

void TVirtualStringTree::SetExpanded(TVirtualNode* Node, bool Value)
{
    if (!Node)
        return;
    if (Value)
        expand(IndexOf(Node, 0));
    else
        collapse(IndexOf(Node, 0));
}

void TVirtualStringTree::DoFocusChanging(TVirtualNode* OldNode, TVirtualNode* NewNode, int32_t OldColumn,
                                         int32_t NewColumn, bool& Allowed)
{
    if (OnFocusChanging)
        OnFocusChanging(this, OldNode, NewNode, OldColumn, NewColumn, Allowed);
}

void TVirtualStringTree::DoFocusChange(TVirtualNode* Node, int32_t Column)
{
    if (OnFocusChanged)
        OnFocusChanged(this, Node, Column);
}

// Runs after the current index has already moved, so refusing means moving it back. The base class
// goes first; then DoFocusChanging may clear allowed, and DoFocusChange follows if it does not.
// Moves made under fRestoringFocus end early, which keeps restoring and deleting from asking the
// hooks again.
void TVirtualStringTree::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTreeView::currentChanged(Current, Previous);
    if (fRestoringFocus)
        return;
    const bool columns = fHeader.Columns().Count() > 0;
    TVirtualNode* oldNode = Previous.isValid() ? NodeOf(Previous) : nullptr;
    TVirtualNode* newNode = Current.isValid() ? NodeOf(Current) : nullptr;
    const int32_t oldColumn = Previous.isValid() && columns ? Previous.column() : NoColumn;
    const int32_t newColumn = Current.isValid() && columns ? Current.column() : NoColumn;
    bool allowed = true;
    RunGuarded([&] { DoFocusChanging(oldNode, newNode, oldColumn, newColumn, allowed); });
    if (!allowed) {
        // The refused move is taken back now; a key or mouse handler may still select the
        // row it was headed for, so the row it left is selected again once it is done.
        fRefusedFrom = Previous;
        fRefusedPending = true;
        RestoreRefusedFocus();
        if (fInputEvents > 0) {
            // RestoreRefusedFocus has just emptied both fields. They are filled again so that
            // HandleInput finds them when the key or mouse handler returns.
            fRefusedFrom = Previous;
            fRefusedPending = true;
        }
        return;
    }
    // An accepted move cancels a refusal still waiting, or HandleInput would pull the focus back
    // to the older row.
    fRefusedFrom = QPersistentModelIndex();
    fRefusedPending = false;
    RunGuarded([&] { DoFocusChange(newNode, newColumn); });
}

void TVirtualStringTree::RestoreRefusedFocus()
{
    if (!fRefusedPending)
        return;
    // The fields are copied and emptied before the selection model is touched, so a call that
    // comes back here during the move finds nothing pending.
    const QModelIndex previous = fRefusedFrom;
    fRefusedFrom = QPersistentModelIndex();
    fRefusedPending = false;
    fRestoringFocus = true;
    RunGuarded([&] {
        // The row gets the focus and becomes the whole selection, with multiple selection too. If
        // there was no row before, the focus is cleared instead.
        if (previous.isValid())
            selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selectionModel()->clearCurrentIndex();
    });
    fRestoringFocus = false;
}

template <class F>
void TVirtualStringTree::HandleInput(F&& Handler)
{
    // A count and not a flag, because one input handler can run inside another. While it is above
    // 0, currentChanged keeps a refused move pending for the restore below.
    ++fInputEvents;
    Handler();
    --fInputEvents;
    RestoreRefusedFocus();
}

void TVirtualStringTree::keyPressEvent(QKeyEvent* E)
{
    HandleInput([&] { QTreeView::keyPressEvent(E); });
}

void TVirtualStringTree::mousePressEvent(QMouseEvent* E)
{
    HandleInput([&] { QTreeView::mousePressEvent(E); });
}

void TVirtualStringTree::mouseReleaseEvent(QMouseEvent* E)
{
    HandleInput([&] { QTreeView::mouseReleaseEvent(E); });
}

void TVirtualStringTree::mouseDoubleClickEvent(QMouseEvent* E)
{
    // The view's own response to the double click comes first, so the hook sees its result.
    QTreeView::mouseDoubleClickEvent(E);
    if (OnDblClick)
        RunGuarded([&] { OnDblClick(this); });
}

void TVirtualStringTree::SortChildren(TVirtualNode* Parent, int32_t Column, TSortDirection Direction)
{
    // The order is found on plain pointers first, so a comparison that raises leaves the
    // children as they were.
    std::vector<std::unique_ptr<TVirtualNode>>& children = Parent->Children;
    if (children.size() > 1) {
        // Each node's Index still names its old place while the pointers are moved, and is
        // renumbered only afterwards. If A, B, C are to become C, A, B, the moves read places 2, 0
        // and 1.
        std::vector<TVirtualNode*> order;
        order.reserve(children.size());
        for (const auto& child : children)
            order.push_back(child.get());
        SortNodes(order, Column, Direction);
        std::vector<std::unique_ptr<TVirtualNode>> sorted;
        sorted.reserve(children.size());
        for (TVirtualNode* node : order)
            sorted.push_back(std::move(children[size_t(node->Index)]));
        children = std::move(sorted);
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->Index = int32_t(i);
    }
    // All levels are sorted, collapsed ones too. If a comparison raises further down, the levels
    // already done keep their new order and their indexes are right.
    for (const auto& child : children)
        if (!child->Children.empty())
            SortChildren(child.get(), Column, Direction);
}

void TVirtualStringTree::SortNodes(std::vector<TVirtualNode*>& Nodes, int32_t Column, TSortDirection Direction)
{
    // Equal nodes keep their order in both directions, because descending tests for a positive
    // result instead of reversing an ascending list. Without a compare hook all nodes are equal
    // and nothing moves.
    std::stable_sort(Nodes.begin(), Nodes.end(), [this, Column, Direction](TVirtualNode* A, TVirtualNode* B) {
        const int32_t result = DoCompare(A, B, Column);
        return Direction == sdAscending ? result < 0 : result > 0;
    });
}

void TVirtualStringTree::SortTree(int32_t Column, TSortDirection Direction)
{
    // Sorting changes the places of nodes, and the places noted for marked nodes would then be
    // wrong; so those nodes go first.
    Settle();
    if (fUpdateCount > 0) {
        SortChildren(fRoot.get(), Column, Direction);
        return;
    }
    // A layout change, unlike a reset, lets the view keep its focus, selection and expanded rows
    // on the same nodes.
    fModel->BeginLayoutChange();
    try {
        SortChildren(fRoot.get(), Column, Direction);
    } catch (...) {
        // The layout change must be closed before the exception goes on, or the view would wait
        // for an end that does not come. The indexes are consistent at this point.
        fModel->EndLayoutChange();
        throw;
    }
    fModel->EndLayoutChange();
}

void TVirtualStringTree::SetAutoSort(bool Value)
{
    if (fAutoSort == Value)
        return;
    fAutoSort = Value;
    // Switching auto sort on sorts at once if a sort column is set; switching it off leaves the
    // order as it is.
    if (Value && fHeader.SortColumn() >= 0)
        SortTree(fHeader.SortColumn(), fHeader.SortDirection());
}

int32_t TVirtualStringTree::DoCompare(TVirtualNode* Node1, TVirtualNode* Node2, int32_t Column)
{
    int32_t result = 0;
    if (OnCompareNodes)
        OnCompareNodes(this, Node1, Node2, Column, result);
    return result;
}

void TVirtualStringTree::SetEditable(bool Value)
{
    fEditable = Value;
    setEditTriggers(Value ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                          : QAbstractItemView::NoEditTriggers);
}

bool TVirtualStringTree::EditNode(TVirtualNode* Node, int32_t Column)
{
    if (!fEditable || !Node)
        return false;
    // Marked nodes are taken out before the index is made, so that the editor opens on the row's
    // final place.
    Settle();
    const QModelIndex index = IndexOf(Node, std::max(Column, 0));
    // AllEditTriggers makes the view start the edit whatever triggers SetEditable has set.
    return index.isValid() && edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool TVirtualStringTree::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
    const bool started = QTreeView::edit(Index, Trigger, Event);
    // Kept so that DeleteNodes can close the editor when its node goes.
    if (started)
        fEditIndex = Index;
    return started;
}

bool TVirtualStringTree::IsEditing() const
{
    return state() == QAbstractItemView::EditingState;
}

// Passes the text on to the hook and stores nothing itself. The repaint asks GetText again, so the
// cell shows what the hook's handler made of the text.
void TVirtualStringTree::EditDone(TVirtualNode* Node, int32_t Column, const QString& Text)
{
    DoNewText(Node, Column, Text);
    viewport()->update();
}

void TVirtualStringTree::DoNewText(TVirtualNode* Node, int32_t Column, const QString& Text)
{
    if (OnNewText)
        OnNewText(this, Node, Column, Text);
}

void TVirtualStringTree::SetImages(TCustomImageList* Value)
{
    fImages = Value;
    viewport()->update();
}

void TVirtualStringTree::SetStateImages(TCustomImageList* Value)
{
    fStateImages = Value;
    viewport()->update();
}

int32_t TVirtualStringTree::GetImageIndex(TVirtualNode* Node, TVTImageKind Kind, int32_t Column)
{
    // -1 stands for no image, which is also the answer without a hook; PaintCell then leaves no
    // gap before the text.
    int32_t index = -1;
    if (OnGetImageIndex)
        OnGetImageIndex(this, Node, Kind, Column, index);
    return index;
}

void TVirtualStringTree::DoBeforeItemErase(TCanvas* Canvas, TVirtualNode* Node, const TRect& ItemRect, TColor& Color,
                                           TItemEraseAction& EraseAction)
{
    if (OnBeforeItemErase)
        OnBeforeItemErase(this, Canvas, Node, ItemRect, Color, EraseAction);
}

void TVirtualStringTree::DoPaintText(TCanvas* Canvas, TVirtualNode* Node, int32_t Column)
{
    if (OnPaintText)
        OnPaintText(this, Canvas, Node, Column);
}

void TVirtualStringTree::DoBeforeCellPaint(TCanvas* Canvas, TVirtualNode* Node, int32_t Column,
                                           TVTCellPaintMode CellPaintMode, const TRect& CellRect, TRect& ContentRect)
{
    if (OnBeforeCellPaint)
        OnBeforeCellPaint(this, Canvas, Node, Column, CellPaintMode, CellRect, ContentRect);
}

// Gives the shown columns in their order on screen: one line of column titles, then one line for
// each node whose ancestors are all expanded. Every line ends in CR LF, the last one too. Columns
// A and B with one row give A, separator, B, line end, then the row's two texts in the same form.
QString TVirtualStringTree::ContentToText(QChar Separator)
{
    std::vector<TVirtualTreeColumn*> columns;
    for (TVirtualTreeColumn* column : fHeader.Columns().InPositionOrder())
        if (column->Visible())
            columns.push_back(column);
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    if (!columns.empty()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += Separator;
            text += columns[i]->Text();
        }
        text += lineEnd;
    }
    for (TVirtualNode* node : VisibleNodes()) {
        // With no shown columns there is no title line, and each row is the single text for
        // NoColumn.
        if (columns.empty())
            text += GetText(node, NoColumn);
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += Separator;
            text += GetText(node, columns[i]->Index());
        }
        text += lineEnd;
    }
    return text;
}

void TVirtualStringTree::CopyContentToClipboard()
{
    SetClipboardText(ContentToText(u'\t'));
}

void TVirtualStringTree::ShowHeaderMenu(QPoint Pos)
{
    if (TVTHeaderPopupMenu* menu = fHeader.PopupMenu())
        RunGuarded([&] { menu->Popup(header()->viewport()->mapToGlobal(Pos)); });
}

// Measures a row when first asked and keeps the result until the node's generation and the tree's
// differ, so only the rows the view asks about cost a call of the hook.
int32_t TVirtualStringTree::NodeHeight(TVirtualNode* Node)
{
    if (Node->MeasuredGeneration != fMeasureGeneration) {
        // The hook starts from the default height and may leave it alone. The font is set for each
        // measuring, as the tree's font can change after the canvas was made.
        int32_t height = fDefaultNodeHeight;
        if (QPainter* painter = fMeasureCanvas->Painter())
            painter->setFont(font());
        MeasureItemHeight(fMeasureCanvas.get(), Node, height);
        // A hook that answers 0 or less still gives a row of height 1.
        Node->NodeHeight = std::max(1, height);
        Node->MeasuredGeneration = fMeasureGeneration;
    }
    return Node->NodeHeight;
}

TRect TVirtualStringTree::GetDisplayRect(TVirtualNode* Node, int32_t Column) const
{
    const_cast<TVirtualStringTree*>(this)->Settle();
    // The rectangle is in viewport coordinates, so it moves with scrolling. The marked rows went
    // first, as they would otherwise still push the later rows down.
    return ToTRect(visualRect(IndexOf(Node, std::max(Column, 0))));
}

QModelIndex TVirtualStringTree::IndexOf(TVirtualNode* Node, int32_t Column) const
{
    return fModel->IndexOf(Node, Column);
}

TVirtualNode* TVirtualStringTree::NodeOf(const QModelIndex& Index)
{
    // Each index carries its node's pointer; an invalid index gives null. The index must come from
    // this tree's model.
    return static_cast<TVirtualNode*>(Index.internalPointer());
}

void TVirtualStringTree::SetDefaultNodeHeight(int32_t Value)
{
    fDefaultNodeHeight = Value;
    InvalidateNodeHeights();
}

void TVirtualStringTree::InvalidateNodeHeights()
{
    // A new generation leaves every node's height behind without visiting the nodes.
    if (++fMeasureGeneration == 0)
        fMeasureGeneration = 1;
    // The layout is delayed, so several changes in a row, such as the resize signals of a dragged
    // section, end in one new layout.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QString TVirtualStringTree::FontName() const
{
    return font().family();
}

int32_t TVirtualStringTree::FontHeight() const
{
    // A font set in points has no pixel size and reports -1; QFontInfo then gives the size of the
    // font really used.
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TVirtualStringTree::ColumnsChanged()
{
    // The view and its header count the columns again at the end of a reset; inside an
    // update the open reset ends here and starts again.
    if (fUpdateCount == 0)
        fModel->BeginReset();
    // Outside an update this closes the reset opened just above. Inside one it closes the update's
    // own reset, and the one opened next is the one EndUpdate will close, so begins and ends stay
    // paired.
    fModel->EndReset();
    if (fUpdateCount > 0)
        fModel->BeginReset();
    header()->setStretchLastSection(false);
    header()->show();
}

void TVirtualStringTree::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // Erasing asks the tree's hooks, which are not const.
    auto* self = const_cast<TVirtualStringTree*>(this);
    // The background is painted first, and the base class then draws the branches and cells over
    // it.
    RunGuarded([&] { self->EraseRow(*Painter, Option, Index); });
    QTreeView::drawRow(Painter, Option, Index);
}

void TVirtualStringTree::EraseRow(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index)
{
    TVirtualNode* node = NodeOf(Index);
    if (!node)
        return;
    // The row across the whole viewport.
    TRect R = ToTRect(Option.rect);
    // The edges are only widened: a row from -40 to 260 in a viewport 400 wide becomes -40 to 400.
    R.Left = std::min(R.Left, 0);
    R.Right = std::max(R.Right, viewport()->width());
    TColor color = clWindow;
    TItemEraseAction action = eaDefault;
    TCanvas canvas(&Painter);
    // The hook may paint on the canvas itself, or set a colour and choose eaColor to have the row
    // filled; with another action the colour is not used.
    DoBeforeItemErase(&canvas, node, R, color, action);
    if (action == eaColor)
        Painter.fillRect(ToQRect(R), QtColorOf(color, this));
}

void TVirtualStringTree::MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight)
{
    if (OnMeasureItem)
        OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
}

QString TVirtualStringTree::ShortenCellText(TCanvas* TargetCanvas, TVirtualNode*, int32_t, const QString& S,
                                            int32_t Width)
{
    QPainter* painter = TargetCanvas->Painter();
    // Measured with the painter's font, which the paint-text hook may have changed, so that the
    // shortened text fits as it will be drawn. A negative width counts as 0.
    const QFontMetrics metrics(painter ? painter->font() : font());
    return metrics.elidedText(S, Qt::ElideRight, std::max(0, Width));
}

void TVirtualStringTree::DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                                      uint32_t DrawFormat)
{
    // The hook may draw the text itself and clear this to stop the drawing below.
    bool defaultDraw = true;
    if (OnDrawText)
        OnDrawText(this, PaintInfo.Canvas, PaintInfo.Node, PaintInfo.Column, Text, CellRect, defaultDraw);
    if (!defaultDraw)
        return;
    if (QPainter* painter = PaintInfo.Canvas->Painter()) {
        TRect R = CellRect;
        DrawTextRect(*painter, Text, R, DrawFormat);
    }
}

TVirtualTreeHintWindowClass TVirtualStringTree::HintWindowClass() const
{
    // Returns a maker and not a window; ShowHintAt calls it when it first has a hint to show.
    return [] { return std::make_unique<TVirtualTreeHintWindow>(); };
}

QString TVirtualStringTree::GetHintText(TVirtualNode* Node, int32_t Column)
{
    return OnGetHint ? OnGetHint(this, Node, Column) : QString();
}

// Paints one cell from back to front: the before-paint hook, the style's panel with the selection,
// a fill from the paint-text hook, the images, then the text. ContentRect starts as the cell less
// its margins, the hook may change it, and each image drawn moves its left edge on.
void TVirtualStringTree::PaintCell(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index)
{
    TVirtualNode* node = NodeOf(Index);
    TVirtualTreeColumns& columns = fHeader.Columns();
    const int32_t column = columns.Count() ? Index.column() : NoColumn;
    const TVirtualTreeColumn* info = column >= 0 ? columns[column] : nullptr;
    const bool selected = Option.state & QStyle::State_Selected;

    TCanvas canvas(&Painter);
    TVTPaintInfo paint;
    paint.Canvas = &canvas;
    paint.Node = node;
    paint.Column = column;
    paint.CellRect = ToTRect(Option.rect);
    // A tree without columns has no column to take a margin from and uses 4.
    const int32_t margin = info ? info->Margin() : 4;
    paint.ContentRect = paint.CellRect;
    paint.ContentRect.Left += margin;
    paint.ContentRect.Right -= margin;
    paint.Alignment = info ? info->Alignment() : taLeftJustify;

    Painter.save();
    // The save and restore around the hook keep its pen, brush and font from reaching the panel;
    // what it drew and its changes to ContentRect remain.
    DoBeforeCellPaint(&canvas, node, column, cpmPaint, paint.CellRect, paint.ContentRect);
    Painter.restore();
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &Option, &Painter, this);
    Painter.save();
    // Font and text colour are set before DoPaintText, so the hook can replace them and its choice
    // holds for the text below.
    Painter.setFont(font());
    Painter.setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // A brush the paint-text hook sets fills the cell behind the text.
    Painter.setBrush(Qt::NoBrush);
    DoPaintText(&canvas, node, column);
    if (Painter.brush().style() != Qt::NoBrush)
        Painter.fillRect(Option.rect, Painter.brush());

    // The first column's state image, then its image, before its text.
    if (fStateImages && column <= 0) {
        const int32_t image = GetImageIndex(node, ikState, column);
        if (image >= 0) {
            // Centred in the cell's height: a cell at 40 of height 20 with an image 16 high puts
            // it at 42. An image 16 wide then moves the text 18 to the right.
            const int32_t y = paint.CellRect.Top + (paint.CellRect.Height() - fStateImages->Height()) / 2;
            fStateImages->Draw(Painter, paint.ContentRect.Left, y, image);
            paint.ContentRect.Left += fStateImages->Width() + 2;
        }
    }
    if (fImages && column <= 0) {
        int32_t image = GetImageIndex(node, selected ? ikSelected : ikNormal, column);
        // A selected node without a selected image falls back to its normal one.
        if (image < 0 && selected)
            image = GetImageIndex(node, ikNormal, column);
        if (image >= 0) {
            const int32_t y = paint.CellRect.Top + (paint.CellRect.Height() - fImages->Height()) / 2;
            fImages->Draw(Painter, paint.ContentRect.Left, y, image);
            paint.ContentRect.Left += fImages->Width() + 2;
        }
    }

    QString text = GetText(node, column);
    // The width is what the margins, the hook and the images have left. Multi-line nodes are not
    // shortened, since their text wraps.
    const int32_t width = paint.ContentRect.Width();
    if (!node->MultiLine && QFontMetrics(Painter.font()).horizontalAdvance(text) > width)
        text = ShortenCellText(&canvas, node, column, text, width);
    // Single lines from the rectangle's top (wrapped lines for a multi-line node): a
    // descendant places them vertically.
    const uint32_t lines = node->MultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    DrawCellText(paint, text, paint.ContentRect, DT_NOPREFIX | lines | AlignmentFlag(paint.Alignment));
    Painter.restore();
}

bool TVirtualStringTree::event(QEvent* E)
{
    // Keys and the view's timers, its delayed layout among them, arrive here, while mouse, paint
    // and tooltip events come through viewportEvent. Both settle before the base class reads any
    // row.
    if (ReadsRows(E->type()))
        Settle();
    return QTreeView::event(E);
}

bool TVirtualStringTree::viewportEvent(QEvent* E)
{
    if (ReadsRows(E->type()))
        Settle();
    switch (E->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(E);
        RunGuarded([&] { ShowHintAt(help->pos(), help->globalPos()); });
        // The event ends here, so Qt shows no tooltip of its own next to the hint window.
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
        // Leaving the viewport or pressing a button hides the hint, and the event still goes on to
        // the view.
        if (fHintWindow)
            fHintWindow->hide();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(E);
}

void TVirtualStringTree::ShowHintAt(QPoint ViewportPos, QPoint GlobalPos)
{
    Settle();
    const QModelIndex index = indexAt(ViewportPos);
    TVirtualNode* node = index.isValid() ? NodeOf(index) : nullptr;
    const int32_t column = fHeader.Columns().Count() && index.isValid() ? index.column() : NoColumn;
    const QString text = node ? GetHintText(node, column) : QString();
    // No row under the pointer and an empty hint text are treated alike: a hint still showing is
    // hidden and no window is made.
    if (text.isEmpty()) {
        if (fHintWindow)
            fHintWindow->hide();
        return;
    }
    // The window is made once and reused for later hints.
    if (!fHintWindow)
        fHintWindow = HintWindowClass()();
    fHintAnimationCancelled = false;
    TVTHintData& data = fHintWindow->HintData;
    // The data must be filled in before CalcHintRect, which is given its address.
    data = TVTHintData{this, node, column, text};
    const QScreen* screen = this->screen();
    const int32_t maxWidth = screen ? screen->availableGeometry().width() : 1000;
    TRect R = fHintWindow->CalcHintRect(maxWidth, text, &data);
    // Below the mouse pointer, clear of the cursor's shape.
    R.Offset(GlobalPos.x(), GlobalPos.y() + 16);
    fHintWindow->ActivateHint(R, text);
}
