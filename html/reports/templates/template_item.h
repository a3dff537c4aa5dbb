#pragma once

#include "html/reports/templates/template_functions.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TFastString;
class THtTemplate;
class THtTemplateTokenizer;

enum THtTemplateItemKind : uint8_t { tiSection, tiVariable, tiText, tiComment };

// One parsed piece of a template: text, a tag that prints a value, a comment, or a
// section with the items of its body.
struct THtTemplateItem
{
    // Sections may nest this deep; one more raises EHtTemplate, so that parsing,
    // rendering and freeing, which recurse into bodies, stay well inside the stack.
    static constexpr int32_t MaxSectionDepth = 512;

    THtTemplateItemKind Kind = tiText;
    bool Escape = false;   // the value is escaped for HTML on output
    bool Inverted = false; // a "^" section
    bool Nested = false;   // "@": the value names the value to print
    QString Name;          // the name, or the literal text of a text item
    THtTemplateFunction func = nullptr; // for a section named after a registered function
    std::vector<std::unique_ptr<THtTemplateItem>> Items; // a section's body

    void Clear();
    // Reads the item from the tokenizer's current token; a section goes on to read its
    // body up to its closer. Depth counts the sections around it. A tag without its
    // closing braces, a closer of another section or of none, and a section the text
    // leaves open raise EHtTemplate with the line and column where they begin.
    void Parse(THtTemplateTokenizer& TP, int32_t Depth = 0);
    void Render(THtTemplate& T, TFastString& FS) const;
    // The function registered under fname (lower case), or nil.
    static THtTemplateFunction GetFunction(const QString& fname);

private:
    void ParseBody(THtTemplateTokenizer& TP, int32_t Depth);
    void RenderItems(THtTemplate& T, TFastString& FS) const;
    void RenderBody(THtTemplate& T, TFastString& FS) const;
    void RenderSection(THtTemplate& T, TFastString& FS) const;
};
