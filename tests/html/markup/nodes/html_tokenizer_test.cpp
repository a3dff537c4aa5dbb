/*
 * Checks how markup text is cut into tokens and how its character references are decoded. The
 * first test compares a textual dump of the parsed items; the others drive a THTMLTokenizer
 * directly, calling NextToken until it returns false and reading the Token member after each call.
 * Positions count from 1, both in a token's StartPos and EndPos and in the reader SP behind the
 * tokenizer.
 */
#include "html/markup/nodes/html_tokenizer.h"

#include <gtest/gtest.h>

#include "html/markup/support/markup_dump.h"

namespace {

QString Q(const char16_t* s)
{
    // With no length given, fromUtf16 stops at the first zero unit, so a literal with an embedded
    // u'\0' would arrive cut short.
    return QString::fromUtf16(s);
}

// The items of markup, as UTF-8.
std::string Items(const char16_t* markup)
{
    return DumpItems(Q(markup));
}

} // namespace

TEST(HtmlTokenizer, DecodesCharacterReferences)
{
    struct Case
    {
        const char16_t* markup;
        const char16_t* text;
    };
    // The dump puts a text in single quotes and a tag in angle brackets, with b before title in
    // the last case although the markup has them the other way round. Numeric references may be
    // decimal or hexadecimal: 65 and 0x41 both give "A", 128512 and 0x1F600 the same character
    // beyond the 16-bit range.
    const Case cases[] = {
        {u"a &lt; b &amp;c", u"'a < b &c'"},
        {u"x &zz; y", u"'x &zz; y'"},           // an unknown name stays as written
        {u"x &unknown; y", u"'x &unknown; y'"},
        {u"&AMP;&Nbsp;&EUro;", u"'&AMP;&Nbsp;&EUro;'"}, // names are case-sensitive
        {u"x &averylongname; y", u"'x &averylongname; y'"}, // no name is that long
        {u"AT&T rules", u"'AT&T rules'"},
        {u"Tom & Jerry; Bob", u"'Tom & Jerry; Bob'"}, // not a name: the text stays
        {u"a&;b", u"'a;b'"},
        {u"&#65;&#x41;&#X42;", u"'AAB'"},
        {u"[&#abc;]", u"'[ ]'"},
        {u"&#0;", u"'\uFFFD'"},
        {u"&#55296;", u"'\uFFFD'"}, // a surrogate half
        {u"&#65536;&#128512;&#x1F600;", u"'\U00010000\U0001F600\U0001F600'"},
        {u"&#123456789;", u"'&#123456789;'"}, // too long for a reference
        {u"&nbsp;|&copy;&reg;&euro;&hellip;&deg;&sect;&micro;&not;",
         u"' |\u00A9\u00AE\u20AC\u2026\u00B0\u00A7\u00B5\u00AC'"},
        {u"&laquo;&raquo;&plusmn;&brvbar;&auml;&ouml;&uuml;&Uuml;&quot;&gt;",
         u"'\u00AB\u00BB\u00B1\u00A6\u00E4\u00F6\u00FC\u00DC\">'"},
        {u"&cent;&iexcl;&pound;&yen;", u"'\u00A2\u00A1\u00A3\u00A5'"},
        // The names that share first letters with those above, as ordinary pages use them.
        {u"&rsquo;&lsquo;&ldquo;&rdquo;&mdash;&ndash;&bull;&trade;",
         u"'\u2019\u2018\u201C\u201D\u2014\u2013\u2022\u2122'"},
        {u"&Auml;&auml;&Alpha;&alpha;&thetasym;&zwnj;&apos;&times;&ne;",
         u"'\u00C4\u00E4\u0391\u03B1\u03D1\u200C'\u00D7\u2260'"},
        {u"&AElig;&Yuml;&zeta;&diams;&lArr;&larr;", u"'\u00C6\u0178\u03B6\u2666\u21D0\u2190'"},
        {u"end&amp", u"'end&amp'"}, // the text ends before the ";"
        {u"<a title=\"&lt;&quot;x&quot;&#33;\" b='&amp;'>", u"<a b=& title=<\"x\"!>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Items(c.markup), Q(c.text).toStdString());
}

TEST(HtmlTokenizer, CutsTagsIntoTokensWithPositions)
{
    THTMLTokenizer t(QStringLiteral("<a href='x'>hi"));
    QStringList tokens;
    while (t.NextToken())
        tokens << QStringLiteral("%1:%2@%3-%4")
                      .arg(int(t.Token.CType))
                      .arg(t.Token.Name.toString())
                      .arg(t.Token.StartPos)
                      .arg(t.Token.EndPos);
    // A quoted value spans its quotes, so x has positions 9-11, while its Name holds the bare
    // text.
    EXPECT_EQ(tokens.join(u' '),
              QStringLiteral("3:<@1-1 2:a@2-2 1: @3-3 2:href@4-7 6:=@8-8 7:x@9-11 4:>@12-12 7:hi@13-14"));
    EXPECT_TRUE(t.Empty);
    EXPECT_FALSE(t.NextToken());
}

TEST(HtmlTokenizer, ReadsRawBodiesUpToTheirEndTagInAnyCase)
{
    THTMLTokenizer t(QStringLiteral("<script>if (a<b) x();</SCRIPT>"));
    // Stops on the raw body. If none came, the loop would run out of tokens and the type check
    // below would fail.
    while (t.NextToken() && t.Token.CType != htScript) {
    }
    EXPECT_EQ(t.Token.CType, htScript);
    EXPECT_EQ(t.Token.Name, u"if (a<b) x();");
    EXPECT_EQ(t.SP.Current(), u'<'); // the end tag is read as ordinary tokens

    THTMLTokenizer xml(QStringLiteral("<style>a{}</style>"));
    // Set before the first NextToken. In this mode a style body is read as ordinary markup, so no
    // htStyle token may appear.
    xml.XMLMode = true;
    while (xml.NextToken())
        EXPECT_NE(xml.Token.CType, htStyle);
}

TEST(HtmlTokenizer, UnclosedConstructsTakeTheRestOfTheText)
{
    struct Case
    {
        const char16_t* markup;
        THTMLTokenType type;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"<!-- open", htComment, u" open"},   {u"<![CDATA[x]", htCData, u"x]"},
        {u"<!DOCTYPE", htCustom, u"DOCTYPE"},  {u"<?xml a", htComment, u"xml a"},
        {u"<!-", htComment, u""},              {u"<![", htCData, u""},
        {u"<a b=\"open", htString, u"open"},   {u"<a b='x&amp", htString, u"x&amp"},
        {u"<style>a{", htStyle, u"a{"},
    };
    for (const Case& c : cases) {
        THTMLTokenizer t(Q(c.markup));
        // A copy taken inside the loop, so that the closing call, which returns false, has no say
        // in what is compared.
        THTMLToken last;
        while (t.NextToken())
            last = t.Token;
        EXPECT_EQ(last.CType, c.type) << QString::fromUtf16(c.markup).toStdString();
        EXPECT_EQ(last.Name, Q(c.text)) << QString::fromUtf16(c.markup).toStdString();
        // One past the last character: the three characters of "<!-" leave the reader at 4.
        EXPECT_EQ(t.SP.Pos(), t.SP.Length() + 1);
    }
}
