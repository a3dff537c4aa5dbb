// Arbitrary text through the light XML tree: reading, the searches and path edits, and
// writing; what is written reads back to a tree that is written the same way.
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include "fuzz_input.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<THtXMLNode> Read(const QString& text)
{
    try {
        return std::make_unique<THtXMLNode>(text);
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    std::unique_ptr<THtXMLNode> node = Read(text);
    if (!node)
        return 0;

    (void)node->GetValue();
    (void)node->InnerCode();
    (void)node->NodebyName(u"a/b");
    (void)node->FindNodebyAttr(u"", u"id", u"1");
    (void)node->NodebyNameAttr(u"a", u"b", u"");

    const QString written = node->Code();
    std::unique_ptr<THtXMLNode> again = Read(written);
    const QString rewritten = again ? again->Code() : QStringLiteral("(error)");
    if (rewritten != written) {
        std::fprintf(stderr, "written:   %s\nrewritten: %s\n", written.toUtf8().constData(),
                     rewritten.toUtf8().constData());
        __builtin_trap();
    }

    // Edits by path and value, then writing once more.
    if (mode & 2) {
        node->SetNode(u"x/a/b", text.left(8));
        node->SetAttr(QStringLiteral("id"), text.right(4));
        if (node->Count() > 0) {
            std::unique_ptr<THtXMLNode> first = node->Extract(node->GetNode(0));
            node->AddNode(std::move(first));
            node->Delete(0);
        }
        TFastString fs(64);
        node->FastCode(fs);
        (void)fs.ToString();
    }
    return 0;
}
