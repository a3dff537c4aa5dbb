/*
 * Ties a cell to its row and table, and turns span and colour attributes into fields and CSS. The
 * parent is looked up on each call, so a cell outside a row still works, reporting row -1.
 */
#include "html/engine/tables/table_cell.h"

#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"

#include <algorithm>

TTableCell::TTableCell()
{
    fStyle->SetDisplay(dsBlock); // until the cascade makes it a table cell
}

THtmlNodeClass TTableCell::NodeClass()
{
    return NodeClassOf<TTableCell>("TTableCell");
}

TTableElement* TTableCell::Table() const
{
    // The row's own Table comes first; the climb serves a cell without such a row.
    if (const auto* row = dynamic_cast<const TTableRow*>(Parent()); row && row->Table)
        return row->Table;
    for (TElement* e = Parent(); e; e = e->Parent())
        if (auto* table = dynamic_cast<TTableElement*>(e))
            return table;
    return nullptr;
}

void TTableCell::SetCol(int32_t Value)
{
    // Clamped before narrowing to 16 bits: -1 becomes 0, where the bare cast would give 65535.
    fCol = uint16_t(std::clamp(Value, 0, MaxTableColumns - 1));
}

int32_t TTableCell::Row() const
{
    const auto* row = dynamic_cast<const TTableRow*>(Parent());
    return row ? row->Row : -1;
}

void TTableCell::CalcBlock(TFlow* Flow)
{
    // A table's row places and lays out its cells itself, so the block flow must skip them.
    const auto* row = dynamic_cast<const TTableRow*>(Parent());
    if (row && row->Table)
        return;
    TElement::CalcBlock(Flow);
}

void TTableCell::ParseAttribute(const QString& Name, const QString& Value)
{
    TElement::ParseAttribute(Name, Value);
    // Spans below 1 count as 1; a column span never reaches past the last column.
    if (Name == QLatin1StringView("colspan"))
        ColSpan = uint16_t(std::clamp(HtmlAttrToInt(Value, 1), 1, MaxTableColumns));
    else if (Name == QLatin1StringView("rowspan"))
        RowSpan = uint16_t(std::clamp(HtmlAttrToInt(Value, 1), 1, 0xFFFF));
    else if (Name == QLatin1StringView("bgcolor"))
        AddCSS(QStringLiteral("background-color:") + Value + u';');
}
