/*
 * Feeds style sheet texts to the parser and compares the sections it yields with short text forms
 * of their selectors and declarations. ParseAll pulls sections until the parser reports the end,
 * and SelectorsText turns the linked compounds of each selector back into one line, so that most
 * expectations are plain strings. The tests go from well-formed rules through at-rules to broken
 * text, where the point is which rules survive. The last test swaps in a tokenizer of its own to
 * reach an error that no text can cause.
 */
#include "html/markup/css/css_errors.h"
#include "html/markup/css/css_parser.h"
#include "html/markup/support/css_test_util.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Sections = std::vector<std::unique_ptr<TCSSSection>>;

// NextSection leaves its result in parser.Section, and moving it out hands ownership to the list
// before the next call. The parser stays with the caller, who can still read Charset, Imports and
// AtSelectors afterwards.
Sections ParseAll(TCSSParser& parser)
{
    Sections sections;
    while (parser.NextSection())
        sections.push_back(std::move(parser.Section));
    return sections;
}

// The parser is destroyed on return while the sections live on, so this form suits tests that look
// at nothing but sections.
Sections ParseAll(const char* text)
{
    TCSSParser parser(Q(text), true);
    return ParseAll(parser);
}

// One compound as text: combinator, tag, id, classes, condition, pseudo-class ordinals.
QString CompoundText(const TCSSSelector& s)
{
    // Indexed by the ordinal of Position, so the characters must follow the order of that
    // enumeration: descendant, child, adjacent sibling, later sibling.
    static const char16_t combinators[] = u" >+~";
    QString text;
    // The leftmost compound has no Parent and therefore no combinator in front of it.
    if (s.Parent)
        text += QChar(combinators[s.Position]);
    text += s.Tag();
    if (!s.ID().isEmpty())
        text += u'#' + s.ID().toString();
    for (QStringView c : s.Classes())
        text += u'.' + c.toString();
    if (!s.Condition().isEmpty())
        text += u'[' + s.Condition() + u']';
    // The set is walked by ordinal, so pseudo-classes come out in enumeration order and once each:
    // "a:FOCUS:hover:hover" gives "a:1:5". An enumerator placed after pcEmpty would not be
    // printed.
    for (int i = 0; i <= pcEmpty; ++i)
        if (s.Pseudo().test(i))
            text += u':' + QString::number(i);
    return text;
}

// A selector is held by its rightmost compound and Parent leads to the left, hence the prepending:
// for "div > p.x" the text is first "&gt;p.x", then "div>p.x".
QString SelectorText(const TCSSSelector* s)
{
    QString text;
    for (; s; s = s->Parent.get())
        text.prepend(CompoundText(*s));
    return text;
}

QString SelectorsText(const TCSSSection& section)
{
    QStringList parts;
    for (const TCSSSelector* s : section.Selectors)
        parts << SelectorText(s);
    return parts.join(u", ");
}

} // namespace

TEST(CSSParser, OneSectionWithSeveralSelectors)
{
    const char* text = "h1, h2.x {color:red}";
    auto sections = ParseAll(text);
    ASSERT_EQ(sections.size(), 1u);
    const TCSSSection& s = *sections[0];
    ASSERT_EQ(s.Selectors.Count(), 2);
    EXPECT_EQ(SelectorsText(s), Q("h1, h2.x"));
    // Positions count from 1 and include the last character: "h2.x" covers 5 to 8 and the closing
    // brace is character 20. The block range begins with the first selector, not with the opening
    // brace.
    EXPECT_EQ(s.Selectors[0]->StartPos, 1);
    EXPECT_EQ(s.Selectors[0]->EndPos, 2);
    EXPECT_EQ(s.Selectors[1]->StartPos, 5);
    EXPECT_EQ(s.Selectors[1]->EndPos, 8);
    EXPECT_EQ(s.Selectors.StartPos, 1);
    EXPECT_EQ(s.Selectors.EndPos, 8);
    EXPECT_EQ(s.BlockStartPos, 1);
    EXPECT_EQ(s.BlockEndPos, 20);
    // The back pointer still holds after ParseAll has moved the unique_ptr, because the section
    // itself stays at its address.
    EXPECT_EQ(s.Selectors[1]->Section, &s);
    EXPECT_EQ(s.AtIndex, 0);
    EXPECT_EQ(s.Medias, TCSSMedias().set(cmAll));
    ASSERT_EQ(s.Values.size(), 1u);
    EXPECT_EQ(s.Values[0].Prop.Name, Q("color"));
    EXPECT_EQ(Describe(s.Values[0].Value), Q("Ident(red)"));
}

TEST(CSSParser, SelectorForms)
{
    struct Case
    {
        const char* selector;
        const char* parsed;
    };
    // A blank counts only where it separates compounds: "*.a" is one compound, "* .a" is two. The
    // printed form puts the id before the classes, whatever the source order was.
    const Case cases[] = {
        {"div > p.x", "div>p.x"},
        {"ul li a:hover", "ul li a:1"},
        {"a+b ~ c", "a+b~c"},
        {"p.x#y", "p#y.x"},
        {"#x.y.z", "#x.y.z"},
        {"*", "*"},
        {"*.a", "*.a"},
        {"* .a", "* .a"},
        {"ul > *", "ul>*"},
        {"input[type=text]", "input[type=text]"},
        {"[lang|=en]", "[lang|=en]"},
        {"a[title='a b']", "a[title=a b]"},
        {"a:first-letter", "a:8"},
        {"a:FOCUS:hover:hover", "a:1:5"},
        {"p::before", "p:6"}, // a pseudo-element reads like its pseudo-class
        {"a /* c */ b", "a b"},
    };
    // The dummy declaration completes the rule, so each case should give exactly one section.
    for (const Case& c : cases) {
        auto sections = ParseAll((QByteArray(c.selector) + " {x:y}").constData());
        ASSERT_EQ(sections.size(), 1u) << c.selector;
        EXPECT_EQ(SelectorsText(*sections[0]), Q(c.parsed)) << c.selector;
    }
    auto sections = ParseAll("a:hover:focus {x:y}");
    const TCSSSelector& s = *sections[0]->Selectors[0];
    EXPECT_EQ(s.FirstPseudo, pcHover);
    EXPECT_EQ(s.PseudoCount, 2);
}

// A selector with a pseudo-class or pseudo-element the engine does not support matches
// nothing: it is left out, and the other selectors of its rule stay. A selector that
// cannot be read (a stray token, a combinator joining nothing, an empty selector in the
// list, an open condition) drops its whole rule.
TEST(CSSParser, SelectorsThatMatchNothingOrCannotBeRead)
{
    struct Case
    {
        const char* text;
        const char* selectors; // of the section that keeps its declarations, "-" for none
    };
    const Case cases[] = {
        {"a:unknown {x:y}", ""},
        {"div:frobnicate, p {x:y}", "p"},
        {"li:first-child {x:y}", ""},
        {"li:nth-child(2n+1) {x:y}", ""},
        {"p:not(.x) {x:y}", ""},
        {"p::first-line, p::selection, input::-webkit-input-placeholder {x:y}", ""},
        {"a:hover, a:none {x:y}", "a:1"},
        {"a ) b {x:y}", "-"},
        {"div > {x:y}", "-"},
        {"> p {x:y}", "-"},
        {"div ! p {x:y}", "-"},
        {"p, {x:y}", "-"},
        {", p {x:y}", "-"},
        {"a,, b {x:y}", "-"},
        {"p: {x:y}", "p"}, // a colon that ends the selector is passed over
        {"p:: {x:y}", "-"},
        {"p[title {x:y}", "-"},
        {"p:hover, p .x > q {x:y}", "p:1, p .x>q"},
    };
    for (const Case& c : cases) {
        auto sections = ParseAll(c.text);
        ASSERT_EQ(sections.size(), 1u) << c.text;
        const TCSSSection& s = *sections[0];
        // A dropped rule still comes back as a section, but with neither selectors nor
        // declarations. An empty expected text is a different outcome: the declaration is kept
        // although no selector is left to apply it.
        if (QByteArray(c.selectors) == "-") {
            EXPECT_TRUE(s.Values.empty()) << c.text;
            EXPECT_TRUE(s.Selectors.IsEmpty()) << c.text;
        } else {
            EXPECT_EQ(s.Values.size(), 1u) << c.text;
            EXPECT_EQ(SelectorsText(s), Q(c.selectors)) << c.text;
        }
    }
    // A name too long for a compound leaves its selector out, as one that matches nothing.
    TCSSParser parser(QStringLiteral("p.") + QString(TCSSSelector::kMaxName + 1, u'x') + QStringLiteral(", div {x:y}"), true);
    // One character over the limit is enough to lose the selector; "div" after the comma and the
    // declaration must remain.
    auto tooLong = ParseAll(parser);
    ASSERT_EQ(tooLong.size(), 1u);
    EXPECT_EQ(SelectorsText(*tooLong[0]), Q("div"));
    EXPECT_EQ(tooLong[0]->Values.size(), 1u);
    // The rule after a dropped one is read as usual.
    auto sections = ParseAll("p ! q {x:y} div {x:y}");
    // The dropped rule counts as the first of the two sections.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(SelectorsText(*sections[1]), Q("div"));
    EXPECT_EQ(sections[1]->Values.size(), 1u);
}

TEST(CSSParser, Declarations)
{
    struct Case
    {
        const char* block;
        const char* values; // "prop=tokens" per stored declaration, "!" marks important
    };
    // A declaration that cannot be read is skipped up to its semicolon, so the "x: y" behind it
    // survives. A "!" is never stored as a token: with "important" it sets the flag, with "foo"
    // only the word stays in the value, and alone it vanishes.
    const Case cases[] = {
        {"margin: 1em 0", "margin=Dimension(1em) Number(0)"},
        {"color: red !important; x: y", "color!=Ident(red) | x=Ident(y)"},
        {"color: red ! important", "color!=Ident(red)"},
        {"color: red !IMPORTANT", "color!=Ident(red)"},
        {"color: red !foo", "color=Ident(red) Ident(foo)"},
        {"color: red !; x: y", "color=Ident(red) | x=Ident(y)"},
        {"color red; x: y", "x=Ident(y)"},
        {"a: b { c; x: y", "x=Ident(y)"},
        {"a: @b c; x: y", "x=Ident(y)"},
        {"a:; 5px; #h: 1; x: y", "x=Ident(y)"},
        {"font: 12px/1.5 'a b', url(x.png)",
         "font=Dimension(12px) Delimiter(/) Number(1.5) String(a b) Comma(,) URI(x.png)"},
        {"a /* c */ : /* d */ b", "a=Ident(b)"},
    };
    for (const Case& c : cases) {
        auto sections = ParseAll((QByteArray("p {") + c.block + "}").constData());
        ASSERT_EQ(sections.size(), 1u) << c.block;
        QStringList parts;
        for (const TCSSValue& v : sections[0]->Values)
            parts << v.Prop.Name + QString::fromLatin1(v.Important ? "!=" : "=") + Describe(v.Value);
        EXPECT_EQ(parts.join(u" | "), Q(c.values)) << c.block;
    }
    // Hash colours are read when the declaration is stored.
    auto sections = ParseAll("p{color:#f00;background:#zz}");
    // "#f00" is widened to FF0000 with full alpha. "#zz" has a length that is no colour notation
    // and gives 0, yet its declaration is stored all the same.
    EXPECT_EQ(sections[0]->Values[0].Value[0].Color, 0xFFFF0000u);
    EXPECT_EQ(sections[0]->Values[1].Value[0].Color, 0u);
}

TEST(CSSParser, TextWithoutBracesAndTrailingBlanks)
{
    // A selector "color" with the pseudo-class "red", which matches nothing: nothing is
    // left of it.
    EXPECT_TRUE(ParseAll("color:red").empty());
    // Text that ends without a block still yields its selector, here with the ordinal of pcHover.
    auto sections = ParseAll("color:hover");
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(SelectorsText(*sections[0]), Q("color:1"));

    // Trailing blanks must not produce an empty section, and asking again after the end must keep
    // answering false.
    TCSSParser parser(Q("p {x:y}  \n "), true);
    EXPECT_TRUE(parser.NextSection());
    EXPECT_FALSE(parser.NextSection());
    EXPECT_FALSE(parser.NextSection());

    TCSSParser empty(QString(), true);
    EXPECT_FALSE(empty.NextSection());
    // With empty text there is no tokenizer at all, so code that reaches for this member has to
    // allow for null.
    EXPECT_EQ(empty.Tokenizer, nullptr);
    EXPECT_TRUE(ParseAll("  \n ").empty());
}

TEST(CSSParser, MediaGroupsAndAtRuleIndices)
{
    // The two print groups differ in the blank before the brace, which must not make them
    // different preludes.
    TCSSParser parser(Q("@media print { p {x:y} } div {x:y} "
                        "@media screen, print {a {x:y}} @media print{b {x:y}}"),
                      true);
    auto sections = ParseAll(parser);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0]->Medias, TCSSMedias().set(cmPrint));
    EXPECT_EQ(sections[0]->AtIndex, 1);
    EXPECT_EQ(sections[1]->Medias, TCSSMedias().set(cmAll));
    // Index 0 is the "default" entry of AtSelectors, used for rules outside any group; the
    // preludes follow from 1 in order of first appearance.
    EXPECT_EQ(sections[1]->AtIndex, 0);
    EXPECT_EQ(sections[2]->Medias, TCSSMedias().set(cmScreen).set(cmPrint));
    EXPECT_EQ(sections[2]->AtIndex, 2);
    EXPECT_EQ(sections[3]->AtIndex, 1); // the same prelude reuses its index
    // Preludes are stored as tokens joined by single blanks, which is why a blank appears before
    // the comma.
    EXPECT_EQ(parser.AtSelectors,
              QStringList({Q("default"), Q("@media print"), Q("@media screen , print")}));
}

TEST(CSSParser, MediaRulesCarryTheirConditions)
{
    TCSSParser parser(Q("@media screen and (max-width: 640px) { p {x:y} q {x:y} } div {x:y} "
                        "@media print { b {x:y} }"),
                      true);
    auto sections = ParseAll(parser);
    ASSERT_EQ(sections.size(), 4u);
    ASSERT_TRUE(sections[0]->MediaQuery);
    // The condition's text leaves out the "@media" word and is rebuilt from tokens, so blanks
    // surround the colon and the parentheses' content.
    EXPECT_EQ(sections[0]->MediaQuery->Text, Q("screen and ( max-width : 640px )"));
    EXPECT_EQ(sections[1]->MediaQuery, sections[0]->MediaQuery) << "one group, one condition";
    EXPECT_FALSE(sections[2]->MediaQuery) << "outside any @media";
    ASSERT_TRUE(sections[3]->MediaQuery);
    // A plain media name fills both the Medias set and MediaQuery.
    EXPECT_EQ(sections[3]->Medias, TCSSMedias().set(cmPrint));
    // 500 lies within the limit of 640 px and 800 does not, so the stored condition can be
    // evaluated after parsing.
    EXPECT_TRUE(sections[0]->MediaQuery->Matches({cmScreen, 500, 400}));
    EXPECT_FALSE(sections[0]->MediaQuery->Matches({cmScreen, 800, 400}));
}

TEST(CSSParser, ImportsCharsetAndFontFace)
{
    TCSSParser parser(Q("@charset \"utf-8\"; @import url(a.css) print, tv; @import 'b.css';"
                        "@font-face {font-family: x} @page {size: A4}"),
                      true);
    auto sections = ParseAll(parser);
    EXPECT_EQ(parser.Charset, Q("utf-8"));
    ASSERT_EQ(parser.Imports.size(), 2u);
    // The token type records whether the address was written as url() or as a quoted string; Name
    // holds the bare address in both forms.
    EXPECT_EQ(parser.Imports[0].URI.CType, ctURI);
    EXPECT_EQ(parser.Imports[0].URI.Name, Q("a.css"));
    // The comma between the media names is not kept.
    EXPECT_EQ(Describe(parser.Imports[0].Media), Q("Ident(print) Ident(tv)"));
    EXPECT_EQ(parser.Imports[1].URI.CType, ctString);
    EXPECT_EQ(parser.Imports[1].URI.Name, Q("b.css"));
    EXPECT_TRUE(parser.Imports[1].Media.empty());
    ASSERT_EQ(sections.size(), 2u);
    // These at-rules come out as ordinary sections whose selector is the at-word itself, whereas
    // @charset and @import add no section.
    EXPECT_EQ(SelectorsText(*sections[0]), Q("@font-face"));
    EXPECT_EQ(sections[0]->Values[0].Prop.Name, Q("font-family"));
    EXPECT_EQ(SelectorsText(*sections[1]), Q("@page"));
}

TEST(CSSParser, MalformedTextIsPassedOver)
{
    struct Case
    {
        const char* text;
        const char* selectors; // the selectors of the sections with declarations
    };
    // A stray string or semicolon spoils the rule it stands in, so "p" and "b" are lost there and
    // the next rule is found. A stray closing brace only ends what came before it: "a } b {x:y}"
    // keeps "b". Blocks, strings and comments left open end with the text, and nested braces are
    // matched so that "q" starts after the outer block.
    const Case cases[] = {
        {"} p {x:y}", "p"},
        {"a } b {x:y}", "b"},
        {"'s' p {x:y} q {x:y}", "q"},
        {"a; b {x:y} c {x:y}", "c"},
        {"p {x:y", "p"},
        {"p {x:'y", "p"},
        {"p {x:y} /* open", "p"},
        {"p { a { b: c } d: e } q {x:y}", "q"},
        {"@unknown foo; p {x:y}", "p"},
        {"> + {x:y} p {x:y}", "p"}, // combinators joining nothing
    };
    for (const Case& c : cases) {
        QStringList found;
        // Dropped rules also return sections, so those without declarations are filtered out here.
        for (const auto& s : ParseAll(c.text))
            if (!s->Values.empty())
                found << SelectorsText(*s);
        EXPECT_EQ(found.join(u" | "), Q(c.selectors)) << c.text;
    }
}

namespace {

// Hands out one token of unknown kind, which no text produces.
class TUnknownTokenizer : public TCSSTokenizer
{
public:
    using TCSSTokenizer::TCSSTokenizer;
    // Lets the base class read as usual and then relabels the identifier "bad" in place, which
    // leaves the other tokens and the result untouched.
    bool NextToken() override
    {
        bool result = TCSSTokenizer::NextToken();
        if (Token.CType == ctIdent && Token.Name == u"bad")
            Token.CType = ctUnknown;
        return result;
    }
};

} // namespace

TEST(CSSParser, ErrorMessages)
{
    // The two texts put the odd token once in a selector and once in a block, since both places
    // must report it.
    for (const char* text : {"bad {x:y}", "p {bad}"}) {
        TCSSParser parser(Q(text), true);
        // The replacement reads the same text from its beginning, so it has to be installed before
        // the first NextSection.
        parser.Tokenizer = std::make_unique<TUnknownTokenizer>(Q(text), true);
        try {
            // Sections may come out before the error does, so the loop runs on; getting past it
            // means that nothing was thrown.
            while (parser.NextSection()) {
            }
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            // Catching the base class lets an exception of another kind show up as a failed
            // expectation together with its text.
            EXPECT_TRUE(dynamic_cast<const ECSSParserError*>(&e)) << text;
            EXPECT_EQ(e.Message(), Q("Unknown token type")) << text;
        }
    }
    TCSSTokens none;
    try {
        // The constructor itself refuses an empty array, so the failure line is reached only when
        // it does not throw.
        TCSSTokenSequence sequence(&none);
        ADD_FAILURE();
    } catch (const ECSSParserError& e) {
        EXPECT_EQ(e.Message(), Q("No tokens in array"));
    }
}
