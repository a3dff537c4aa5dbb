// Grouping a table's body by a column, and undoing it.
#include "html/engine/document/document.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/conversions.h"

#include <memory>
#include <vector>

namespace {

// A grouped column's cells stay hidden through later style passes: the default sheet
// gives "desc" display none.
void HideCell(TElement* Cell)
{
    Cell->SetTag(QStringLiteral("desc"));
    Cell->Style()->SetDisplay(dsNone);
}

QString CellText(const TTableCell* Cell)
{
    return Cell ? Cell->InnerText() : QString();
}

// Takes a row out of the tree and frees it (it leaves the table's lists as it goes).
void FreeRow(TTableRow* Row)
{
    if (THtDocument* doc = Row->Document()) {
        doc->FreeElement(Row);
    } else if (TElement* parent = Row->Parent()) {
        parent->Nodes()->Remove(Row);
        delete Row;
    }
}

} // namespace

void TTableElement::Group(int32_t Col)
{
    EnsurePrepared();
    if (Body->empty())
        return;
    for (TTableRow* row : *Header)
        if (TTableCell* cell = row->Cells(Col)) {
            HideCell(cell);
            cell->SetAttr(QStringLiteral("class"), QString());
        }
    if (Col != fSortCellIndex)
        SetSortColumn(Col);
    QString current = CellText(Body->front()->Cells(Col));
    AddGroupRow(0, current);
    for (size_t i = 1; i < Body->size(); ++i) {
        TTableRow* row = (*Body)[i];
        TTableCell* cell = row->Cells(Col);
        if (row->StyleClass() != u"total") {
            const QString text = CellText(cell);
            if (text != current) {
                AddGroupRow(int32_t(i), text);
                current = text;
                ++i; // the row now stands after its group row
            }
        }
        if (cell)
            HideCell(cell);
    }
    AssignColumns();
}

void TTableElement::AddGroupRow(int32_t Index, const QString& Text)
{
    if (!Body || Index < 0 || Index >= int32_t(Body->size()))
        return;
    TTableRow* before = (*Body)[size_t(Index)];
    TElement* parent = before->Parent();
    if (!parent)
        return;
    auto* row = dynamic_cast<TTableRow*>(parent->AddChild(GetElementClass(QStringLiteral("tr"))));
    if (!row) {
        // The class registered for "tr" is no table row: the group row is one anyway.
        delete parent->Nodes()->Extract(parent->Count() - 1);
        row = static_cast<TTableRow*>(parent->AddChild(TTableRow::NodeClass()));
    }
    row->Table = this;
    parent->InsertBefore(before, row);
    Body->insert(Body->begin() + Index, row);
    // The value is text: whatever it reads, it adds no markup.
    const QString shown = IsBlankText(Text) ? QStringLiteral("-") : Text;
    row->SetInnerHTML(QStringLiteral("<tr class=\"group\"><td colspan=\"") + IntToStr(ColCount) +
                      QStringLiteral("\">") + EscapeHtmlText(shown) + QStringLiteral("</td></tr>"));
}

void TTableElement::Ungroup(const QString& ColName, int32_t NewIndex)
{
    EnsurePrepared();
    if (Body->empty())
        return;
    TTableCell* target = HeaderCell(NewIndex);
    TTableCell* moved = nullptr;
    // Only elements named by a field get their tags back.
    const auto named = [&ColName](TElement* E) {
        return !ColName.isEmpty() && !E->Tag().isEmpty() && E->GetAttr(u"field") == ColName;
    };
    for (TTableRow* row : *Header)
        for (int32_t i = 0; i < row->Count(); ++i)
            if (TElement* child = row->Element(i); named(child)) {
                child->SetTag(QStringLiteral("th"));
                if (auto* cell = dynamic_cast<TTableCell*>(child))
                    moved = cell;
                break;
            }
    std::vector<TTableRow*> groupRows;
    for (TTableRow* row : *Body)
        if (row->StyleClass() == u"group")
            groupRows.push_back(row);
    for (TTableRow* row : groupRows)
        FreeRow(row);
    for (TTableRow* row : *Body)
        for (int32_t i = 0; i < row->Count(); ++i)
            if (TElement* child = row->Element(i); named(child))
                child->SetTag(QStringLiteral("td"));
    SetStyleCalculated(false);
    if (THtDocument* doc = Document()) {
        doc->RecalcStyles();
        doc->Recalc();
    }
    if (target && moved)
        MoveColumn(moved->Col(), target->Col());
}
