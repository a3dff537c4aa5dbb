#include "html/engine/support/text_test_util.h"

#include "platform/graphics/system_colors.h"

namespace {

// A parsed page laid out by the engine, 8 px a character (16 px text).
class WhiteSpacePage : public testing::Test
{
protected:
    WhiteSpacePage() { doc.Surface->SetCanvas(&canvas); }

    void Load(const QString& Html)
    {
        doc.Parse(Html);
        doc.DrawRect = Rect(0, 0, 400, 400);
        doc.Recalc();
    }

    // The text the page's runs show, in document order.
    QString Shown()
    {
        QString text;
        for (TTextElement* run : Runs())
            if (run->Visible())
                text += Pieces(*run).join(u'\n');
        return text;
    }

    std::vector<TTextElement*> Runs()
    {
        std::vector<TTextElement*> runs;
        for (TElement* e = doc.NextElement(); e; e = e->NextElement())
            if (auto* run = dynamic_cast<TTextElement*>(e))
                runs.push_back(run);
        return runs;
    }

    TTextElement* RunWith(const QString& Content)
    {
        for (TTextElement* run : Runs())
            if (run->Content() == Content)
                return run;
        return nullptr;
    }

    TScopedTextMeasurer fixed{std::make_shared<TFixedTextMeasurer>()};
    QImage image = NewBitmapImage(400, 400);
    TCanvas canvas{&image};
    THtDocument doc;
};

struct ShownCase
{
    const char* Html;
    const char* Shown;
};

TEST_F(WhiteSpacePage, BlanksBetweenRunsShowAsOneSpace)
{
    const ShownCase cases[] = {
        // An inline-block is met as a whole: the text inside it does not end the line's
        // content before the blank.
        {"<div><span style=\"display:inline-block\">ab</span> cd</div>", "ab cd"},
        {"<p><b><span style=\"display:inline-block\">ab</span></b> cd</p>", "ab cd"},
        // Comments (elements that are not displayed) are passed over, before and after
        // a run.
        {"<p>see <a href=\"#\">link</a><!-- c --> for more</p>", "see link for more"},
        {"<p>a<!-- c --> b</p>", "a b"},
        {"<p><b><i>ab</i><!-- c --></b> cd</p>", "ab cd"},
        {"<p><b>x</b>a <!-- c --><b>b</b></p>", "xa b"},
        // A tab is white space.
        {"<p>a\tb</p>", "a b"},
        {"<p>a\t\t<b>b</b></p>", "a b"},
    };
    for (const ShownCase& c : cases) {
        Load(QString::fromUtf8(c.Html));
        EXPECT_EQ(Shown(), QString::fromUtf8(c.Shown)) << c.Html;
    }
}

TEST_F(WhiteSpacePage, TheBlankAfterAnInlineBlockTakesItsWidth)
{
    Load(QStringLiteral("<div><span style=\"display:inline-block\">ab</span> cd</div>"));
    TTextElement* run = RunWith(QStringLiteral(" cd"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Rects(0).Left, 16);
    EXPECT_EQ(run->Rects(0).Width(), 24);
}

TEST_F(WhiteSpacePage, ATabInPreReachesTheNextStopOfEightBlanks)
{
    Load(QStringLiteral("<pre>a\tb\n12345678\tc</pre>"));
    TTextElement* run = Runs().front();
    EXPECT_EQ(Pieces(*run), QStringList({QStringLiteral("a\tb"), QStringLiteral("12345678\tc")}));
    const int32_t left = run->Rects(0).Left;
    EXPECT_EQ(run->CharPoint(3).X - left, 64);
    // A tab at a stop goes on to the next one.
    EXPECT_EQ(run->CharPoint(14).X - left, 128);
}

using TextTabs = TextFixture;

struct TabCase
{
    const char* Before; // inline text ahead of the run on its line
    const char* Text;
    int32_t Line;       // the run's text line
    int32_t Char;       // a position in the run
    int32_t X;          // where that character starts, from the start of the flow line
};

// 20 px text: 10 px a character, tab stops every 80 px.
TEST_F(TextTabs, PreTabStopsAreCountedFromTheStartOfTheLine)
{
    Style().WhiteSpace = wsPre;
    const TabCase cases[] = {
        {"", "a\tb", 0, 3, 80},
        {"", "a\t\tb", 0, 4, 160},
        {"", "12345678\tx", 0, 10, 160},
        {"abc", "\tx", 0, 2, 80},
        {"abcdefghi", "\tx", 0, 2, 160},
        {"abc", "d\ne\tf", 1, 5, 80},
    };
    for (const TabCase& c : cases) {
        box->Nodes()->Clear();
        if (*c.Before)
            AddText(*AddInline("b"), QString::fromUtf8(c.Before));
        TTextElement* run = AddText(QString::fromUtf8(c.Text));
        Layout(400);
        ASSERT_EQ(run->Text(), QString::fromUtf8(c.Text)) << c.Text;
        EXPECT_EQ(run->CharPoint(c.Char).X - box->GetRealLeft(), c.X) << c.Before << c.Text;
        // The piece ends one character after the last tab stop.
        const TTextLine& line = run->Lines[size_t(c.Line)];
        EXPECT_EQ(run->SelfRects[size_t(c.Line)].Left + line.Width, c.X + 10 * (line.Start + line.Count - c.Char))
            << c.Before << c.Text;
    }
}

TEST_F(TextTabs, CaretLookupsFollowTheTabStop)
{
    Style().WhiteSpace = wsPre;
    TTextElement* run = AddText(QStringLiteral("a\tb"));
    Layout(400);
    const TRect R = run->Rects(0);
    EXPECT_EQ(R.Width(), 90);
    EXPECT_EQ(run->CharAtPoint(R.Left + 50, R.Top + 1), 2); // inside the tab
    EXPECT_EQ(run->CharAtPoint(R.Left + 85, R.Top + 1), 3);
    EXPECT_EQ(run->NearestSpace(R.Left + 70, 0), 3);
}

class TextTabDraw : public TextFixture
{
protected:
    TextTabDraw()
    {
        Style().WhiteSpace = wsPre;
        Style().FontSize.SetMeasureValue(10); // 5 px a character: tab stops every 40 px
    }

    void Paint(TTextElement& Run)
    {
        TFlow& flow = *box->SelfFlow;
        flow.Reset(false);
        Run.Draw(&canvas, &flow, 0);
        canvas.EndPaint();
    }

    int32_t Inked(const TRect& R) const
    {
        int32_t n = 0;
        for (int32_t y = R.Top; y < R.Bottom; ++y)
            for (int32_t x = R.Left; x < R.Right; ++x)
                n += image.pixel(x, y) != 0xFFFFFFFF ? 1 : 0;
        return n;
    }
};

// The surface would place the text after a tab by its own stops; the run draws it where
// layout put it.
TEST_F(TextTabDraw, TextAfterATabIsDrawnAtTheStop)
{
    TTextElement* run = AddText(QStringLiteral("\tW"));
    Layout(400);
    Paint(*run);
    EXPECT_EQ(Inked(Rect(0, 0, 38, 20)), 0);
    EXPECT_GT(Inked(Rect(39, 0, 52, 20)), 0);
    EXPECT_EQ(Inked(Rect(52, 0, 400, 20)), 0);
}

TEST_F(TextTabDraw, TheSelectionAfterATabIsHighlightedAtTheStop)
{
    doc.EnableSelection = true;
    TTextElement* run = AddText(QStringLiteral("a\tbc"));
    Layout(400);
    doc.Selection.StartElement = run;
    doc.Selection.StartPos = 3;
    doc.Selection.EndElement = run;
    doc.Selection.EndPos = 4; // "b", at 40 .. 45
    Paint(*run);
    const uint32_t highlight = ColorToARGB(clHighlight);
    EXPECT_EQ(image.pixel(42, 1), highlight);
    EXPECT_NE(image.pixel(20, 1), highlight);
    EXPECT_NE(image.pixel(48, 1), highlight);
}

} // namespace
