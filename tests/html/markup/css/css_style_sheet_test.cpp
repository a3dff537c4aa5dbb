/*
 * Checks how a TCSSStyleSheet indexes, merges, shares and removes parsed CSS rules, and how a
 * TCSSWeightList orders declarations. Parse turns text into sections and files their selectors by
 * key in the maps Pseudo, Ids, Classes, Tags and Conditions. The tests look a key up there, follow
 * the selector's Section pointer back to its declarations and compare the result as text. The
 * weight list holds pointers to such declarations and not copies, so the values must outlive it.
 * The last test stands apart and pins entries of the constant page size table.
 */
#include "html/markup/css/css_style_sheet.h"
#include "html/markup/css/css_weight_list.h"
#include "html/markup/css/page_sizes.h"
#include "html/markup/support/css_test_util.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The declarations of a section as "prop:value prop:value".
QString ValuesText(const TCSSSection& section)
{
    // Tokens of one value are joined by a blank and importance is left out, so "color:red
    // !important" reads "color:red"; a test that cares about importance checks the flag itself.
    QStringList parts;
    for (const TCSSValue& v : section.Values) {
        QStringList tokens;
        for (const TCSSToken& t : v.Value)
            tokens << t.Name;
        parts << v.Prop.Name + u':' + tokens.join(u' ');
    }
    return parts.join(u' ');
}

// The selectors of a list as text.
QString ListText(const TCSSSelectors* list)
{
    // A missing list must read differently from an empty one, which gives an empty string: a key
    // can stay in the index after its last selector has gone.
    if (!list)
        return QStringLiteral("<none>");
    QStringList parts;
    for (const TCSSSelector* s : *list)
        parts << s->AsString();
    return parts.join(u", ");
}

} // namespace

TEST(CSSStyleSheet, FilesEachSelectorUnderOneKey)
{
    TCSSStyleSheet sheet;
    // The rightmost compound decides where a selector is filed, and within it one key wins: the
    // pseudo-class of a:hover before its tag, the id of p.x#y before class and tag, and the first
    // class of li.b.c before the second. So "div p" is found under p and not under div.
    sheet.Parse(Q("a:hover {x:1} p.x#y {x:1} .A {x:1} div p {x:1} [href] {x:1} * {x:1} "
                  "p:before {x:1} :nosuch {x:1} ul li.b.c {x:1}"));
    struct Case
    {
        // A reference, so that each row reads the index of the sheet above and not a copy.
        const TCSSStyleMap& map;
        const char* key;
        const char* selectors;
    };
    const Case cases[] = {
        {sheet.Pseudo, "1", "a:Hover"},
        {sheet.Pseudo, "6", "p:Before"},
        {sheet.Ids, "y", "p#y.x"},
        {sheet.Ids, "Y", "p#y.x"},
        {sheet.Classes, "a", ".A"},
        {sheet.Classes, "b", "ul li.b.c"},
        {sheet.Tags, "p", "div p"},
        {sheet.Tags, "*", "*"},
        {sheet.Conditions, "HREF", "[href]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListText(c.map.FindList(Q(c.key))), Q(c.selectors)) << c.key;
    // The only rule for a is a:hover, which went to Pseudo, so the tag index knows no such key.
    EXPECT_EQ(sheet.Tags.FindList(u"a"), nullptr);
    // These are p from "div p" and "*"; the li of li.b.c is not added, because that compound is
    // filed by class.
    EXPECT_EQ(sheet.Tags.Count(), 2);
    EXPECT_EQ(sheet.Classes.FindList(u"c"), nullptr);
    // A compound with nothing to file by is filed nowhere, but its rule is kept.
    EXPECT_EQ(sheet.Sections().Count(), 9);
    // Pseudo holds 2 keys, Ids 1, Classes 2, Tags 2 and Conditions 1. That makes 8 for 9 rules,
    // with :nosuch as the one left out.
    EXPECT_EQ(sheet.Pseudo.Count() + sheet.Ids.Count() + sheet.Classes.Count() + sheet.Tags.Count()
                  + sheet.Conditions.Count(),
              8);

    // Weights are computed once, at parse time, or set by the caller.
    EXPECT_EQ(sheet.Ids.FindList(u"y")->First()->Weight, 273);
    // A second Parse adds to the sheet, and the weight passed in replaces the computed one: #z
    // gets 7 here, while the 273 of p.x#y above was the sum of 256 for the id, 16 for the class
    // and 1 for the tag.
    sheet.Parse(Q("#z {x:1}"), 7);
    EXPECT_EQ(sheet.Ids.FindList(u"z")->First()->Weight, 7);
}

// A filed selector carries the keys its ancestors must have: those of the compounds a
// descendant or child combinator joins on the right, not those of siblings or of itself.
TEST(CSSStyleSheet, FiledSelectorsKnowWhatTheirAncestorsCarry)
{
    TCSSStyleSheet sheet;
    // The first selector has two kinds of combinator and a compound with three keys, so .x must
    // collect five ancestor keys: item, ul, main, box and div. The span beside .x is the element
    // itself and does not count.
    sheet.Parse(Q("DIV#Main.Box > ul .item span.x {x:1} h1 + p.y {x:1} .z {x:1} * > .w {x:1}"));
    const auto keys = [&](const TCSSStyleMap& map, const char* key) {
        // Only keys filed by the sheet above may be passed, since the list found is used directly.
        const TCSSSelector* s = map.FindList(Q(key))->First();
        EXPECT_TRUE(s->AncestorKeysKnown()) << key;
        const std::span<const size_t> found = AncestorKeysOf(*s);
        // A multiset makes the comparison independent of the order in which the keys are stored,
        // yet still notices a key stored twice.
        return std::multiset<size_t>(found.begin(), found.end());
    };
    EXPECT_EQ(keys(sheet.Classes, "x"),
              (std::multiset<size_t>{SelectorKeyHash(skClass, u"item"), SelectorKeyHash(skTag, u"ul"),
                                     SelectorKeyHash(skId, u"main"), SelectorKeyHash(skClass, u"box"),
                                     SelectorKeyHash(skTag, u"div")}));
    EXPECT_TRUE(keys(sheet.Classes, "y").empty()); // a sibling is no ancestor
    EXPECT_TRUE(keys(sheet.Classes, "z").empty());
    EXPECT_TRUE(keys(sheet.Classes, "w").empty()); // any element is a parent
    // Kinds are kept apart; case is not.
    EXPECT_NE(SelectorKeyHash(skId, u"a"), SelectorKeyHash(skClass, u"a"));
    EXPECT_EQ(SelectorKeyHash(skTag, u"TD"), SelectorKeyHash(skTag, u"td"));
}

// Many keys: each is found in any letter case after the index has grown many times, and
// a key not filed is not found.
TEST(CSSStyleSheet, FindsEveryOfManyKeys)
{
    QString css;
    for (int i = 0; i < 300; ++i)
        css += QStringLiteral(".Key%1 {n:%1} ").arg(i);
    TCSSStyleSheet sheet;
    sheet.Parse(css);
    // The loop below calls GetKey(i) for each i under 300, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(sheet.Classes.Count(), 300);
    for (int i = 0; i < 300; ++i) {
        const TCSSSelectors* list = sheet.Classes.FindList(QStringLiteral("kEY%1").arg(i));
        ASSERT_NE(list, nullptr) << i;
        // The selector keeps the letters of the source, .Key7, while the index holds the
        // lower-case key7. Keys are numbered in the order they were first filed, which is why i
        // serves for both.
        EXPECT_EQ(list->First()->AsString(), QStringLiteral(".Key%1").arg(i));
        EXPECT_EQ(sheet.Classes.GetKey(i), QStringLiteral("key%1").arg(i));
    }
    EXPECT_EQ(sheet.Classes.FindList(u"key300"), nullptr);
    // This is a prefix of every key filed, so it would be found if the lookup compared only the
    // beginning.
    EXPECT_EQ(sheet.Classes.FindList(u"key"), nullptr);
    // Clear has to empty the lookup along with the keys, and the sheet must then accept a key it
    // held before.
    sheet.Clear();
    EXPECT_EQ(sheet.Classes.FindList(u"key1"), nullptr);
    sheet.Parse(QStringLiteral(".key1 {n:1}"));
    EXPECT_NE(sheet.Classes.FindList(u"KEY1"), nullptr);
}

// The lists a cascade reads carry the first ancestor keys beside each selector, and
// follow the lists when rules go.
TEST(CSSStyleSheet, FiledSelectorsCarryTheirFirstAncestorKeys)
{
    TCSSStyleSheet sheet;
    // Three selectors share the key x with three, no and one ancestor keys, so full, empty and
    // partly filled key slots all occur; .y has a list of its own that the later removal must
    // leave alone.
    sheet.Parse(Q("#a .b .c span.x {n:1} .x {n:2} div > .x {n:3} .y {n:4}"));
    const std::span<const TFiledSelector> filed = sheet.Classes.FindFiled(u"X");
    const TCSSSelectors* list = sheet.Classes.FindList(u"x");
    ASSERT_EQ(filed.size(), 3u);
    // The filed entries run parallel to the selector list: entry i describes selector i. Slots
    // beyond the keys a selector has are 0, so ".x" has zeros only and "div > .x" has one key
    // followed by zeros.
    for (size_t i = 0; i < filed.size(); ++i) {
        EXPECT_EQ(filed[i].Selector, list->GetSelector(int32_t(i)));
        const std::span<const size_t> keys = AncestorKeysOf(*filed[i].Selector);
        for (size_t k = 0; k < TFiledSelector::kKeys; ++k)
            EXPECT_EQ(filed[i].Keys[k], k < keys.size() ? keys[k] : 0) << i << " " << k;
    }
    EXPECT_EQ(AncestorKeysOf(*filed[0].Selector).size(), 3u); // one beyond those filed
    EXPECT_TRUE(sheet.Classes.FindFiled(u"none").empty());

    // Removing the middle rule must close the gap in both parallel lists: "div > .x" moves from
    // index 2 to 1 with its entry. The lookups are made afresh, as the spans taken earlier
    // describe the list of three.
    sheet.ClearSection(u".x");
    ASSERT_EQ(sheet.Classes.FindFiled(u"x").size(), 2u);
    EXPECT_EQ(sheet.Classes.FindFiled(u"x")[1].Selector->AsString(), Q("div>.x"));
    EXPECT_EQ(sheet.Classes.FindFiled(u"y").size(), 1u);
}

TEST(CSSStyleSheet, RulesOfOneKeyKeepTheirOrderAndSections)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("p {color:red} div p {color:blue}"));
    const TCSSSelectors* list = sheet.Tags.FindList(u"p");
    // This has to hold before GetSelector(1) is called. It also shows that a plain p and a p with
    // an ancestor share one list, in source order.
    ASSERT_EQ(ListText(list), Q("p, div p"));
    EXPECT_EQ(list->GetSelector(0)->Section, sheet.Sections()[0]);
    EXPECT_EQ(list->GetSelector(1)->Section, sheet.Sections()[1]);
}

TEST(CSSStyleSheet, ConditionsComeInSourceOrder)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("[a] {n:1} [b] {n:2} [c] {n:3} [a] {n:4} [d] {n:5} [b] {n:6}"));
    // InOrder runs across all keys. Going key by key would give [a], [a], [b], [b], [c], [d] and
    // lose the order of the source.
    EXPECT_EQ(ListText(&sheet.Conditions.InOrder()), Q("[a], [b], [c], [a], [d], [b]"));
    // Keys are numbered by first appearance, so the repeated [a] and [b] add none and the four
    // keys are a, b, c and d.
    for (int32_t i = 0; i < sheet.Conditions.Count(); ++i)
        EXPECT_EQ(sheet.Conditions.GetKey(i), QString(QChar(u'a' + i)));

    // Equal weights then resolve by source order in the element's weight list.
    TCSSWeightList wl;
    for (TCSSSelector* s : sheet.Conditions.InOrder())
        for (TCSSValue& v : s->Section->Values)
            wl.AddValue(static_cast<uint32_t>(s->Weight), &v);
    // One declaration comes from each of the six rules; the last position belongs to n:6, since
    // among equal weights the one added last ranks highest.
    ASSERT_EQ(wl.Count(), 6);
    EXPECT_EQ(wl.GetValue(5)->Value[0].Name, Q("6"));
}

TEST(CSSWeightList, SortsByWeightKeepingTheOrderOfEqualWeights)
{
    TCSSValue v[6];
    // 0xFF000000 must be compared unsigned: as a signed number it is negative and would sort
    // before 1. The pairs of 1 and 16 show whether the sort is stable.
    const uint32_t weights[] = {16, 1, 16, 0xFF000000u, 256, 1};
    TCSSWeightList wl;
    for (int i = 0; i < 6; ++i)
        wl.AddValue(weights[i], &v[i]);
    // Indexes into v by rising weight: 1 at 1 and 5, 16 at 0 and 2, 256 at 4, and 0xFF000000 at 3.
    const int expected[] = {1, 5, 0, 2, 4, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(wl.GetValue(i), &v[expected[i]]) << i;
}

TEST(CSSWeightList, ImportanceRanksAboveEveryWeightWithoutOverflowing)
{
    // The inline weight with importance must not wrap to 0, and an important id rule
    // must not fall below a plain inline declaration.
    TCSSValue inlineImportant, idImportant, inlinePlain, tagPlain;
    TCSSWeightList wl;
    wl.AddValue(CSSDeclarationWeight(static_cast<int32_t>(0xFF000000u), true), &inlineImportant);
    wl.AddValue(CSSDeclarationWeight(256, true), &idImportant);
    wl.AddValue(CSSDeclarationWeight(static_cast<int32_t>(0xFF000000u), false), &inlinePlain);
    wl.AddValue(CSSDeclarationWeight(1, false), &tagPlain);
    // Lowest rank first, so the declaration that wins is the last one. An important declaration of
    // weight 256 passes a plain one of 0xFF000000, and among the important ones the original
    // weights still decide.
    const TCSSValue* expected[] = {&tagPlain, &inlinePlain, &idImportant, &inlineImportant};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wl.GetValue(i), expected[i]) << i;
}

TEST(CSSStyleSheet, RepeatedUniversalRulesMergeIntoTheFirst)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("* {color:red} * {color:blue; margin:0}"));
    ASSERT_EQ(sheet.Sections().Count(), 2);
    // The later color replaces the earlier one in its place and margin is appended. The second
    // section stays in the sheet without declarations, so section indexes still match the rules in
    // the source, and its selector is not filed a second time.
    EXPECT_EQ(ValuesText(*sheet.Sections()[0]), Q("color:blue margin:0"));
    EXPECT_TRUE(sheet.Sections()[1]->Values.empty());
    EXPECT_EQ(sheet.Tags.FindList(u"*")->Count(), 1);

    // An element's style attribute accumulates the same way, important flags staying.
    TCSSStyleSheet self;
    self.Parse(Q("*{color:red !important; width:1px}"), static_cast<int32_t>(0xFF000000));
    // Both calls pass the same weight, which lets the rules merge across Parse calls. COLOR
    // matches color in any letter case and its value changes to green, but the important flag set
    // by the first call remains.
    self.Parse(Q("*{COLOR:green; height:2px}"), static_cast<int32_t>(0xFF000000));
    EXPECT_EQ(ValuesText(*self.Sections()[0]), Q("color:green width:1px height:2px"));
    EXPECT_TRUE(self.Sections()[0]->Values[0].Important);
}

TEST(CSSStyleSheet, UniversalRulesWithConditionsKeepTheirOwnDeclarations)
{
    struct Case
    {
        const char* text;
        const char* first; // the first rule's declarations afterwards
    };
    // In each row one of the two rules is more than a lone "*": it has an ancestor, a parent, an
    // attribute condition, a medium or a second selector. Merging would then apply declarations to
    // the wrong elements or media, so both sections must keep their own.
    const Case cases[] = {
        {"div * {color:red} * {color:blue}", "color:red"},
        {"ul > * {color:red} * {color:blue}", "color:red"},
        {"*[x] {color:red} * {color:blue}", "color:red"},
        {"@media print { * {color:red} } * {color:blue}", "color:red"},
        {"*, p {color:red} * {color:blue}", "color:red"},
        {"* {color:red} *, p {color:blue}", "color:red"},
        {"* {color:red} @media print { * {color:blue} }", "color:red"},
    };
    for (const Case& c : cases) {
        TCSSStyleSheet sheet;
        sheet.Parse(Q(c.text));
        ASSERT_EQ(sheet.Sections().Count(), 2) << c.text;
        EXPECT_EQ(ValuesText(*sheet.Sections()[0]), Q(c.first)) << c.text;
        EXPECT_EQ(ValuesText(*sheet.Sections()[1]), Q("color:blue")) << c.text;
    }

    // A bare "*" after conditioned ones still merges into the first bare one.
    TCSSStyleSheet sheet;
    sheet.Parse(Q("div * {a:1} * {b:2} ul > * {c:3} * {b:4; d:5}"));
    // The bare rules are the second and fourth. The fourth changes b from 2 to 4 in section 1,
    // adds d there, and leaves no entry of its own in the list checked next.
    EXPECT_EQ(ValuesText(*sheet.Sections()[1]), Q("b:4 d:5"));
    EXPECT_EQ(ListText(sheet.Tags.FindList(u"*")), Q("div *, *, ul>*"));

    // Rules of different weights are not merged.
    TCSSStyleSheet weighted;
    weighted.Parse(Q("* {color:red}"));
    weighted.Parse(Q("* {color:blue}"), 5);
    // After a merge, blue would have taken the weight of the first rule and lost the 5 given for
    // it.
    EXPECT_EQ(ValuesText(*weighted.Sections()[0]), Q("color:red"));
}

TEST(CSSStyleSheet, AssignSharesSectionsWithoutMergingIntoThem)
{
    TCSSStyleSheet shared;
    shared.Parse(Q("* {color:red} p {margin:0}"), 3);
    TCSSStyleSheet doc1;
    // Assign takes over the filed selectors but not the sections: doc2, which parses nothing,
    // finds p and "*" and still has no section of its own.
    doc1.Assign(shared);
    doc1.Parse(Q("* {color:blue}"));
    TCSSStyleSheet doc2;
    doc2.Assign(shared);

    EXPECT_EQ(ValuesText(*shared.Sections()[0]), Q("color:red"));
    EXPECT_EQ(doc1.Sections().Count(), 1);
    // The assigned selector comes first and still points into shared; the one doc1 parsed follows
    // it with its own section.
    EXPECT_EQ(ListText(doc1.Tags.FindList(u"*")), Q("*, *"));
    EXPECT_EQ(doc1.Tags.FindList(u"*")->First()->Section, shared.Sections()[0]);
    EXPECT_EQ(ValuesText(*doc1.Sections()[0]), Q("color:blue"));
    EXPECT_EQ(doc2.Sections().Count(), 0);
    EXPECT_EQ(doc2.Tags.FindList(u"p")->First()->Weight, 3);
    // The rule doc1 added must not show up here, or documents using one shared sheet would see
    // each other's rules.
    EXPECT_EQ(doc2.Tags.FindList(u"*")->Count(), 1);
}

TEST(CSSStyleSheet, ClearProp)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("p {Color:red; margin:0; color:green} div {color:blue}"));
    // Each declaration of that name goes, in any letter case and in every section. The div rule
    // loses its only one and stays as an empty section.
    sheet.ClearProp(u"COLOR");
    EXPECT_EQ(ValuesText(*sheet.Sections()[0]), Q("margin:0"));
    EXPECT_TRUE(sheet.Sections()[1]->Values.empty());
    EXPECT_EQ(sheet.Sections().Count(), 2);
}

TEST(CSSStyleSheet, ClearSection)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("{width:1px} p {color:red} div, p {x:1} div > p.x {y:2} p {z:3}"));
    // The five are the rule without selectors, p, "div, p", "div > p.x" and the last p.
    ASSERT_EQ(sheet.Sections().Count(), 5);
    sheet.ClearSection(u"P"); // case-sensitive
    sheet.ClearSection(u"");  // the rule without selectors is passed over
    EXPECT_EQ(sheet.Sections().Count(), 5);

    sheet.ClearSection(u"p");
    // Only rules whose whole selector text is "p" go, which are the second and the fifth. "div, p"
    // stays and keeps both selectors, so the key p still finds one.
    ASSERT_EQ(sheet.Sections().Count(), 3);
    EXPECT_EQ(ListText(sheet.Tags.FindList(u"p")), Q("p"));
    EXPECT_EQ(sheet.Tags.FindList(u"p")->First()->Section->Selectors.Count(), 2);
    EXPECT_EQ(ValuesText(*sheet.Sections()[0]), Q("width:1px"));

    sheet.ClearSection(u"div>p.x");
    // The key outlives its last selector: the list is found but empty, so a caller must be ready
    // for a list of length 0 as well as for null.
    EXPECT_EQ(sheet.Classes.FindList(u"x")->Count(), 0);
    EXPECT_EQ(sheet.Sections().Count(), 2);
}

TEST(CSSStyleSheet, ParseKeepsOnlyRulesWithDeclarationsAndCollectsImports)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("   "));
    sheet.Parse(QString());
    sheet.Parse(Q("p {}"));
    EXPECT_EQ(sheet.Sections().Count(), 0);
    // Not even the key p is left behind by a rule without declarations.
    EXPECT_EQ(sheet.Tags.Count(), 0);

    sheet.Parse(Q("@import url(a.css); @import \"b.css\" print; p {x:1}"), -1, true);
    sheet.Parse(Q("@import 'c.css';"));
    // Imports add up over Parse calls in source order. The url() form and both kinds of quotes
    // give the bare name, and the medium after "b.css" is not part of it.
    EXPECT_EQ(sheet.Imports(), QStringList({Q("a.css"), Q("b.css"), Q("c.css")}));
    ASSERT_EQ(sheet.Sections().Count(), 1);
    EXPECT_TRUE(sheet.Sections()[0]->Custom);
    // Each section points back to its sheet, by address.
    EXPECT_EQ(sheet.Sections()[0]->Sheet, &sheet);

    sheet.Clear();
    EXPECT_EQ(sheet.Sections().Count(), 0);
    EXPECT_EQ(sheet.Tags.Count(), 0);
    EXPECT_TRUE(sheet.Tags.InOrder().IsEmpty());
}

TEST(CSSSection, TextForms)
{
    TCSSStyleSheet sheet;
    sheet.Parse(Q("div > p.x, a:hover {color: red; margin: 1em 0 !important}"));
    const TCSSSection& s = *sheet.Sections()[0];
    // Combinators lose their blanks, so this text is also the form ClearSection compares with.
    // Declarations stand on lines of their own, ended by CR LF.
    EXPECT_EQ(s.AsString(), Q("div>p.x, a:Hover\r\n{  color: red;\r\n  margin: 1em 0 !important;\r\n}"));
    // The inline form drops selectors, braces and line breaks; what remains between declarations
    // is the two blanks of the indentation.
    EXPECT_EQ(s.AsInlineString(), Q("color: red;  margin: 1em 0 !important;"));
}

TEST(PageSizes, Table)
{
    ASSERT_EQ(PageSizes.size(), 13u);
    EXPECT_EQ(PageSizes.front().Name, u"A5");
    EXPECT_EQ(PageSizes[1].Name, u"A4");
    EXPECT_EQ(PageSizes[1].Width, 210);
    EXPECT_EQ(PageSizes[1].Height, 297);
    EXPECT_EQ(PageSizes[6].Name, u"letter");
    // Sizes are whole millimetres: the 11 inches of a letter page are 279.4 mm and stand as 279.
    EXPECT_EQ(PageSizes[6].Height, 279);
    EXPECT_EQ(PageSizes[9].Name, u"9x11");
    EXPECT_EQ(PageSizes.back().Name, u"executive");
    EXPECT_EQ(PageSizes.back().Width, 184);
    // Every entry is in portrait form, so Width is the short side.
    for (const TPageSize& p : PageSizes)
        EXPECT_LT(p.Width, p.Height) << p.Name.toString().toStdString();
}
