/*
 * Serves a TListBox's items to Qt's list view row by row, straight from the box's own vector, and
 * sends painting and measuring back to the box.
 */
#include "platform/widgets/list_box_model.h"

#include "platform/components/application_errors.h"

#include <QPainter>

int TListBoxModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : int(fBox.fItems.size());
}

QVariant TListBoxModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Role != Qt::DisplayRole || size_t(Index.row()) >= fBox.fItems.size())
        return QVariant();
    return fBox.fItems[size_t(Index.row())].Text;
}

void TListBoxDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    RunGuarded([&] { fBox.PaintItem(*Painter, Option, Index.row()); });
}

QSize TListBoxDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    // ItemHeight remains the answer when measuring raises, so the row still gets a height of one
    // line.
    int32_t height = fBox.ItemHeight();
    RunGuarded([&] { height = fBox.HeightOf(Index.row()); });
    return QSize(fBox.ClientWidth(), height);
}
