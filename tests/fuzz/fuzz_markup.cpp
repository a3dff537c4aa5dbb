// Feeds arbitrary bytes to the markup parser and the node tree: as UTF-16 text built from
// the bytes, in HTML and XML mode, then builds, edits, searches and writes the tree.
#include "html/markup/nodes/html_node.h"
#include "html/markup/nodes/html_parser.h"

#include "fuzz_input.h"

#include <QString>
#include <cstddef>
#include <cstdio>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    {
        THtmlParser HP(text, (mode & 2) != 0);
        HP.CaseSensitive = (mode & 4) != 0;
        while (HP.NextItem()) {
            (void)HP.Attributes.AsString();
        }
    }

    THTMLNode root;
    root.Parse(text);
    (void)root.GetInnerHTML();
    (void)root.GetInnerText();
    root.EnumerateElements();
    (void)root.FindNode(u"b");
    (void)root.FindNodebyAttr(u"id", u"x");
    (void)root.NodebyName(u"a/b/c");

    // Written markup reads back to a tree that is written the same way. (A processing
    // instruction becomes a comment whose text may hold "-->", so it is left out.)
    QString written;
    if (root.Count() > 0)
        for (THTMLNode* child : *root.Nodes())
            written += child->GetInnerHTML();
    THTMLNode again;
    again.Parse(written);
    QString rewritten;
    if (again.Count() > 0)
        for (THTMLNode* child : *again.Nodes())
            rewritten += child->GetInnerHTML();
    if (!text.contains(u"<?") && rewritten != written) {
        std::fprintf(stderr, "written:   %s\nrewritten: %s\n", written.toUtf8().constData(),
                     rewritten.toUtf8().constData());
        __builtin_trap();
    }

    THTMLNode fragment;
    fragment.SetInnerHTML(text);
    (void)fragment.GetInnerHTML();
    return 0;
}
