#pragma once

#include "html/engine/layout/flow.h"
#include "html/engine/tables/cell_box.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/engine/text/text_element.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// A walk over the rows of a table reads, for every cell, lines spread over the cell, and
// where it lays the content out, its computed style, its borders and its text run. In a
// table of thousands of rows they have left the processor's caches since the last walk,
// and each read would wait for memory in turn. The walks ask for them a few rows ahead
// instead, in steps (each needing what the one before brought), so that the reads of a
// whole row overlap.
namespace table_prefetch {

inline void Lines(const void* P, size_t Size)
{
    const char* bytes = static_cast<const char*>(P);
    for (size_t offset = 0; offset < Size; offset += 64)
        __builtin_prefetch(bytes + offset);
}

// The characters and the lines of the cell's text run (brought one step before).
inline void RunData(const TElement* Cell)
{
    if (Cell->Count() == 0)
        return;
    const TElement* e = Cell->Element(0);
    if (typeid(*e) != typeid(TTextElement))
        return;
    const auto* run = static_cast<const TTextElement*>(e);
    Lines(run->Text().constData(), size_t(run->Text().size()) * sizeof(QChar));
    Lines(run->Lines.data(), run->Lines.size() * sizeof(TTextLine));
}

// Called at row Index of Rows before it is laid out, in the walk that reads the cells'
// boxes: everything, since every cell is read and most are laid out.
inline void Ahead(const TTableRowList& Rows, size_t Index)
{
    const auto cells = [&Rows](size_t i, auto Step) {
        if (i >= Rows.size())
            return;
        const TTableRow* row = Rows[i];
        for (int32_t k = 0; k < row->Count(); ++k)
            Step(row->Element(k));
    };
    cells(Index + 3, [](const TElement* E) { Lines(E, sizeof(TTableCell)); });
    cells(Index + 2, [](const TElement* E) {
        if (E->Style())
            Lines(E->Style(), sizeof(TElementStyle));
        if (E->Count() > 0)
            Lines(E->Element(0), sizeof(TTextElement));
    });
    cells(Index + 1, [](const TElement* E) {
        if (const TElementStyle* s = E->Style(); s && s->fBorder)
            Lines(s->fBorder.get(), sizeof(THtBorder));
        RunData(E);
    });
}

// The same in a walk whose cell boxes are read already: Rows(i) gives the boxes of row i
// of the walk, Count the number of rows. Every cell and the flow of its content are
// asked for; the style, borders and text run only of the cells for which
// LaysOut(box) tells that the walk will lay their content out.
template <class TRowBoxes, class TLaysOut>
inline void AheadByBoxes(const TRowBoxes& Rows, size_t Count, size_t Index, const TLaysOut& LaysOut)
{
    const auto cells = [&](size_t i, auto Step) {
        if (i < Count)
            for (const TCellBox& box : Rows(i))
                Step(box);
    };
    cells(Index + 3, [](const TCellBox& B) { Lines(B.Cell, sizeof(TTableCell)); });
    cells(Index + 2, [&](const TCellBox& B) {
        if (!LaysOut(B))
            return;
        Lines(B.Cell->Style(), sizeof(TElementStyle));
        if (B.Cell->Count() > 0)
            Lines(B.Cell->Element(0), sizeof(TTextElement));
    });
    cells(Index + 1, [&](const TCellBox& B) {
        if (const TFlow* flow = B.Cell->SelfFlow.get())
            Lines(flow, sizeof(TFlow));
        if (!LaysOut(B))
            return;
        if (const TElementStyle* s = B.Cell->Style(); s->fBorder)
            Lines(s->fBorder.get(), sizeof(THtBorder));
        RunData(B.Cell);
    });
}

} // namespace table_prefetch
