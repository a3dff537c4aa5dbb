#include "html/reports/barcodes/barcode_element.h"

#include "html/markup/strings/fast_string.h"
#include "html/reports/barcodes/barcode.h"
#include "platform/runtime/conversions.h"

THtmlNodeClass TBarcodeElement::NodeClass()
{
    return NodeClassOf<TBarcodeElement>("TBarcodeElement");
}

void TBarcodeElement::FastInnerHTML(TFastString& FS)
{
    const QString code = GetAttr(u"code");
    if (code.contains(u'{')) {
        THTMLNode::FastInnerHTML(FS);
        return;
    }
    const QString heightText = GetAttr(u"height");
    int32_t height = heightText.isEmpty() ? 0 : StrToInt(heightText);
    if (height == 0)
        height = 20;
    const TBarcodeKind kind = BarcodeKindFromName(GetAttr(u"type"));
    // No code (an empty column) is no barcode: padded, it would print a valid number
    // nobody gave, such as 0000000000000.
    if (code.isEmpty()) {
        FS.Add(u"<span class=\"barcode-empty\">No barcode: the code is empty</span>");
        return;
    }
    TBarCode barcode;
    FS.Add(barcode.AsSVG(kind, code, 0, 0, height));
}
