#pragma once

#include "html/markup/strings/fast_string.h"
#include "html/reports/barcodes/barcode_element.h"

#include <QString>

// A tree whose barcode tags are barcode elements, as in a report.
class TBarcodeRoot : public THTMLNode
{
public:
    THtmlNodeClass GetElementClass(const QString& Tag) override
    {
        return Tag == u"barcode" ? TBarcodeElement::NodeClass() : THTMLNode::GetElementClass(Tag);
    }
};

// What the first element of markup writes out: for a barcode tag, its SVG.
inline QString WrittenBarcode(const QString& Markup)
{
    TBarcodeRoot root;
    root.Parse(Markup);
    TFastString FS(256);
    root.Nodes()->GetNode(0)->FastInnerHTML(FS);
    return FS.ToString();
}
