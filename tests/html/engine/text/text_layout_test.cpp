#include "html/engine/support/document_test_util.h"
#include "html/engine/support/text_test_util.h"

#include "html/engine/dom/engine_registry.h"
#include "html/engine/text/text_chars.h"
#include "html/markup/graphics/html_font.h"

#include <functional>
#include <limits>

namespace {

using TextLayout = TextFixture;

QStringList List(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST_F(TextLayout, TextNodesOfParsedMarkupAreTextRuns)
{
    THtDocument parsed;
    parsed.Parse(QStringLiteral("<p>one <b>two</b></p>"));
    EXPECT_TRUE(dynamic_cast<TTextElement*>(parsed.Element(0)->Element(0)));
    EXPECT_TRUE(dynamic_cast<TTextElement*>(parsed.Element(0)->Element(1)->Element(0)));
    EXPECT_FALSE(dynamic_cast<TTextElement*>(parsed.Element(0)));
}

TEST(TextWidths, RoundUpToWholePixelsWithinTheIntegerRange)
{
    const std::pair<double, int32_t> cases[] = {
        {0, 0},   {-3.5, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0.0001, 1}, {1, 1},
        {1.5, 2}, {41.999999, 42}, {2147483646.5, INT32_MAX}, {1e12, INT32_MAX},
    };
    for (const auto& [width, pixels] : cases)
        EXPECT_EQ(CeilPixels(width), pixels) << width;
}

struct PreparedCase
{
    TWhiteSpace Mode;
    const char16_t* Content;
    const char16_t* Prepared;
};

TEST_F(TextLayout, TextIsPreparedForTheWhiteSpaceMode)
{
    const PreparedCase cases[] = {
        {wsNormal, u"a  b", u"a b"},
        {wsPre, u"a  b", u"a  b"},
        {wsNormal, u"a\r\nb", u"a b"},
        {wsNowrap, u"a \t\n b", u"a b"},
        // Text from editors: CR LF is one line break.
        {wsPre, u"a\r\nb c", u"a\nb c"},
        {wsPre, u"a\rb c", u"a\nb c"},
        {wsInherit, u"a  b\r\nc", u"a  b\nc"},
        // A whitespace run collapses to what its first character becomes.
        {wsPreLine, u"a \n b", u"a b"},
        {wsPreLine, u"a\r\n  b", u"a\nb"},
        {wsPreWrap, u"a \t\r\n b", u"a \t\r\n b"},
        // A tab is white space: pre keeps it for its tab stop, the other modes make it a
        // space (pre-wrap keeps the content as it is).
        {wsNormal, u"a \tb", u"a b"},
        {wsNormal, u"a\tb", u"a b"},
        {wsNowrap, u"\tab\t", u" ab "},
        {wsPreLine, u"a\t\nb", u"a b"},
        {wsInherit, u"a\t\tb", u"a  b"},
        {wsPre, u"x \ty", u"x \ty"},
        {wsPre, u"x\ty", u"x\ty"},
        // Content without spaces, tabs and CRs is taken as it is.
        {wsNormal, u"a\nb", u"a\nb"},
        // Longer content: blanks in pairs, tabs and breaks anywhere among many characters,
        // on both sides of every eighth one included.
        {wsNormal, u"one two three four five six", u"one two three four five six"},
        {wsNormal, u"abcdefg  hijklmnopq", u"abcdefg hijklmnopq"},
        {wsNormal, u"abcdefgh  ijklmnopq", u"abcdefgh ijklmnopq"},
        {wsNormal, u"abc  defghijklmnopq", u"abc defghijklmnopq"},
        {wsNormal, u"abcdefghijklmno  p", u"abcdefghijklmno p"},
        {wsNormal, u"one two\tthree four", u"one two three four"},
        {wsNormal, u"abcdefghijklmnop\r\nq", u"abcdefghijklmnop q"},
        {wsPre, u"abcdefghij  k\tlmnopq", u"abcdefghij  k\tlmnopq"},
        {wsPreLine, u"abcdefgh\nijklmnop  qrstuvwx", u"abcdefgh\nijklmnop qrstuvwx"},
        {wsPreLine, u"abcdefgh\nijklmno  pqrstuvwx", u"abcdefgh\nijklmno pqrstuvwx"},
        {wsPre, u"abcdefgh\nijklmnop  qrst\tuvwxyz  ", u"abcdefgh\nijklmnop  qrst\tuvwxyz  "},
    };
    for (const PreparedCase& c : cases) {
        Style().WhiteSpace = c.Mode;
        TTextElement* run = AddText(QString::fromUtf16(c.Content));
        Layout(400);
        EXPECT_EQ(run->Text(), QString::fromUtf16(c.Prepared)) << EnumName(WhiteSpaceInfo, c.Mode).toStdString();
        box->Nodes()->Clear();
    }
}

TEST_F(TextLayout, ChangingTheWhiteSpaceModePreparesTheTextAgain)
{
    TTextElement* run = AddText(QStringLiteral("a  b"));
    Layout(400);
    EXPECT_EQ(run->Text(), u"a b");
    Style().WhiteSpace = wsPre;
    Layout(400);
    EXPECT_EQ(run->Text(), u"a  b");
    run->SetContent(QStringLiteral("c  d"));
    Layout(400);
    EXPECT_EQ(run->Text(), u"c  d");
}

TEST_F(TextLayout, PreBreaksAtLineFeedsAndKeepsEmptyLines)
{
    Style().WhiteSpace = wsPre;
    TTextElement* crlf = AddText(QStringLiteral("ab\r\ncd  e"));
    TFlow& flow = Layout(400);
    EXPECT_EQ(Pieces(*crlf), List({"ab", "cd  e"}));
    EXPECT_EQ(flow.LineCount(), 3); // the two lines and the empty one after the last close

    box->Nodes()->Clear();
    TTextElement* gaps = AddText(QStringLiteral("a\n\nb"));
    Layout(400);
    EXPECT_EQ(Pieces(*gaps), List({"a", "", "b"}));
    EXPECT_EQ(flow.GetLine(1)->Height, 22); // the empty line keeps the run's height

    // A line feed at the start of a line only ends that line.
    box->Nodes()->Clear();
    TTextElement* leading = AddText(QStringLiteral("\nfoo"));
    Layout(400);
    EXPECT_EQ(Pieces(*leading), List({"foo"}));
    EXPECT_EQ(leading->StartLine, 0);
}

TEST_F(TextLayout, PreWrapKeepsTheBlanksThatBeginALine)
{
    Style().WhiteSpace = wsPreWrap;
    TTextElement* run = AddText(QStringLiteral("a\n  b\n\nc"));
    Layout(400);
    EXPECT_EQ(Pieces(*run), List({"a", "  b", "", "c"}));
}

TEST_F(TextLayout, BlanksAreTrimmedAtBlockEdges)
{
    // Between two blocks a blank run is nothing at all.
    AddBlock();
    TTextElement* between = AddText(QStringLiteral("   "));
    AddBlock();
    Layout(400);
    EXPECT_TRUE(between->Lines.empty());
    EXPECT_TRUE(between->SelfRects.empty());
    EXPECT_FALSE(between->Visible());

    // At a block start the leading blanks go.
    box->Nodes()->Clear();
    TTextElement* first = AddText(QStringLiteral(" lead  trail "));
    Layout(400);
    EXPECT_EQ(Pieces(*first), List({"lead trail "}));

    // Before a block the trailing blanks go; blanks after inline content stay.
    box->Nodes()->Clear();
    AddText(*AddInline("b"), QStringLiteral("x"));
    TTextElement* last = AddText(QStringLiteral(" tail \r\n "));
    AddBlock();
    Layout(400);
    EXPECT_EQ(Pieces(*last), List({" tail"}));
    EXPECT_EQ(last->Lines[0].Width, 50);

    // Pre keeps them.
    box->Nodes()->Clear();
    Style().WhiteSpace = wsPre;
    AddText(*AddInline("b"), QStringLiteral("x"));
    TTextElement* pre = AddText(QStringLiteral(" tail  "));
    AddBlock();
    Layout(400);
    EXPECT_EQ(Pieces(*pre), List({" tail  "}));
}

TEST_F(TextLayout, BlanksInsideInlineElementsStayBeforeFollowingText)
{
    // "<b>bold </b>text": the space ends the run in <b>, and no block follows it.
    TTextElement* bold = AddText(*AddInline("b"), QStringLiteral("bold "));
    TTextElement* text = AddText(QStringLiteral("text"));
    Layout(400);
    EXPECT_EQ(Pieces(*bold), List({"bold "}));
    EXPECT_EQ(text->SelfRects[0].Left, 50);
}

struct LineHeightCase
{
    float Value;
    TMeasureUnit Unit;
    float Expected;
};

TEST_F(TextLayout, LineHeightFollowsTheStyle)
{
    const LineHeightCase cases[] = {
        {0, muPX, 22},          // normal: the font's line height
        {20, muPX, 20},         // pixels
        {1.5f, muPX, 1.5f * 23}, // below 4: a factor of the font's line height + 1
        {5, muPX, 5},
        {150, muPercent, 30},   // of the font size
    };
    for (const LineHeightCase& c : cases) {
        Style().LineHeight.SetMeasureValue(c.Value);
        Style().LineHeight.SetMeasureUnit(c.Unit);
        Style().LineHeight.Reset();
        TTextElement* run = AddText(QStringLiteral("abc"));
        Layout(400);
        EXPECT_FLOAT_EQ(run->LineHeight, c.Expected) << c.Value;
        EXPECT_EQ(run->SelfRects[0].Height(), int32_t(std::ceil(c.Expected))) << c.Value;
        EXPECT_EQ(run->CalcHeight, PixelsOf(c.Expected)) << c.Value;
        box->Nodes()->Clear();
    }
}

TEST_F(TextLayout, TextWrapsAtWordBoundaries)
{
    TTextElement* run = AddText(QStringLiteral("aaaa bbbb cccc dddd"));
    TFlow& flow = Layout(100);
    EXPECT_EQ(Pieces(*run), List({"aaaa bbbb", "cccc dddd"}));
    // Words taken one by one count their width + 0.5, rounded up.
    EXPECT_EQ(Widths(*run), (std::vector<int32_t>{91, 90}));
    EXPECT_EQ(run->StartLine, 0);
    EXPECT_EQ(run->EndLine, 1);
    EXPECT_EQ(run->SelfRects[1], Rect(0, 22, 90, 44));
    EXPECT_EQ(flow.WordWidth, 40);
    EXPECT_EQ(flow.ContentWidth, 91);

    // Narrower: one word a line.
    Layout(60);
    EXPECT_EQ(Pieces(*run), List({"aaaa", "bbbb", "cccc", "dddd"}));
}

TEST_F(TextLayout, AWordLongerThanTheLineIsBrokenOnlyAtALineStart)
{
    TTextElement* run = AddText(QStringLiteral("abcdefghijklmnop"));
    TFlow& flow = Layout(100);
    EXPECT_EQ(Pieces(*run), List({"abcdefghi", "jklmnop"}));
    EXPECT_EQ(flow.WordWidth, 160);

    box->Nodes()->Clear();
    TTextElement* before = AddText(*AddInline("b"), QStringLiteral("xx "));
    run = AddText(QStringLiteral("abcdefghijklmnop"));
    Layout(100);
    EXPECT_EQ(Pieces(*before), List({"xx "}));
    // The long word leaves the line that holds "xx " and starts on the next.
    EXPECT_EQ(run->StartLine, 1);
    EXPECT_EQ(run->EndLine, 2);
    EXPECT_EQ(Pieces(*run), List({"abcdefghi", "jklmnop"}));
    EXPECT_EQ(run->SelfRects[0].Left, 0);
}

TEST_F(TextLayout, NowrapTextStaysWholeOnItsLineAndOverflows)
{
    Style().WhiteSpace = wsNowrap;
    TTextElement* alone = AddText(QStringLiteral("aaaa bbbb cccc"));
    TFlow& flow = Layout(100);
    // On an empty line it stays, and overflows.
    EXPECT_EQ(alone->StartLine, 0);
    EXPECT_EQ(Widths(*alone), std::vector<int32_t>{140});
    EXPECT_EQ(flow.WordWidth, 140);

    // After other text of the same nowrap box there is no break either: the run goes on
    // beside it, whole (a break before it is the business of wrapping text around it).
    box->Nodes()->Clear();
    AddText(*AddInline("b"), QStringLiteral("xx"));
    TTextElement* run = AddText(QStringLiteral(" aaaa bbbb cccc"));
    Layout(100);
    EXPECT_EQ(run->StartLine, 0);
    EXPECT_EQ(Pieces(*run), List({" aaaa bbbb cccc"}));
    EXPECT_EQ(run->SelfRects[0].Top, 0);
}

TEST_F(TextLayout, PiecesOfWidthOneOrLessLeaveThePen)
{
    Style().FontSize.SetMeasureValue(2); // one character is 1 px wide
    AddText(QStringLiteral("i"));
    TFlow& flow = Layout(100);
    EXPECT_EQ(flow.GetLine(0)->Width, 0);
}

TEST_F(TextLayout, AFontWhoseHeightRoundsToZeroLaysOut)
{
    for (float size : {0.0f, 0.4f}) {
        Style().FontSize.SetMeasureValue(size);
        TTextElement* run = AddText(QStringLiteral("aaaa bbbb cccc dddd"));
        Layout(3);
        ASSERT_FALSE(run->Lines.empty()) << size;
        EXPECT_EQ(run->LastChar(), 19) << size;
        box->Nodes()->Clear();
    }
}

TEST_F(TextLayout, ABreakAfterTheLastWordLeavesNoEmptyTextLine)
{
    Style().WhiteSpace = wsPre;
    TTextElement* run = AddText(QStringLiteral("ab\n"));
    AddText(QStringLiteral("cd"));
    Layout(400);
    EXPECT_EQ(run->Lines.size(), 1u);
    EXPECT_EQ(run->EndLine, 0);
}

// Words are measured once per font: a second layout at another width, and another run
// of the same words, measure nothing more (no word is broken here).
class TextWidthCache : public TextFixture
{
protected:
    TextWidthCache() : TextFixture(std::make_shared<TCountingMeasurer>(std::make_shared<TFixedTextMeasurer>())) {}
    static int32_t Count() { return static_cast<const TCountingMeasurer&>(*TextMeasurer()).Count; }
};

TEST_F(TextWidthCache, WordsAreMeasuredOncePerFont)
{
    const QString text = QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit sed do "
                                        "eiusmod tempor incididunt ut labore et dolore magna aliqua");
    TTextElement* run = AddText(text);
    Layout(200);
    const int32_t first = Count();
    EXPECT_GT(first, 0);
    Layout(260);
    EXPECT_EQ(Count(), first);
    TTextElement* again = AddText(text);
    Layout(200);
    EXPECT_EQ(Count(), first);
    EXPECT_EQ(again->LastChar(), run->LastChar());

    // Another font measures its own.
    Style().FontSize.SetMeasureValue(30);
    Layout(200);
    EXPECT_GT(Count(), first);
}

// Widths measured for one document serve the documents laid out after it on the thread
// with the same measurer and font; another measurer, or another font, measures its own.
TEST(TextWidthsAcrossDocuments, AreMeasuredOncePerMeasurerAndFont)
{
    const auto fixed = [](float Advance) {
        TFixedTextMeasurer::TSettings settings;
        settings.Advance = Advance;
        return std::make_shared<TCountingMeasurer>(std::make_shared<TFixedTextMeasurer>(settings));
    };
    // Eight words and a space to measure (a font measures a few texts of its own too).
    constexpr int32_t Texts = 9;
    // The width of the paragraph's one line, laid out in a document of its own.
    const auto layOut = [](const std::shared_ptr<TCountingMeasurer>& Measurer, int32_t FontSize) {
        TScopedTextMeasurer scoped(Measurer);
        THtDocument doc;
        doc.Parse(QStringLiteral("<p id='p' style='font-family:Arial;font-size:%1px'>a bb ccc dddd eeeee ffffff "
                                 "ggggggg hhhhhhhh</p>")
                      .arg(FontSize));
        doc.DrawRect = Rect(0, 0, 1000, 400);
        doc.CalcSize(1000);
        const TTextElement* run = AsTextRun(doc.GetElementbyId(u"p"_qs)->Element(0));
        return run && run->Lines.size() == 1 ? run->Lines[0].Width : -1;
    };
    const auto half = fixed(0.5f);
    EXPECT_EQ(layOut(half, 20), 430);
    const int32_t first = half->Count;
    EXPECT_GE(first, Texts);
    EXPECT_EQ(layOut(half, 20), 430);
    EXPECT_LT(half->Count - first, Texts);

    const auto whole = fixed(1.0f);
    EXPECT_EQ(layOut(whole, 20), 860);
    EXPECT_GE(whole->Count, Texts);
    const int32_t second = half->Count;
    EXPECT_EQ(layOut(half, 30), 645);
    EXPECT_GE(half->Count - second, Texts);
}

// A run keeps no copy of its font's key: it tells by the font itself whether a change of
// its style's font name, size or text style asks for another font.
TEST_F(TextLayout, ARunTakesAnotherFontWhenItsStyleAsksForOne)
{
    TTextElement* run = AddText(QStringLiteral("lorem ipsum"));
    Layout(200);
    TGPHtmlFont* first = run->Font;
    ASSERT_NE(first, nullptr);
    struct TCase
    {
        const char* name;
        std::function<void(TElementStyle&)> change;
    };
    const TCase cases[] = {
        {"name", [](TElementStyle& s) { s.FontName = QStringLiteral("Courier New"); }},
        {"size", [](TElementStyle& s) { s.FontSize.SetMeasureValue(30); }},
        {"style", [](TElementStyle& s) { s.TextStyle = {fsBold}; }},
    };
    for (const TCase& c : cases) {
        const QString name = Style().FontName;
        const TMeasure size = Style().FontSize;
        const TFontStyles style = Style().TextStyle;
        c.change(Style());
        Layout(200);
        EXPECT_NE(run->Font, first) << c.name;
        EXPECT_TRUE(run->Font->IsCachedAs(Style().FontName, Px(Style().FontSize), Style().TextStyle)) << c.name;
        Style().FontName = name;
        Style().FontSize.AssignValue(size);
        Style().TextStyle = style;
        Layout(200);
        EXPECT_EQ(run->Font, first) << c.name;
    }
}

// The fixed metrics, but "W" five characters wide (and the font's widest character).
class TWideWMeasurer final : public TTextMeasurer
{
public:
    TTextMetric TextMetrics(const TGPFont& font) const override
    {
        TTextMetric tm = fInner.TextMetrics(font);
        tm.tmMaxCharWidth *= 5;
        return tm;
    }
    TFamilyMetrics FamilyMetrics(const QString& family, int32_t style) const override
    {
        return fInner.FamilyMetrics(family, style);
    }
    float TextWidth(const QString& text, const TGPFont& font) const override
    {
        return fInner.TextWidth(text, font) + 4 * float(text.count(u'W')) * fInner.TextWidth(u"W"_qs, font);
    }
    bool HasFamily(const QString& family) const override { return fInner.HasFamily(family); }

private:
    TFixedTextMeasurer fInner;
};

class TextWidestWord : public TextFixture
{
protected:
    TextWidestWord() : TextFixture(std::make_shared<TWideWMeasurer>()) {}
};

// A text's widest word (what the box needs at least) is the longest word by characters, a
// later one winning a tie, unless another word long enough to be wider (a fifth of it, by
// the font's narrowest and widest characters) is wider: then the first of the widest.
TEST_F(TextWidestWord, IsTheLongestWordUnlessAnotherIsWider)
{
    struct Case
    {
        const char* Text;
        const char* Word;
        int32_t WordWidth;
    };
    const Case cases[] = {
        {"aaaa WWWW bbbb", "WWWW", 200},            // wider than the longest, as long
        {"aaaaaaaa WW b", "WW", 100},               // wider, and long enough to be compared
        {"aaaaaaaaaaaa W", "aaaaaaaaaaaa", 120},    // the longest is wider
        {"WW aaaaaaaaaa WW", "aaaaaaaaaa", 100},    // as wide: the longest stays
        {"WWa xx aWW", "aWW", 110},                 // the later of two longest
        {"aa WWa bbbb aWW cccc", "WWa", 110},       // the first of two widest
    };
    for (const Case& c : cases) {
        box->Nodes()->Clear();
        TTextElement* run = AddText(QString::fromUtf8(c.Text));
        TFlow& flow = Layout(1000);
        EXPECT_EQ(flow.WordWidth, c.WordWidth) << c.Text;
        EXPECT_EQ(run->LargestWord(), QString::fromUtf8(c.Word)) << c.Text;
    }
}

// A run whose text fits its line whole keeps no widths of its words. Laid out again in a
// narrower box it breaks at its words as a run laid out there first does; given a new text
// of the same length it measures that text, not the one it had.
TEST_F(TextWidestWord, ARunThatFittedWholeLaysOutAgainAsAFreshRun)
{
    struct TLaidOut
    {
        QStringList Pieces;
        std::vector<int32_t> Widths;
        QString Word;
        bool operator==(const TLaidOut&) const = default;
    };
    const auto laidOut = [](const TTextElement& Run) { return TLaidOut{Pieces(Run), Widths(Run), Run.LargestWord()}; };
    const auto fresh = [&](const QString& Text, int32_t Width) {
        box->Nodes()->Clear();
        TTextElement* run = AddText(Text);
        Layout(Width);
        return laidOut(*run);
    };
    const QString first = u"aaaa WWWW bbbb cc"_qs;
    const QString second = u"WWWW aaaa WWWW cc"_qs; // as long, wider
    const TLaidOut firstWide = fresh(first, 1000);
    const TLaidOut firstNarrow = fresh(first, 250);
    const TLaidOut secondWide = fresh(second, 1000);
    const TLaidOut secondNarrow = fresh(second, 250);
    EXPECT_EQ(firstWide.Widths, std::vector<int32_t>{330});
    EXPECT_EQ(secondWide.Widths, std::vector<int32_t>{490});
    EXPECT_EQ(firstNarrow.Pieces, List({"aaaa", "WWWW", "bbbb cc"}));
    EXPECT_EQ(secondNarrow.Pieces, List({"WWWW", "aaaa", "WWWW cc"}));

    // The same run laid out in turn, given a new text at some steps: where it fits whole
    // and where it does not, with the text it had or a new one.
    struct TStep
    {
        const QString* Text; // the run's new text; null to keep its text
        int32_t Width;
        const TLaidOut& Expected;
    };
    const TStep steps[] = {
        {nullptr, 1000, firstWide},   {nullptr, 250, firstNarrow}, {nullptr, 1000, firstWide},
        {nullptr, 250, firstNarrow},  {&second, 1000, secondWide}, {&first, 1000, firstWide},
        {nullptr, 250, firstNarrow},  {&second, 250, secondNarrow}, {&first, 250, firstNarrow},
        {nullptr, 1000, firstWide},
    };
    box->Nodes()->Clear();
    TTextElement* run = AddText(first);
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].Text)
            run->SetContent(*steps[i].Text);
        Layout(steps[i].Width);
        EXPECT_EQ(laidOut(*run), steps[i].Expected) << "step " << i;
    }
}

// The fonts of the machine.
class TextRealFont : public TextFixture
{
protected:
    TextRealFont() : TextFixture(nullptr) { Style().FontName = QStringLiteral("DejaVu Sans"); }
};

TEST_F(TextRealFont, ALongerParagraphTakesMoreLinesWhenNarrower)
{
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog while five boxing wizards "
                                        "jump quickly and a wise old owl sat on an oak");
    TTextElement* run = AddText(text);
    Layout(400);
    const size_t wide = run->Lines.size();
    Layout(150);
    const size_t narrow = run->Lines.size();
    EXPECT_GE(wide, 2u);
    EXPECT_GT(narrow, wide);
    // Nothing is lost at the breaks, and every wrapped line fits.
    EXPECT_EQ(Pieces(*run).join(u' '), text);
    for (const TTextLine& line : run->Lines)
        EXPECT_LE(line.Width, 150);
}

TEST_F(TextLayout, GeneratedContentWithADisplayOfItsOwnIsABox)
{
    TTextElement* run = AddText(QStringLiteral("abc"));
    run->UseOwnStyle();
    ASSERT_TRUE(run->FreeStyle());
    TElementStyle& S = *run->Style();
    S.inherit(Style());
    S.SetDisplay(dsInlineBlock);
    for (int side = 0; side < 4; ++side) {
        S.NeedBox().Margin[side].SetMeasureValue(3);
        S.NeedBox().Padding[side].SetMeasureValue(2);
    }
    Layout(400);
    EXPECT_EQ(run->InnerRect, Rect(0, 0, 30, 22));
    EXPECT_EQ(run->BorderRect, Rect(-2, -2, 32, 24));
    EXPECT_EQ(run->OuterRect, Rect(-5, -5, 35, 27));

    S.SetDisplay(dsNone);
    Layout(400);
    EXPECT_TRUE(run->Lines.empty());
}

// A parsed document laid out by the engine, 8 px a character and 18 px a line.
TEST(TextDocument, ParsedParagraphsAreLaidOutInTheirBlocks)
{
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>Hello <b>bold </b>world again and again</p>\n<p>b</p>"));
    doc.DrawRect = Rect(0, 0, 120, 400);
    doc.Recalc();
    std::vector<TTextElement*> runs;
    for (TElement* e = doc.NextElement(); e; e = e->NextElement())
        if (auto* run = dynamic_cast<TTextElement*>(e))
            runs.push_back(run);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0]->Rects(0), Rect(0, 16, 48, 34)); // below the paragraph's margin
    EXPECT_EQ(runs[1]->Rects(0), Rect(48, 16, 88, 34));
    EXPECT_EQ(Pieces(*runs[2]), List({"world again", "and again"}));
    EXPECT_EQ(runs[2]->StartLine, 1);
    // The line break between the paragraphs is nothing.
    EXPECT_TRUE(runs[3]->Lines.empty());
    EXPECT_FALSE(runs[3]->Visible());
    EXPECT_EQ(runs[4]->Rects(0).Top, 86);
}

} // namespace

// Generated content is a run of its own: its text is laid out on the line before the
// element's own text, and the after text follows it.
TEST(TextDocument, BeforeAndAfterContentTakesItsPlaceOnTheLine)
{
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>p::before{content:'ab'} p::after{content:'yz'}</style><p>mid</p>"));
    doc.DrawRect = Rect(0, 0, 400, 400);
    doc.CalcSize(400);
    auto* p = static_cast<TElement*>(doc.FindNode(u"p"));
    ASSERT_NE(p, nullptr);
    auto* before = dynamic_cast<TTextElement*>(p->Before());
    auto* after = dynamic_cast<TTextElement*>(p->After());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(before->Text(), QStringLiteral("ab"));
    ASSERT_EQ(before->Lines.size(), 1u);
    ASSERT_EQ(after->Lines.size(), 1u);
    // The element's own text starts where the generated text ends: 2 characters of 8 px.
    auto* mid = dynamic_cast<TTextElement*>(p->Element(0));
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->Rects(0).Left - p->Rects(0).Left, 16);
}

// Generated content placed by absolute position takes no room in its owner's flow: the
// owner's text starts at the line start and its line keeps its own height, however tall
// the generated box is, and the box is drawn where its offsets put it.
TEST(TextDocument, AbsolutelyPlacedGeneratedContentTakesNoRoomOnTheLine)
{
    TScopedTextMeasurer fixed(std::make_shared<TFixedTextMeasurer>());
    THtDocument doc;
    doc.Parse(QStringLiteral(
        "<style>p{position:relative;margin:0}"
        "p::before{content:'badge';position:absolute;left:0;top:30px;font-size:40px}"
        "p::after{content:'end';position:absolute;right:0;top:0}"
        "</style><p>mid</p><div>next</div>"));
    doc.DrawRect = Rect(0, 0, 200, 400);
    doc.CalcSize(200);
    auto* p = static_cast<TElement*>(doc.FindNode(u"p"));
    ASSERT_NE(p, nullptr);
    auto* mid = dynamic_cast<TTextElement*>(p->Element(0));
    auto* next = dynamic_cast<TTextElement*>(static_cast<TElement*>(doc.FindNode(u"div"))->Element(0));
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(mid->Rects(0).Left, p->Rects(0).Left);
    EXPECT_EQ(p->Rects(0).Height(), mid->Rects(0).Height()); // one line of the owner's own text
    EXPECT_EQ(next->Rects(0).Top, mid->Rects(0).Bottom);
    auto* before = dynamic_cast<TTextElement*>(p->Before());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->InnerRect.Top - p->InnerRect.Top, 30);
    EXPECT_EQ(before->InnerRect.Left, p->InnerRect.Left);

    // The after box stands on a line the flow keeps no more (it took no height there):
    // it is drawn all the same, at the right where its offsets put it.
    auto* after = dynamic_cast<TTextElement*>(p->After());
    ASSERT_NE(after, nullptr);
    const TRect placed = after->InnerRect;
    EXPECT_EQ(placed.Right, p->InnerRect.Right);
    QImage image = WhiteImage(200, 400);
    DrawOn(doc, image, Rect(0, 0, 200, 400));
    int inked = 0;
    for (int32_t y = placed.Top; y < placed.Bottom; ++y)
        for (int32_t x = placed.Left; x < placed.Right; ++x)
            inked += PixelAt(image, x, y) != 0xffffffffu;
    EXPECT_GT(inked, 0);
}
