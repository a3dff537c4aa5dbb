// Whole pages: parsed, styled, laid out and painted as the render tool does.
#include "html/engine/support/paint_test_util.h"
#include "html/engine/support/text_test_util.h"

#include "html/engine/dom/engine_registry.h"
#include "tools/text_file.h"

namespace page_paint_test {

namespace {

constexpr uint32_t Page = 0xFFF4F1EA;

// A page parsed and laid out at Width, painted on white.
struct TPage
{
    explicit TPage(const QString& html, int32_t Width = 1024, int32_t Height = 768)
    {
        InitializeEngine();
        doc.Parse(html);
        doc.DrawRect = Rect(0, 0, Width, Height);
        doc.CalcSize(0);
        image = WhiteImage(Width, Height);
        DrawOn(doc, image, Rect(0, 0, Width, Height));
    }

    // The first element with the id.
    TElement* ById(const QString& id)
    {
        for (TElement* e = doc.NextElement(); e; e = e->NextElement())
            if (e->Id() == id)
                return e;
        ADD_FAILURE() << "no element " << id.toStdString();
        return &doc;
    }

    // The border box in document coordinates.
    static TRect Box(const TElement* e)
    {
        TRect R = e->BorderRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }

    THtDocument doc;
    QImage image;
};

// Pixels darker than mid-grey: text.
int32_t CountDark(const QImage& image, const TRect& area)
{
    int32_t n = 0;
    for (int32_t y = std::max(area.Top, 0); y < std::min(area.Bottom, image.height()); ++y)
        for (int32_t x = std::max(area.Left, 0); x < std::min(area.Right, image.width()); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QString SamplePage()
{
    QString html;
    EXPECT_TRUE(ReadTextFile(QStringLiteral(HT_SOURCE_DIR "/tools/samples/sample.html"), html));
    return html;
}

TEST(PagePaint, TheSamplePageShowsItsBoxesWhereTheyBelong)
{
    TPage page(SamplePage());
    const TRect header = TPage::Box(page.ById(QStringLiteral("header")));
    const TRect sidebar = TPage::Box(page.ById(QStringLiteral("sidebar")));
    const TRect main = TPage::Box(page.ById(QStringLiteral("main")));
    const TRect footer = TPage::Box(page.ById(QStringLiteral("footer")));
    EXPECT_EQ(header.Left, 0);
    EXPECT_EQ(header.Right, 1024);
    EXPECT_EQ(sidebar.Left, 24); // floated into the page's padding
    EXPECT_EQ(sidebar.Width(), 200 + 2 * 10 + 2 * 1);
    EXPECT_EQ(sidebar.Top, header.Bottom + 16);
    EXPECT_EQ(main.Left, 24 + 250);
    EXPECT_GE(footer.Top, sidebar.Bottom); // cleared below the float

    const QImage& image = page.image;
    EXPECT_EQ(image.pixel(10, 700), Page);
    EXPECT_EQ(image.pixel(sidebar.Left + 100, sidebar.Bottom - 10), White);
    EXPECT_LT(qGray(image.pixel(sidebar.Right + 2, (sidebar.Top + sidebar.Bottom) / 2)), qGray(Page)); // shadow
    EXPECT_EQ(image.pixel(sidebar.Left, (sidebar.Top + sidebar.Bottom) / 2), 0xFFB8B0A0u);
    EXPECT_GT(BlueOf(image.pixel(500, header.Top + 2)), BlueOf(image.pixel(500, header.Bottom - 6))); // gradient
    EXPECT_EQ(image.pixel(500, header.Bottom - 2), 0xFFF0A830u);
    // The swatches float in a row inside the main column.
    TElement* swatches = nullptr;
    for (TElement* e = page.doc.NextElement(); e && !swatches; e = e->NextElement())
        if (e->HasClass(u"swatches"))
            swatches = e;
    ASSERT_NE(swatches, nullptr);
    const uint32_t colors[] = {0xFFD9534F, 0xFFF0AD4E, 0xFF5CB85C, 0xFF5BC0DE};
    int32_t i = 0;
    for (int32_t c = 0; c < swatches->Count() && i < 4; ++c) {
        const TElement* swatch = swatches->Element(c);
        if (swatch->Tag() != u"div")
            continue;
        const TRect R = TPage::Box(swatch);
        EXPECT_EQ(R.Left, main.Left + 72 * i);
        EXPECT_EQ(image.pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), colors[i]);
        ++i;
    }
    EXPECT_EQ(i, 4);
    // Text is painted in the card and in the contents.
    EXPECT_GT(CountDark(image, Rect(main.Left, main.Top, main.Right, main.Top + 90)), 500);
    EXPECT_GT(CountDark(image, sidebar), 200);
}

// The text runs inside E, in document order.
std::vector<const TTextElement*> RunsIn(const TElement* E)
{
    std::vector<const TTextElement*> runs;
    for (const TElement* e = E->NextElement(); e && e->HasAsParent(E); e = e->NextElement())
        if (auto* run = dynamic_cast<const TTextElement*>(e))
            runs.push_back(run);
    return runs;
}

// A page with a list, a box held by max-width, two floated columns and a block that
// clears them, a border without a colour, and text after a comment, at a width where
// body's max-width holds the page.
TEST(PagePaint, AnOrdinaryPageReadsAsItsAuthorMeantIt)
{
    QString html;
    ASSERT_TRUE(ReadTextFile(QStringLiteral(HT_TEST_DATA_DIR "/ordinary_page.html"), html));
    TPage page(html, 800, 400);
    const QImage& image = page.image;

    const TRect clamped = TPage::Box(page.ById(QStringLiteral("clamped")));
    EXPECT_EQ(clamped.Width(), 200);
    const std::vector<const TTextElement*> sentence = RunsIn(page.ById(QStringLiteral("clamped")));
    ASSERT_EQ(sentence.size(), 1u);
    EXPECT_GE(sentence[0]->Lines.size(), 3u); // wrapped inside the box
    for (int32_t i = 0; i < int32_t(sentence[0]->Lines.size()); ++i)
        EXPECT_LE(sentence[0]->Rects(i).Right, clamped.Right);

    const TRect left = TPage::Box(page.ById(QStringLiteral("left")));
    const TRect right = TPage::Box(page.ById(QStringLiteral("right")));
    const TRect footer = TPage::Box(page.ById(QStringLiteral("footer")));
    EXPECT_EQ(right.Left, 300);
    EXPECT_EQ(footer.Top, left.Bottom);
    EXPECT_EQ(footer.Right, 600); // body's max-width
    const std::vector<const TTextElement*> footerText = RunsIn(page.ById(QStringLiteral("footer")));
    ASSERT_EQ(footerText.size(), 1u);
    EXPECT_EQ(footerText[0]->Lines.size(), 1u);
    EXPECT_EQ(footerText[0]->Rects(0).Left, 0);

    // The border takes the paragraph's text colour; the text after the comment keeps its
    // blank.
    const TRect framed = TPage::Box(page.ById(QStringLiteral("framed")));
    EXPECT_EQ(image.pixel(framed.Left + 1, (framed.Top + framed.Bottom) / 2), 0xFFC00000u);
    const std::vector<const TTextElement*> sentenceEnd = RunsIn(page.ById(QStringLiteral("framed")));
    ASSERT_FALSE(sentenceEnd.empty());
    EXPECT_EQ(Pieces(*sentenceEnd.back()), QStringList{u" for more."_qs});

    // The first item's marker is painted in the gap before its text, in the text's black.
    const TRect item = TPage::Box(page.ById(QStringLiteral("first")));
    EXPECT_GT(CountDark(image, Rect(item.Left, item.Top, item.Left + 10, item.Bottom)), 4);
}

TEST(PagePaint, OverflowHiddenClipsText)
{
    const QString text = QStringLiteral("line one<br>line two<br>line three<br>line four");
    for (const char* overflow : {"hidden", "visible"}) {
        TPage page(QStringLiteral("<body style='margin:0'><div id=box style='overflow:%1; height:20px; width:200px;"
                                  "font-size:16px; line-height:20px'>%2</div></body>")
                       .arg(QString::fromLatin1(overflow), text),
                   300, 120);
        const int32_t below = CountDark(page.image, Rect(0, 22, 300, 120));
        if (QByteArray(overflow) == "hidden")
            EXPECT_EQ(below, 0);
        else
            EXPECT_GT(below, 50);
        EXPECT_GT(CountDark(page.image, Rect(0, 0, 300, 20)), 20) << overflow; // the first line shows
    }
}

TEST(PagePaint, PositionedBoxesStackByZIndex)
{
    TPage page(QStringLiteral(
                   "<body style='margin:0'>"
                   "<div style='position:absolute; left:10px; top:10px; width:50px; height:50px; z-index:3;"
                   "background-color:red'></div>"
                   "<div style='position:absolute; left:30px; top:30px; width:50px; height:50px; z-index:1;"
                   "background-color:blue'></div>"
                   "<div style='position:relative; width:100px; height:100px; background-color:lime'></div></body>"),
               200, 150);
    EXPECT_EQ(page.image.pixel(40, 40), Red);  // z 3 over z 1
    EXPECT_EQ(page.image.pixel(70, 70), Blue); // z 1 over the page
    EXPECT_EQ(page.image.pixel(90, 90), Lime);
}

// A border or box shadow written without a colour is painted in the element's text
// colour as it is finally computed: declared in the same rule, in a later rule, or
// inherited.
TEST(PagePaint, BordersAndShadowsWithoutAColourTakeTheTextColour)
{
    const char* const pages[] = {
        "<div id=b style='width:50px; height:30px; color:#0000ff; border:3px solid'></div>",
        "<style>div { border: 3px solid } #b { color: #0000ff }</style><div id=b style='width:50px; height:30px'></div>",
        "<div style='color:#0000ff'><div id=b style='width:50px; height:30px; border:3px solid'></div></div>",
        "<div id=b style='width:50px; height:30px; border-style:solid; border-width:3px; color:#0000ff'></div>",
    };
    for (const char* html : pages) {
        TPage page(QStringLiteral("<body style='margin:0'>") + QString::fromLatin1(html), 100, 60);
        const TRect B = TPage::Box(page.ById(QStringLiteral("b")));
        EXPECT_EQ(B, Rect(0, 0, 56, 36)) << html;
        EXPECT_TRUE(AllColor(page.image, Blue, Rect(B.Left, B.Top, B.Right, B.Top + 3))) << html;
        EXPECT_TRUE(AllColor(page.image, Blue, Rect(B.Left, B.Top, B.Left + 3, B.Bottom))) << html;
        EXPECT_TRUE(AllColor(page.image, White, Rect(B.Left + 3, B.Top + 3, B.Right - 3, B.Bottom - 3))) << html;
    }

    // Box shadows: without a colour in the text colour, with one after the offsets in that.
    TPage page(QStringLiteral("<body style='margin:0'>"
                              "<div style='color:#0000ff'><div style='width:30px; height:20px; box-shadow: 4px 4px 0'>"
                              "</div></div><div style='height:10px'></div>"
                              "<div style='width:30px; height:20px; box-shadow: 4px 4px #ff0000'></div>"),
               100, 80);
    EXPECT_TRUE(AllColor(page.image, Blue, Rect(30, 4, 34, 24)));
    EXPECT_TRUE(AllColor(page.image, Red, Rect(30, 34, 34, 54)));
    // Blurred, the shadow still has the text colour's hue.
    TPage blurred(QStringLiteral("<body style='margin:0'><div style='width:30px; height:20px; color:#0000ff;"
                                 "box-shadow: 3px 3px 3px'></div>"),
                  100, 60);
    const uint32_t edge = blurred.image.pixel(31, 12);
    EXPECT_LT(RedOf(edge), 200);
    EXPECT_EQ(RedOf(edge), GreenOf(edge));
    EXPECT_EQ(BlueOf(edge), 255);
}

// A shadow colour written right after the offsets is kept for text shadows too.
TEST(PagePaint, TextShadowKeepsAColourWrittenAfterTheOffsets)
{
    TPage page(QStringLiteral("<body style='margin:0'><div style='font-size:24px; text-shadow: 3px 3px #ff0000'>"
                              "shadow</div>"),
               200, 60);
    EXPECT_GT(CountColor(page.image, Red, Rect(0, 0, 200, 40)), 20);
}

// The marker of a list item is painted as the item's text: in the RGB of the text colour
// with the element's opacity, and in black where no colour is set at all.
TEST(PagePaint, AListMarkerHasTheColourOfItsText)
{
    struct Case
    {
        const char* css;
        uint32_t marker; // the disc's middle
    };
    const Case cases[] = {
        {"", Black},
        {"color: rgba(0,0,255,0.5)", Blue},
        {"opacity: 0.5", 0xFF7F7F7F},
    };
    for (const Case& c : cases) {
        TPage page(QStringLiteral("<body style='margin:0'><ul style='margin:0'><li id=i style='%1'>item</li></ul>")
                       .arg(QString::fromLatin1(c.css)),
                   200, 40);
        const TElement* item = page.ById(QStringLiteral("i"));
        const TRect B = TPage::Box(item);
        const int32_t x = item->RealLeft() + item->InnerRect.Left;
        // The 5 x 5 disc stands left of the text, which starts 10 px in.
        int32_t found = 0;
        for (int32_t y = B.Top; y < B.Bottom; ++y) {
            const uint32_t p = page.image.pixel(x + 2, y);
            found += std::abs(RedOf(p) - RedOf(c.marker)) <= 1 && std::abs(GreenOf(p) - GreenOf(c.marker)) <= 1 &&
                     std::abs(BlueOf(p) - BlueOf(c.marker)) <= 1;
        }
        EXPECT_GT(found, 0) << c.css;
    }
}

} // namespace

} // namespace page_paint_test
