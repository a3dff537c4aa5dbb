// Arbitrary text through the XML model's parser, strict and lenient, and the written
// forms of whatever it builds.
#include "Libs/services/xml/xml_node.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/exception.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool html : {false, true}) {
        try {
            auto doc = html ? TXMLNode::CreateHTML(text) : TXMLNode::CreateDoc(text);
            (void)doc->Code();
            (void)doc->FormattedCode(QStringLiteral(" "));
            TFastString fs(256);
            doc->FastCode(fs);
            (void)fs.AsString();
            for (const TXMLNode* n = doc.get(); n; n = n->NextSibling())
                (void)n->XPath();
        } catch (const Exception&) {
        }
    }
    return 0;
}
