#pragma once

#include "html/controls/tree/ht_virtual_tree.h"
#include "platform/graphics/text_measurer.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

// An HTML tree that records the texts and rectangles its cells are drawn with, before
// its own drawing runs.
class TRecordingTree : public THtVirtualTree
{
public:
    struct TDrawn
    {
        TVirtualNode* Node;
        int32_t Column;
        QString Text;
        TRect CellRect;
    };

    void DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                      uint32_t DrawFormat) override
    {
        Drawn.push_back({PaintInfo.Node, PaintInfo.Column, Text, CellRect});
        THtVirtualTree::DrawCellText(PaintInfo, Text, CellRect, DrawFormat);
    }
    const TDrawn* DrawnCell(TVirtualNode* Node, int32_t Column) const
    {
        for (auto it = Drawn.rbegin(); it != Drawn.rend(); ++it)
            if (it->Node == Node && it->Column == Column)
                return &*it;
        return nullptr;
    }

    std::vector<TDrawn> Drawn;
};

// A tree of 400 x 300 shown offscreen with HTML on, a 16 px font and the documents'
// text measured by the fixed-metric measurer (every character 8 px wide).
struct TShownTree
{
    TShownTree()
    {
        Tree.SetFont(QStringLiteral("DejaVu Sans"), 16);
        Tree.SetHTML(true);
        Tree.resize(400, 300);
        Tree.show();
    }

    // A column of the given width and alignment.
    TVirtualTreeColumn* AddColumn(int32_t Width, TAlignment Alignment = taLeftJustify)
    {
        TVirtualTreeColumn* column = Tree.Header().Columns().Add();
        column->SetWidth(Width);
        column->SetAlignment(Alignment);
        return column;
    }
    // A top-level node with one text per column.
    TVirtualNode* AddNode(const QStringList& Texts)
    {
        TVirtualNode* node = Tree.AddChild(nullptr);
        for (int32_t i = 0; i < Texts.size(); ++i)
            Tree.SetText(node, i, Texts[i]);
        return node;
    }
    QImage Grab() { return Tree.viewport()->grab().toImage(); }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TRecordingTree Tree;
};

// The horizontal extent of the pixels of a colour inside R: {first x, last x}, {-1, -1}
// when none.
inline std::pair<int, int> InkColumns(const QImage& Image, const TRect& R, QRgb Color)
{
    int first = -1;
    int last = -1;
    for (int y = std::max(0, R.Top); y < std::min(Image.height(), R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(Image.width(), R.Right); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) == (Color & 0xFFFFFF)) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// How many pixels of a colour the image holds outside R.
inline int InkOutside(const QImage& Image, const TRect& R, QRgb Color)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) == (Color & 0xFFFFFF) && !PtInRect(R, TPoint{x, y}))
                ++count;
    return count;
}
