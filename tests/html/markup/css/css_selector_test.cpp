/*
 * Parses single selectors and checks their weight, their text form and which elements they match.
 * Elements come from a fake tree: Test judges one compound against one element, and TestChain also
 * follows the combinators to ancestors and earlier siblings. Pseudo-classes reach a match in two
 * ways, as the state kept on an element and as the set passed with the query. The closing test
 * guards the cost and depth of long chains.
 */
#include "html/markup/css/css_parser.h"
#include "html/markup/support/css_test_util.h"
#include "html/markup/support/fake_subject.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first selector of "<selector> {x:y}", kept alive with its section.
class Parsed
{
public:
    // The section is moved out because it owns the selectors and the parser ends with this
    // constructor. The operators below use the first selector unchecked, so the text must contain
    // one that the parser keeps.
    explicit Parsed(const char* selector)
    {
        TCSSParser parser(Q(selector) + QStringLiteral(" {x:y}"), true);
        if (parser.NextSection())
            fSection = std::move(parser.Section);
    }
    const TCSSSelector& operator*() const { return *fSection->Selectors[0]; }
    const TCSSSelector* operator->() const { return fSection->Selectors[0]; }

private:
    std::unique_ptr<TCSSSection> fSection;
};

TCSSPseudo PseudoOf(std::initializer_list<TCSSPseudoClass> classes)
{
    TCSSPseudo p;
    for (TCSSPseudoClass c : classes)
        p.set(c);
    return p;
}

} // namespace

TEST(CSSSelector, Weights)
{
    // A tag weighs 1, a class, condition or pseudo-class 16, an id 256, and "*" nothing: "ul li
    // a:hover" is 3 + 16 = 19. A repeated pseudo-class counts once, so "a:hover:focus:hover" is 1
    // + 32 = 33. The sums carry over: the sixteen classes of the last case reach 256, the weight
    // of one id.
    const std::pair<const char*, int32_t> cases[] = {
        {"p", 1},          {"*", 0},     {"p.a.b", 33},        {"#x", 256},
        {"ul li a:hover", 19}, {"[type=text]", 16}, {"div p", 2}, {"#a .b", 272},
        {"a:hover", 17},   {"a:hover:focus:hover", 33}, {"*.a > * + [x]", 32},
        {".a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p", 256},
    };
    for (const auto& [selector, weight] : cases)
        EXPECT_EQ(Parsed(selector)->CalcWeight(), weight) << selector;
}

TEST(CSSSelector, AsString)
{
    // The text is normalised: blanks around combinators go, quotes in conditions are dropped, the
    // id moves before the classes, and a pseudo-element is written with one colon.
    const std::pair<const char*, const char*> cases[] = {
        {"div > p.x", "div>p.x"},
        {"ul  li", "ul li"},
        {"h1 + p ~ span", "h1+p~span"},
        {"a:hover", "a:Hover"},
        {"a:focus:hover", "a:Hover:Focus"}, // enumeration order, not source order
        {"p::first-letter", "p:FirstLetter"},
        {"p.x#y.z", "p#y.x.z"},
        {"input[type=\"text\"]", "input[type=text]"},
        {"* > *", "*>*"},
        {".a :empty", ".a :Empty"},
    };
    for (const auto& [selector, text] : cases)
        EXPECT_EQ(Parsed(selector)->AsString(), Q(text)) << selector;
}

TEST(CSSSelector, TestsTagIdClassesAndPseudoClasses)
{
    struct Case
    {
        const char* selector;
        const char* tag;
        const char* id;
        const char* classes;
        TCSSPseudo state;
        bool expected;
    };
    const TCSSPseudo none;
    // Class words ignore case, unlike ids, and must match whole. One word can satisfy a class that
    // the selector names twice. The state may hold more than the selector asks for, as pcChecked
    // does in the last case, but not less.
    const Case cases[] = {
        {"DIV", "div", "", "", none, true},
        {"*", "span", "", "", none, true},
        {"p", "div", "", "", none, false},
        {"#Main", "div", "Main", "", none, true},
        {"#Main", "div", "main", "", none, false}, // ids compare case-sensitively
        {".a", "p", "", "b a", none, true},
        {".a", "p", "", "A", none, true},
        {".a", "p", "", "ab", none, false},
        {".a", "p", "", "", none, false},
        {".a.b", "p", "", "a", none, false},
        {".a.b", "p", "", "B  x a", none, true},
        {".a.a", "p", "", "a", none, true},
        {"p.a", "p", "", "a\tb", none, false}, // only spaces separate class words
        {"a:hover", "a", "", "", none, false},
        {"a:hover", "a", "", "", PseudoOf({pcHover}), true},
        {"a:hover:focus", "a", "", "", PseudoOf({pcHover}), false},
        {"a:hover:focus", "a", "", "", PseudoOf({pcHover, pcFocus, pcChecked}), true},
    };
    for (const Case& c : cases) {
        TFakeTree tree;
        const TFakeNode& e = tree.Add(nullptr, c.tag, c.id, c.classes);
        EXPECT_EQ(Parsed(c.selector)->Test(e, c.state), c.expected) << c.selector << " / " << c.classes;
    }
}

TEST(CSSSelector, NamesSetOneByOneKeepTheOthers)
{
    TCSSSelector s;
    EXPECT_TRUE(s.Tag().isEmpty());
    EXPECT_TRUE(s.Classes().empty());
    // The id and a class are set before the tag, so SetTag has to put its name in front without
    // disturbing the others.
    EXPECT_TRUE(s.SetID(u"main"));
    EXPECT_TRUE(s.AddClass(u"a"));
    EXPECT_TRUE(s.SetTag(u"div"));
    EXPECT_TRUE(s.AddClass(u"b"));
    EXPECT_EQ(s.AsString(), u"div#main.a.b");
    EXPECT_EQ(s.Classes().size(), 2u);
    // Classes keep the order in which they were added.
    EXPECT_EQ(s.Classes().front(), u"a");

    TFakeTree tree;
    EXPECT_TRUE(s.Test(tree.Add(nullptr, "div", "main", "b a"), TCSSPseudo()));
    EXPECT_FALSE(s.Test(tree.Add(nullptr, "div", "main", "a"), TCSSPseudo()));

    // A name longer than a compound keeps is refused and changes nothing; the longest
    // one is kept whole.
    const QString longest(TCSSSelector::kMaxName, u'x');
    EXPECT_FALSE(s.AddClass(longest + u'x'));
    EXPECT_FALSE(s.SetTag(longest + u'x'));
    EXPECT_EQ(s.AsString(), u"div#main.a.b");
    // The limit holds for each name alone: an id of full length still leaves room for the tag and
    // both classes.
    EXPECT_TRUE(s.SetID(longest));
    EXPECT_EQ(s.ID(), longest);
    EXPECT_EQ(s.Tag(), u"div");
    EXPECT_EQ(s.Classes().size(), 2u);

    // Setting an empty name removes it, and its weight goes too: two classes are left, 2 * 16 =
    // 32.
    EXPECT_TRUE(s.SetTag(u""));
    EXPECT_TRUE(s.SetID(u""));
    EXPECT_EQ(s.AsString(), u".a.b");
    EXPECT_EQ(s.CalcWeight(), 32);
}

TEST(CSSSelector, AttributeConditions)
{
    struct Case
    {
        const char* selector;
        const char* value; // of the attribute NAME (the selectors' attribute); null: absent
        bool expected;
    };
    // An empty operand matches nothing with "~=", "^=", "$=" and "*=", not even the gap between
    // the two blanks of "a  b". With "|=" it does match "-x", because that value is the empty text
    // followed by a hyphen. Values compare case-sensitively throughout.
    const Case cases[] = {
        {"[name]", "", true},
        {"[name]", nullptr, false},
        {"[ name ]", "x", true},
        {"[name=text]", "text", true},
        {"[name=text]", "Text", false},
        {"[name = 'a b']", "a b", true},
        {"[name=\"\"]", "", true},
        {"[name=\"\"]", nullptr, false}, // an absent attribute is not an empty one
        {"[name|=en]", "en", true},
        {"[name|=en]", "en-US", true},
        {"[name|=en]", "english", false},
        {"[name|=\"\"]", "-x", true},
        {"[name~=x]", "y x z", true},
        {"[name~=x]", "yx z", false},
        {"[name~=x]", "X", false},
        {"[name~=\"\"]", "a  b", false},
        {"[name^=ab]", "abc", true},
        {"[name^=ab]", "xab", false},
        {"[name^=\"\"]", "abc", false},
        {"[name$=bc]", "abc", true},
        {"[name$=bc]", "c", false},
        {"[name$=\"\"]", "abc", false},
        {"[name*=b]", "abc", true},
        {"[name*=B]", "abc", false},
        {"[name*=\"\"]", "abc", false},
        {"[name *= b]", "abc", true},
        {"[NAME=x]", "x", true}, // attribute names ignore case
    };
    for (const Case& c : cases) {
        TFakeTree tree;
        TFakeNode& e = tree.Add(nullptr, "p");
        // This second attribute would satisfy several of the conditions, so a matcher that ignored
        // the attribute's name would fail the cases with an absent one.
        e.Attributes.emplace_back(Q("other"), Q("abc"));
        // Null adds no attribute, while "" adds one with an empty value; the cases rely on that
        // difference.
        if (c.value)
            e.Attributes.emplace_back(Q("name"), Q(c.value));
        EXPECT_EQ(Parsed(c.selector)->Test(e, {}), c.expected)
            << c.selector << " / " << (c.value ? c.value : "absent");
    }
}

namespace {

// html > body > div#main.content > (ul > li.item, li.item.last), h1, text, p.note
class SelectorChain : public ::testing::Test
{
protected:
    // The order of the Add calls is the order of the siblings, and a parent has to exist before
    // its children. The node with an empty tag plays the text between h1 and p.
    SelectorChain()
        : html(tree.Add(nullptr, "html")), body(tree.Add(&html, "body")),
          div(tree.Add(&body, "div", "main", "content")), ul(tree.Add(&div, "ul")),
          li1(tree.Add(&ul, "li", "", "item")), li2(tree.Add(&ul, "li", "", "item last")),
          h1(tree.Add(&div, "h1")), text(tree.Add(&div, "")), p(tree.Add(&div, "p", "", "note"))
    {
    }

    // The pseudo argument belongs to the query; the state of single elements is set on the nodes
    // themselves.
    bool Matches(const char* selector, const TFakeNode& e, TCSSPseudo pseudo = {})
    {
        return Parsed(selector)->TestChain(e, pseudo);
    }

    // Must stay declared before the references, since members are initialised in declaration order
    // and each reference comes from a call on the tree.
    TFakeTree tree;
    TFakeNode &html, &body, &div, &ul, &li1, &li2, &h1, &text, &p;
};

} // namespace

TEST_F(SelectorChain, Combinators)
{
    struct Case
    {
        const char* selector;
        const TFakeNode* element;
        bool expected;
    };
    // Chains are read from the element leftwards. "ul ~ h1 + p.note" goes from p over the text to
    // h1 and then finds ul before it. "body > ul li" fails because the parent of ul is div, and
    // "div div p" because p has only one div above it.
    const Case cases[] = {
        {"div.content ul > li.item", &li2, true},
        {"ul li", &li1, true},
        {"html div li", &li1, true},
        {"div > li", &li1, false},
        {"div > ul > li", &li1, true},
        {"body > ul", &ul, false}, // a child combinator binds the pair it stands between
        {"div > ul li", &li2, true},
        {"body > ul li", &li2, false},
        {"#main li.last", &li2, true},
        {"li + li", &li2, true},
        {"li + li", &li1, false},
        {"h1 + p", &p, true}, // text between the two is passed over
        {"ul + p", &p, false},
        {"ul ~ p", &p, true},
        {"h1 ~ p", &p, true},
        {"p ~ h1", &h1, false},
        {"ul ~ h1 + p.note", &p, true},
        {"body > div h1 + p", &p, true},
        {"span p", &p, false},
        {"* ~ ul", &ul, false},
        {"* ~ h1", &h1, true},
        {"div div p", &p, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matches(c.selector, *c.element), c.expected) << c.selector;
}

TEST_F(SelectorChain, PseudoClassesAlongTheChain)
{
    // The same selector fails first and holds once the ancestor carries the state, so the change
    // can only come from the div.
    EXPECT_FALSE(Matches("div:hover li", li1));
    div.State.set(pcHover);
    EXPECT_TRUE(Matches("div:hover li", li1));
    // The query's pseudo-classes must all be asked for by the selector and count for
    // every element of the chain.
    EXPECT_FALSE(Matches("li", li1, PseudoOf({pcBefore})));
    EXPECT_TRUE(Matches("li:before", li1, PseudoOf({pcBefore})));
    // Neither node has pcBefore in its own State; the query's set alone satisfies both compounds.
    EXPECT_TRUE(Matches("ul:before li:before", li1, PseudoOf({pcBefore})));
}

// A chain of descendant combinators that fails must not try every combination of
// ancestors: 40 compounds over 400 nested elements would take ages that way.
TEST(SelectorChainCost, FailingDescendantChainsStayLinear)
{
    // The tree has 401 nested divs above the span and no "p" anywhere. The 40 div compounds can
    // therefore be placed in a vast number of ways, and each one fails only at the leftmost
    // compound.
    TFakeTree tree;
    TFakeNode* node = &tree.Add(nullptr, "div");
    for (int i = 0; i < 400; ++i)
        node = &tree.Add(node, "div");
    TFakeNode& leaf = tree.Add(node, "span");
    QString selector = QStringLiteral("p");
    for (int i = 0; i < 40; ++i)
        selector += QStringLiteral(" div");
    selector += QStringLiteral(" span");
    EXPECT_FALSE(Parsed(selector.toUtf8().constData())->TestChain(leaf, {}));

    // A long selector that matches walks as deep as the tree without running out of stack.
    QString deep = QStringLiteral("div");
    // One div plus 400 more equals the 401 divs of the tree, so the child combinators use up every
    // level and the match ends exactly at the root.
    for (int i = 0; i < 400; ++i)
        deep += QStringLiteral(" > div");
    deep += QStringLiteral(" > span");
    EXPECT_TRUE(Parsed(deep.toUtf8().constData())->TestChain(leaf, {}));
}
