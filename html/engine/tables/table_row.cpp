/*
 * Finds a row's cells by starting column and moves them, keeping column numbers and child order in
 * step, and turns a colour attribute into CSS.
 */
#include "html/engine/tables/table_row.h"

#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"

TTableRow::TTableRow()
{
    fStyle->SetDisplay(dsTableRow);
}

TTableRow::~TTableRow()
{
    // The table's lists hold bare row pointers, so a listed row must leave them before it dies.
    if (Table)
        Table->ForgetRow(this);
}

THtmlNodeClass TTableRow::NodeClass()
{
    return NodeClassOf<TTableRow>("TTableRow");
}

TTableCell* TTableRow::Cells(int32_t Index) const
{
    // A child's index is not its column, since text may stand between cells and cells may span
    // columns.
    for (int32_t i = 0; i < Count(); ++i) {
        TTableCell* cell = AsTableCell(Element(i));
        if (cell && cell->Col() == Index)
            return cell;
    }
    return nullptr;
}

void TTableRow::MoveCell(int32_t Index, int32_t NewIndex)
{
    TTableCell* A = Cells(Index);
    TTableCell* B = Cells(NewIndex);
    if (!A || !B || A == B)
        return;
    const int32_t i = A->IndexInParent();
    const int32_t j = B->IndexInParent();
    A->SetCol(B->Col());
    // The cells from B up to A shift by one column towards A's old place.
    const auto shift = [this](int32_t From, int32_t To, int32_t By) {
        for (int32_t k = From; k <= To; ++k)
            if (auto* cell = dynamic_cast<TTableCell*>(Element(k)))
                cell->SetCol(cell->Col() + By);
    };
    // Done before the tree changes, while i and j still hold; A lies outside both ranges. Moving
    // column 2 to 0 turns columns 0 and 1 into 1 and 2.
    if (j < i)
        shift(j, i - 1, 1);
    else
        shift(i + 1, j, -1);
    if (j < i)
        InsertBefore(B, A);
    else
        InsertAfter(B, A);
}

void TTableRow::ParseAttribute(const QString& Name, const QString& Value)
{
    TElement::ParseAttribute(Name, Value);
    if (Name == u"bgcolor")
        AddCSS(QStringLiteral("background-color: ") + Value + u';');
}
