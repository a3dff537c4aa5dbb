#pragma once

#include "html/markup/nodes/html_node.h"

// The barcode tag of a report: its attributes code, type and height become an inline SVG
// when the tree is written out. A code that still holds a template expression ("{") is
// written back as the tag itself, for a later pass to fill and draw. An empty or missing
// code draws no bars: the element writes the text "No barcode: the code is empty" in a
// span of class "barcode-empty". An unknown type raises (BarcodeKindFromName).
class TBarcodeElement : public THTMLNode
{
public:
    static THtmlNodeClass NodeClass();

    void FastInnerHTML(TFastString& FS) override;
};
