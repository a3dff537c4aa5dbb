// Feeds arbitrary text to the style sheet, then matches every selector it filed against a
// small element tree and takes the sheet apart again rule by rule.
#include "html/markup/css/css_style_sheet.h"
#include "html/markup/support/fake_subject.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// leaf points at a node inside tree, so a copied Tree would still point into the original;
// Exercise keeps one static instance and only reads it.
struct Tree
{
    Tree()
    {
        TFakeNode* html = &tree.Add(nullptr, "html");
        TFakeNode* div = &tree.Add(html, "div", "main", "a b");
        div->Attributes.emplace_back(QStringLiteral("lang"), QStringLiteral("en-US"));
        tree.Add(div, "h1");
        tree.Add(div, "");
        leaf = &tree.Add(div, "p", "", "a");
        leaf->State.set(pcHover);
    }
    TFakeTree tree;
    TFakeNode* leaf;
};

void Exercise(const QString& text)
{
    static const Tree tree;
    // Declared before sheet, so it is destroyed after the sheet that was assigned from it.
    TCSSStyleSheet shared;
    shared.Parse(text);
    TCSSStyleSheet sheet;
    sheet.Assign(shared);
    // The same text goes in again, so this parse runs over a sheet already filled from it.
    sheet.Parse(text, 5, true);
    for (const TCSSStyleMap* map : {&sheet.Ids, &sheet.Tags, &sheet.Classes, &sheet.Pseudo, &sheet.Conditions})
        for (const TCSSSelector* s : map->InOrder()) {
            (void)s->CalcWeight();
            (void)s->TestChain(*tree.leaf, {});
            (void)s->TestChain(*tree.leaf, s->Pseudo());
        }
    for (int32_t i = 0; i < sheet.Sections().Count(); ++i)
        (void)sheet.Sections()[i]->AsString();
    // Section 0 is fetched anew on each pass because clearing changes the list. A section without
    // selectors has no text to clear by, so it ends the loop.
    while (sheet.Sections().Count() > 0) {
        const TCSSSection* first = sheet.Sections()[0];
        if (first->Selectors.IsEmpty())
            break;
        sheet.ClearSection(first->Selectors[0]->AsString());
    }
    sheet.ClearProp(u"color");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
