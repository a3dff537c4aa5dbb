#pragma once

#include "platform/virtual_tree/virtual_tree_hint.h"

class THtVirtualTree;

// The hint window of an HTML tree: the hint text is HTML, sized and drawn inside a div of
// class "virtualtreehint" with the tree's Styles, in a document made for that one size
// calculation or paint.
class THtVirtualTreeHintWindow : public TVirtualTreeHintWindow
{
public:
    // The size of the hint laid out at 1000 pixels, 2 more each way; (0, 0, 0, 0) for an
    // empty hint.
    TRect CalcHintRect(int32_t MaxWidth, const QString& AHint, TVTHintData* AData) override;
    // Step 0 draws the hint over a white page into the draw buffer.
    void InternalPaint(int32_t Step, int32_t StepSize) override;

private:
    // The tree the hint belongs to, when it is an HTML tree.
    THtVirtualTree* HtTree() const;
};
