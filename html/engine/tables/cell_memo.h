#pragma once

#include <cstdint>

// The widths a cell's measuring layout tells its column: the widest line, the cell's
// minimum and its widest word.
struct TCellWidths
{
    int32_t Content = 0;
    int32_t Min = 0;
    int32_t Word = 0;
};

// What the table layout remembers of a cell's content between its layouts, so that a
// relayout at another width lays out again only the cells that width changes
// (cell_reuse.h reads and writes it).
struct TCellMemo
{
    // The content layout the cell holds: made in an inner box LayoutWidth wide, its
    // lines at most LayoutContent wide, by the table layout numbered LayoutPass under
    // the document's layout stamp LayoutStamp (0 for none).
    uint32_t LayoutPass = 0;
    uint32_t LayoutStamp = 0;
    int32_t LayoutWidth = -1;
    int32_t LayoutContent = 0;

    // The widths a Lasting layout measured under MeasureStamp (0 for none); they hold
    // for every measuring box at least Measured.Content wide.
    uint32_t MeasureStamp = 0;
    TCellWidths Measured;

    // The flags come last, where the cell's own small fields can share their word.
    // Text alone, left to right, without generated content and without floats beside
    // its lines: within one table layout, the measuring layout of such a cell stands for
    // its final one when the lines fit the column as they are.
    bool Plain = false;
    // One run of text placed whole on its line (TTextElement::PlacedWhole), no float
    // that could reach it, and no length of the cell that follows the viewport or the
    // table's width: every box at least LayoutContent wide gives the same layout, at
    // this layout and at any later one under LayoutStamp (THtDocument::LayoutKeepStamp,
    // which a change of the tree or of styles ends).
    bool Lasting = false;
};
