// Sorting a table's body by a column.
#include "html/engine/document/document.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/collation.h"
#include "platform/runtime/exception.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// What the comparison reads of one body row, taken before the rows move: a comparison
// then depends on nothing the sort changes, so the order is consistent.
struct TRowSortKey
{
    int32_t Place = 0;      // index in the body before the sort
    int32_t GroupStart = 0; // index of the group row at or above it; 0 without one
    bool Group = false;     // class "group"
    bool Total = false;     // class "total"
    bool HasCell = false;   // a cell starts in the sort column
    bool FloatCell = false; // the cell's class holds "float"
    bool DateCell = false;  // ... or "date"
    std::optional<TCollationKey> Text;
    double Number = 0;
    std::optional<double> Date;
};

template <class T>
int Sign(T a, T b)
{
    return (a > b) - (a < b);
}

// Negative puts A first. Group rows and the rows' groups keep their places, totals end
// their group and rows without a cell lead, whatever the direction; the direction turns
// only the comparison of the cells. Cells compare by number when either is a "float"
// cell, by date when either is a "date" cell and both texts are dates, else by text.
int CompareRows(const TRowSortKey& A, const TRowSortKey& B, bool Asc)
{
    if (A.Total && B.Total)
        return 0;
    if (A.Group || B.Group)
        return Sign(A.Place, B.Place);
    if (A.GroupStart != B.GroupStart)
        return Sign(A.GroupStart, B.GroupStart);
    if (A.Total)
        return 1;
    if (B.Total)
        return -1;
    if (!A.HasCell || !B.HasCell)
        return int(A.HasCell) - int(B.HasCell);
    int r = A.Text->Compare(*B.Text);
    if (A.FloatCell || B.FloatCell)
        r = Sign(A.Number, B.Number);
    else if ((A.DateCell || B.DateCell) && A.Date && B.Date)
        r = Sign(*A.Date, *B.Date);
    return Asc ? r : -r;
}

std::vector<TRowSortKey> SortKeys(const TTableRowList& Body, int32_t Col)
{
    std::vector<TRowSortKey> keys(Body.size());
    std::vector<QString> texts(Body.size());
    bool anyFloat = false, anyDate = false;
    int32_t groupStart = 0;
    for (size_t i = 0; i < Body.size(); ++i) {
        TRowSortKey& key = keys[i];
        const QString cls = Body[i]->StyleClass();
        key.Place = int32_t(i);
        key.Group = cls == u"group";
        key.Total = cls == u"total";
        if (key.Group)
            groupStart = int32_t(i);
        key.GroupStart = groupStart;
        if (const TTableCell* cell = Body[i]->Cells(Col)) {
            key.HasCell = true;
            texts[i] = cell->InnerText();
            key.Text.emplace(texts[i]);
            const QString cellClass = cell->StyleClass();
            key.FloatCell = cellClass.contains(u"float");
            key.DateCell = cellClass.contains(u"date");
            anyFloat |= key.FloatCell;
            anyDate |= key.DateCell;
        }
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].HasCell)
            continue;
        if (anyFloat)
            keys[i].Number = TextToFloatAnySeparator(FastReplace(texts[i], u" ", u""));
        if (anyDate) {
            try {
                keys[i].Date = ParseDateTimeByFormat(texts[i], QStringLiteral("dd.mm.yyyy"));
            } catch (const Exception&) {
                // not a date: pairs with this cell compare by text
            }
        }
    }
    return keys;
}

// The class of the header cell's link, which shows the sort direction.
void SetLinkClass(TTableCell* HeaderCell, const QString& Class)
{
    if (!HeaderCell)
        return;
    for (int32_t i = 0; i < HeaderCell->Count(); ++i) {
        TElement* child = HeaderCell->Element(i);
        if (child->Tag() == u"a") {
            child->SetAttr(QStringLiteral("class"), Class);
            child->SetStyleCalculated(false);
            return;
        }
    }
}

} // namespace

void TTableElement::Sort(int32_t Col, bool Asc)
{
    EnsurePrepared();
    // The direction turns when the column is sorted again; Asc does not decide it.
    fSortAsc = Col == fSortCellIndex ? !fSortAsc : true;
    if (!Header->empty()) {
        if (Col != fSortCellIndex && fSortCellIndex >= 0)
            SetLinkClass(HeaderCell(fSortCellIndex), QString());
        if (Col >= 0)
            SetLinkClass(HeaderCell(Col), fSortAsc ? QStringLiteral("sort-up") : QStringLiteral("sort-down"));
    }
    fSortCellIndex = Col;
    if (Col >= 0) {
        const std::vector<TRowSortKey> keys = SortKeys(*Body, Col);
        std::vector<int32_t> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys, this](int32_t a, int32_t b) {
            return CompareRows(keys[size_t(a)], keys[size_t(b)], fSortAsc) < 0;
        });
        TTableRowList sorted;
        sorted.reserve(order.size());
        for (const int32_t i : order)
            sorted.push_back((*Body)[size_t(i)]);
        *Body = std::move(sorted);
    }
    fSorted = true;
    if (THtDocument* doc = Document()) {
        doc->SetChanged(true);
        doc->NeedRecalc = true;
    }
}
