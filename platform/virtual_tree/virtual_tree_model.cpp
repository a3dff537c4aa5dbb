/*
 * Presents a virtual tree to a Qt view and passes the painting, measuring and editing of cells
 * back to the tree. Each valid index carries its node's address: NodeAt reads it, with the root
 * standing for an invalid index, and IndexOf builds an index from a node. An edit runs from
 * createEditor through setEditorData to setModelData, which hands the text to the tree's EditDone.
 * A tree without header columns still shows one column, and its text is then asked for and stored
 * under NoColumn.
 */
#include "platform/virtual_tree/virtual_tree_model.h"

#include "platform/components/application_errors.h"

#include <QKeyEvent>
#include <QLineEdit>

TVirtualNode* TVirtualTreeModel::NodeAt(const QModelIndex& Index) const
{
    // The view's own picture: nodes that left keep their rows until it hears of them.
    return Index.isValid() ? static_cast<TVirtualNode*>(Index.internalPointer()) : fTree.fRoot.get();
}

QModelIndex TVirtualTreeModel::index(int Row, int Column, const QModelIndex& Parent) const
{
    const TVirtualNode* parent = NodeAt(Parent);
    if (Row < 0 || size_t(Row) >= parent->Children.size() || Column < 0 || Column >= columnCount())
        return QModelIndex();
    return createIndex(Row, Column, parent->Children[size_t(Row)].get());
}

QModelIndex TVirtualTreeModel::parent(const QModelIndex& Child) const
{
    if (!Child.isValid())
        return QModelIndex();
    // A top-level node's parent is the root, for which IndexOf gives the invalid index that views
    // take as the top.
    return IndexOf(NodeAt(Child)->Parent, 0);
}

int TVirtualTreeModel::rowCount(const QModelIndex& Parent) const
{
    // Only the first column of a row has children, as views expect.
    if (Parent.isValid() && Parent.column() != 0)
        return 0;
    return int(NodeAt(Parent)->Children.size());
}

bool TVirtualTreeModel::hasChildren(const QModelIndex& Parent) const
{
    if (Parent.isValid() && Parent.column() != 0)
        return false;
    const TVirtualNode* node = NodeAt(Parent);
    return !node->Children.empty() || node->HasChildren;
}

Qt::ItemFlags TVirtualTreeModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(Index);
    if (Index.isValid() && fTree.Editable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

int TVirtualTreeModel::columnCount(const QModelIndex&) const
{
    return std::max(1, int(fTree.Header().Columns().Count()));
}

QVariant TVirtualTreeModel::data(const QModelIndex& Index, int Role) const
{
    // Only the display text is served here; the editor gets its text from the delegate's
    // setEditorData instead of an edit role.
    if (!Index.isValid() || Role != Qt::DisplayRole)
        return QVariant();
    const int32_t column = fTree.Header().Columns().Count() ? Index.column() : NoColumn;
    return fTree.GetText(NodeAt(Index), column);
}

QVariant TVirtualTreeModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    TVirtualTreeColumns& columns = fTree.Header().Columns();
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= columns.Count())
        return QVariant();
    if (Role == Qt::DisplayRole)
        return columns[Section]->Text();
    if (Role == Qt::ToolTipRole && !columns[Section]->Hint().isEmpty())
        return columns[Section]->Hint();
    return QVariant();
}

QModelIndex TVirtualTreeModel::IndexOf(TVirtualNode* Node, int Column) const
{
    if (!Node || Node == fTree.fRoot.get() || Column < 0 || Column >= columnCount())
        return QModelIndex();
    // The row is taken from Node->Index unchecked, so the tree has to keep it equal to the node's
    // position in its parent's Children, or index and parent would disagree.
    return createIndex(Node->Index, Column, Node);
}

void TVirtualTreeModel::NodeChanged(TVirtualNode* Node)
{
    Q_EMIT dataChanged(IndexOf(Node, 0), IndexOf(Node, columnCount() - 1));
}

void TVirtualTreeModel::EndLayoutChange()
{
    // The two lists run in parallel, entry by entry: an index whose node moved from row 5 to row 2
    // is paired with one at row 2 in the same column. The nodes are read here, so they must
    // outlive this call.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        TVirtualNode* node = NodeAt(index);
        to.append(index.isValid() && node->Index >= 0 ? createIndex(node->Index, index.column(), node) : QModelIndex());
    }
    // The persistent indexes are switched before layoutChanged, since the view looks at them again
    // on that signal.
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
}

void TVirtualTreeDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    RunGuarded([&] { fTree.PaintCell(*Painter, Option, Index); });
}

QSize TVirtualTreeDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // The default height is fetched first, so there is an answer even if NodeHeight raises.
    int32_t height = fTree.DefaultNodeHeight();
    RunGuarded([&] { height = fTree.NodeHeight(TVirtualStringTree::NodeOf(Index)); });
    return QSize(Option.rect.width(), height);
}

QWidget* TVirtualTreeDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(Parent);
    editor->setFrame(false);
    return editor;
}

bool TVirtualTreeDelegate::eventFilter(QObject* Object, QEvent* Event)
{
    // A key may end the edit and move to another cell: the view hears of nodes that left
    // first.
    if (Event->type() == QEvent::KeyPress)
        fTree.Settle();
    auto* editor = qobject_cast<QLineEdit*>(Object);
    if (editor && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The commit has to precede the close, because setModelData still reads the text from
            // the editor. Returning true then keeps the base class from handling the same key a
            // second time.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}

void TVirtualTreeDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    RunGuarded([&] {
        const int32_t column = fTree.Header().Columns().Count() ? Index.column() : NoColumn;
        // The cast relies on createEditor making a QLineEdit; another kind of editor needs this
        // method and setModelData changed too.
        static_cast<QLineEdit*>(Editor)->setText(fTree.GetText(TVirtualStringTree::NodeOf(Index), column));
    });
}

void TVirtualTreeDelegate::setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const
{
    const int32_t column = fTree.Header().Columns().Count() ? Index.column() : NoColumn;
    // The text is copied out before the tree is called, so EditDone does not depend on the editor
    // staying alive.
    const QString text = static_cast<QLineEdit*>(Editor)->text();
    RunGuarded([&] { fTree.EditDone(TVirtualStringTree::NodeOf(Index), column, text); });
}
