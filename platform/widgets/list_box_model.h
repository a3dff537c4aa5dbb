#pragma once

#include "platform/widgets/list_box.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

// The view's model of a list box: one row per item, read from the box's own items.
class TListBoxModel : public QAbstractListModel
{
public:
    explicit TListBoxModel(TListBox& Box) : QAbstractListModel(&Box), fBox(Box) {}

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

    // The box's changes, told to the view.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(int Row) { beginInsertRows(QModelIndex(), Row, Row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int Row) { beginRemoveRows(QModelIndex(), Row, Row); }
    void EndRemove() { endRemoveRows(); }

private:
    TListBox& fBox;
};

// Measures and draws the items through the box's virtual operations. Both are event
// boundaries: what they raise goes to the application-wide handler.
class TListBoxDelegate : public QStyledItemDelegate
{
public:
    explicit TListBoxDelegate(TListBox& Box) : QStyledItemDelegate(&Box), fBox(Box) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    TListBox& fBox;
};
