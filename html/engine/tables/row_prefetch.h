#pragma once

#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/engine/text/text_element.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// A walk over the rows of a table reads, for every cell, lines spread over the cell, its
// computed style and its borders. In a table of thousands of rows they have left the
// processor's caches since the last walk, and each read would wait for memory in turn.
// The walks ask for them a few rows ahead instead, in three steps (the cells, their
// styles, their borders, each step needing what the one before brought), so that the
// reads of a whole row overlap.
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

// The same steps over the cells of the rows in a walk whose cell boxes are read already
// (TCellBox): Rows(i) gives the boxes of row i of the walk, Count the number of rows.
template <class TRowBoxes>
inline void AheadByBoxes(const TRowBoxes& Rows, size_t Count, size_t Index)
{
    const auto cells = [&](size_t i, auto Step) {
        if (i < Count)
            for (const TCellBox& box : Rows(i))
                Step(box.Cell);
    };
    cells(Index + 3, [](const TTableCell* C) { Lines(C, sizeof(TTableCell)); });
    cells(Index + 2, [](const TTableCell* C) {
        Lines(C->Style(), sizeof(TElementStyle));
        if (C->Count() > 0)
            Lines(C->Element(0), sizeof(TTextElement));
    });
    cells(Index + 1, [](const TTableCell* C) {
        if (const TElementStyle* s = C->Style(); s->fBorder)
            Lines(s->fBorder.get(), sizeof(THtBorder));
        RunData(C);
    });
}

// Called at row Index of Rows before it is laid out, in a walk that reads the cells' boxes.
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

} // namespace table_prefetch
