// Arbitrary templates: the tokenizer covers the text exactly once, token after token, and
// parsing and rendering over a small node tree end in output or in the library's own
// error. The tree is shallow and "." is its only variable, so nested sections cannot
// multiply the work beyond its size; the include function reads no file here.
#include "html/markup/xml/xml_node.h"
#include "html/reports/templates/template.h"
#include "html/reports/templates/template_tokenizer.h"
#include "platform/runtime/exception.h"

#include "fuzz_input.h"
#include "fuzz_reports_setup.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const THtXMLNode& Tree()
{
    static const THtXMLNode tree(QStringLiteral(
        "<root a=\"1\" t=\"true\" f=\"false\" r=\"a\" q=\"&amp;&lt;&quot;\">"
        "<items n=\"x\"><item v=\"A\"><sub w=\"1\"/></item><item v=\"B\"/><item v=\"C\">text</item></items>"
        "<leaf v=\"L\"/></root>"));
    return tree;
}

void CheckTokens(const QString& text)
{
    THtTemplateTokenizer tp(text);
    int32_t next = 1;
    while (tp.NextToken()) {
        const THtTemplateToken& t = tp.Token;
        if (t.StartPos != next || t.EndPos < t.StartPos || t.EndPos > text.size())
            __builtin_trap();
        if ((t.Kind == ttkText || t.Kind == ttkTemplate)
            && QStringView(text).sliced(t.StartPos - 1, t.EndPos - t.StartPos + 1) != t.Name)
            __builtin_trap();
        next = t.EndPos + 1;
    }
    if (next != text.size() + 1 || !tp.Empty)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartReportsForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t mode;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;

    CheckTokens(text);
    try {
        THtTemplate t(text);
        if (!(mode & 2))
            t.SetVariable(QStringLiteral("."), const_cast<THtXMLNode*>(&Tree()));
        const QString first = t.Render();
        // Rendering again gives the same text and leaves no section open.
        if (t.Render() != first || t.Stack->Count() != 0)
            __builtin_trap();
    } catch (const Exception&) {
    }
    return 0;
}
