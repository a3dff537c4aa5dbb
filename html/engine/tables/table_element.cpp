// The table element: its row lists, column numbers, column geometry, attributes and
// markup.
#include "html/engine/tables/table_element.h"

#include "html/engine/document/document.h"
#include "html/engine/tables/column_walker.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_row.h"
#include "html/markup/strings/fast_string.h"

#include <algorithm>
#include <typeinfo>

namespace {

// The number of a presentational size attribute: its leading digits (else Default),
// kept to lengths the layout's sums cannot overflow.
int32_t SizeAttr(const QString& Value, int32_t Default)
{
    return std::clamp(HtmlAttrToInt(Value, Default), 0, 0xFFFF);
}

// The first element child, passing over text runs of blanks only.
TElement* FirstChildElement(TElement* E)
{
    for (int32_t i = 0; i < E->Count(); ++i) {
        TElement* child = E->Element(i);
        if (!child->Tag().isEmpty() || !child->Content().trimmed().isEmpty())
            return child;
    }
    return nullptr;
}

bool IsRow(const TElement* E)
{
    return E->Style() && E->Style()->Display() == dsTableRow;
}

} // namespace

TTableCell* AsTableCell(TElement* E)
{
    // The layout asks for every child of every row several times: the display is read
    // first (text runs share their row's style), and a cell of the class itself is told
    // by its type alone before the general cast.
    if (!E || !E->Style() || E->Style()->Display() != dsTableCell)
        return nullptr;
    if (typeid(*E) == typeid(TTableCell))
        return static_cast<TTableCell*>(E);
    return dynamic_cast<TTableCell*>(E);
}

TTableElement::TTableElement()
{
    fStyle->SetDisplay(dsTable);
}

TTableElement::~TTableElement()
{
    // The rows outlive the lists by a moment (the element base frees the children).
    ReleaseRows();
}

THtmlNodeClass TTableElement::NodeClass()
{
    return NodeClassOf<TTableElement>("TTableElement");
}

// --- Rows and columns ---

void TTableElement::ReleaseRows()
{
    for (TTableRowList* list : {Header.get(), Body.get()})
        if (list)
            for (TTableRow* row : *list)
                row->Table = nullptr;
    Header.reset();
    Body.reset();
}

void TTableElement::ForgetRow(const TTableRow* Row)
{
    for (TTableRowList* list : {Header.get(), Body.get()})
        if (list)
            std::erase(*list, Row);
}

void TTableElement::AddRow(TTableRowList& List, TElement* E, int32_t& Counter)
{
    auto* row = dynamic_cast<TTableRow*>(E);
    if (!row || !IsRow(row))
        return;
    row->Row = Counter++;
    row->Table = this;
    List.push_back(row);
}

void TTableElement::Prepare()
{
    ListRows();
    AssignColumns();
}

void TTableElement::ListRows()
{
    ReleaseRows();
    Header = std::make_unique<TTableRowList>();
    Body = std::make_unique<TTableRowList>();
    int32_t counter = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* child = Element(i);
        if (IsRow(child)) {
            const TElement* first = FirstChildElement(child);
            const bool header = first && first->Tag().compare(u"th", Qt::CaseInsensitive) == 0;
            AddRow(header ? *Header : *Body, child, counter);
        } else if (child->Tag() == u"thead" || child->Tag() == u"tbody" || child->Tag() == u"tfoot") {
            TTableRowList& list = child->Tag() == u"thead" ? *Header : *Body;
            for (int32_t j = 0; j < child->Count(); ++j)
                AddRow(list, child->Element(j), counter);
        }
    }
}

void TTableElement::EnsurePrepared()
{
    if (!Body)
        Prepare();
}

void TTableElement::AssignColumns()
{
    TColumnWalker walker(ColCount);
    for (const TTableRowList* list : {Header.get(), Body.get()}) {
        if (!list)
            continue;
        for (TTableRow* row : *list) {
            walker.NextRow();
            for (int32_t i = 0; i < row->Count(); ++i)
                if (TTableCell* cell = AsTableCell(row->Element(i)))
                    cell->SetCol(walker.PlaceCell(cell->ColSpan, cell->RowSpan));
        }
    }
}

namespace {

// The cell at Col of the last row of List that has one.
TTableCell* LastCellAt(const TTableRowList* List, int32_t Col)
{
    if (!List)
        return nullptr;
    for (auto row = List->rbegin(); row != List->rend(); ++row)
        if (TTableCell* cell = (*row)->Cells(Col))
            return cell;
    return nullptr;
}

} // namespace

TTableCell* TTableElement::HeaderCell(int32_t Col) const
{
    return LastCellAt(Header.get(), Col);
}

TTableCell* TTableElement::BodyCell(int32_t Col) const
{
    return LastCellAt(Body.get(), Col);
}

int32_t TTableElement::Width(int32_t c) const
{
    return c >= 0 && c < MaxTableColumns ? Cols[size_t(c)].MeasureToPixels() : 0;
}

int32_t TTableElement::LeftToRightColPos(int32_t Col) const
{
    const bool separate = fStyle->BorderCollapse != bcCollapse;
    int32_t x = HCellSpacing;
    for (int32_t c = 0; c < std::min(Col, MaxTableColumns); ++c)
        x += Width(c) + HCellSpacing + (separate ? BorderWidth : 0);
    return x;
}

int32_t TTableElement::ColumnsWidth() const
{
    return LeftToRightColPos(ColCount);
}

int32_t TTableElement::ColPos(int32_t Col) const
{
    const int32_t x = LeftToRightColPos(Col);
    // Right to left, the column's box is mirrored inside the width the boxes take left
    // to right (not the table's CalcWidth, which holds the container's width until the
    // table is sized): the columns' own width, and with collapsed borders the last
    // column's right border, which a box of its own holds past that width.
    if (fStyle->Direction == cdRTL) {
        const int32_t overhang = fStyle->BorderCollapse == bcCollapse ? BorderWidth : 0;
        return ColumnsWidth() + overhang - x - ColWidth(Col, 1);
    }
    return x;
}

int32_t TTableElement::ColWidth(int32_t Col, int32_t Span) const
{
    const bool collapse = fStyle->BorderCollapse == bcCollapse;
    const int32_t last = std::min(Col + Span, MaxTableColumns) - 1;
    int32_t w = 0;
    for (int32_t c = std::max(Col, 0); c <= last; ++c)
        w += Width(c) + HCellSpacing + (collapse && c != last ? 0 : BorderWidth);
    return w - HCellSpacing;
}

// --- Attributes and markup ---

void TTableElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TElement::ParseAttribute(Name, Value);
    if (Name == u"cellspacing") {
        CellSpacing = SizeAttr(Value, CellSpacing);
        HCellSpacing = VCellSpacing = CellSpacing;
    } else if (Name == u"cellpadding") {
        CellPadding = SizeAttr(Value, CellPadding);
    } else if (Name == u"border") {
        const int32_t width = SizeAttr(Value, 0);
        if (width == 0)
            return;
        THtBorder* border = fStyle->NeedBorder();
        THtBorderStyle& top = border->B[0];
        top.Width.SetMeasureValue(float(width));
        top.Color = 0xFF000000;
        top.LineStyle = lsSolid;
        for (int32_t side = 1; side < 4; ++side)
            border->B[size_t(side)].Assign(top);
        CellBorderWidth = width;
    } else if (Name == u"bordercolor") {
        AddCSS(QStringLiteral("border-color:") + Value + u';');
    } else if (Name == u"bgcolor") {
        AddCSS(QStringLiteral("background-color:") + Value + u';');
    }
}

void TTableElement::FastInnerHTML(TFastString& FS)
{
    if (fSorted && Body) {
        if (THtDocument* doc = Document())
            doc->TreeOrStylesChanged();
        // Each body row goes to the end of its parent's children, in body order.
        for (TTableRow* row : *Body)
            if (TElement* parent = row->Parent()) {
                parent->Nodes()->Remove(row);
                parent->Nodes()->Add(row);
            }
    }
    TElement::FastInnerHTML(FS);
}

int32_t TTableElement::GetRealLeft() const
{
    return CachedRealLeft;
}

int32_t TTableElement::GetRealTop() const
{
    if (fTempTableTop >= 0)
        return fTempTableTop - InnerRect.Top;
    return TElement::GetRealTop();
}
