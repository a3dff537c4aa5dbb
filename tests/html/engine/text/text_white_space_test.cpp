#include "html/engine/support/text_test_util.h"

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

} // namespace
