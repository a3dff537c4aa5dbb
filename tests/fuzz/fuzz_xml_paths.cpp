// Arbitrary path text through the XML model's path lookup, reading and writing, from the
// root and from an inner node of a small tree.
#include "Libs/services/xml/xml_node.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode = 0;
    QString path;
    if (!ReadFuzzInput(data, size, mode, path))
        return 0;
    auto doc = TXMLNode::CreateDoc(QStringLiteral("<r id=\"1\"><a k=\"1\"><b>x</b><c/></a><a k=\"2\"><b>y</b></a>"
                                                  "<d><a k=\"3\"><b k=\"\">z</b></a></d></r>"));
    TXMLNode* from = (mode & 2) ? doc->NodebyName(QStringLiteral("d/a"), false, QString(), false) : doc.get();
    // No path raises: an exception escaping here stops the fuzzer as a finding.
    (void)from->GetNode(path);
    (void)from->NodebyName(path, false, QString(), false);
    from->SetNode(path, (mode & 4) ? QString() : QStringLiteral("v"));
    (void)doc->Code();
    return 0;
}
