#pragma once

#include "platform/virtual_tree/virtual_tree.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>

// The view's model of a virtual tree: every index points at its node, so the view's
// questions cost no search. Rows are the node's children; columns are the header's (one
// for a tree without columns).
class TVirtualTreeModel : public QAbstractItemModel
{
public:
    explicit TVirtualTreeModel(TVirtualStringTree& Tree) : fTree(Tree) {}

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    // A node with children to come has children too, so that the view offers to expand it.
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

    QModelIndex IndexOf(TVirtualNode* Node, int Column) const;
    // The tree's changes, told to the view.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(TVirtualNode* Parent, int Row) { beginInsertRows(IndexOf(Parent, 0), Row, Row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(TVirtualNode* Parent, int First, int Last) { beginRemoveRows(IndexOf(Parent, 0), First, Last); }
    void EndRemove() { endRemoveRows(); }
    void NodeChanged(TVirtualNode* Node);
    // The view's persistent indexes (selection, focus, expanded nodes) follow their nodes
    // to the rows a sort or a deletion gave them; those of nodes taken out of the tree
    // (marked by an Index below 0, and not freed yet) become invalid.
    void BeginLayoutChange() { Q_EMIT layoutAboutToBeChanged(); }
    void EndLayoutChange();

private:
    TVirtualNode* NodeAt(const QModelIndex& Index) const;

    TVirtualStringTree& fTree;
};

// Measures, paints and edits the cells through the tree's virtual operations. Each is an
// event boundary: what they raise goes to the application-wide handler.
class TVirtualTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TVirtualTreeDelegate(TVirtualStringTree& Tree) : QStyledItemDelegate(&Tree), fTree(Tree) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // A line edit over the cell, with the cell's text; its end goes to the tree.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

protected:
    // Enter ends an edit there and then: the text is in its node before anything else can
    // run, rather than at the next turn of the event loop, when the node may have gone and
    // the editor with it.
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    TVirtualStringTree& fTree;
};
