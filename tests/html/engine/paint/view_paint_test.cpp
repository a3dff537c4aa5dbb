// Painting a view of a long document: what lies outside the view is passed by, and what
// reaches into the view from a box placed elsewhere (shadows, positioned and moved
// boxes) is still painted.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include "html/engine/paint/ink_bounds.h"

#include "html/markup/graphics/surface.h"

#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t ViewWidth = 300;
constexpr int32_t ViewHeight = 200;

// Forty blocks of 100 px, alternately lime and white with a line of text each, then Tail.
QString LongPage(const QString& Tail = {}, const QString& Css = {})
{
    QString html = QStringLiteral("<html><head><style>body{margin:0}div.b{height:100px}.g{background:#00ff00}%1"
                                  "</style></head><body>")
                       .arg(Css);
    for (int32_t i = 0; i < 40; ++i)
        html += QStringLiteral("<div class='b%1' id='b%2'><span id='t%2'>text %2</span></div>\n")
                    .arg(i % 2 ? QString() : QStringLiteral(" g"))
                    .arg(i);
    return html + Tail + QStringLiteral("</body></html>");
}

// The view whose top is the document's y Top, painted on a white picture.
QImage PaintView(THtDocument& Doc, int32_t Top)
{
    QImage image = WhiteImage(ViewWidth, ViewHeight);
    Doc.Surface->SetClipRect(0, 0, ViewWidth, ViewHeight);
    DrawOn(Doc, image, Rect(0, -Top, ViewWidth, ViewHeight));
    return image;
}

TEST(ViewPaint, AScrolledViewShowsTheBlocksItCovers)
{
    TLaidOutDocument page(LongPage(), ViewWidth, ViewHeight);
    for (const int32_t top : {0, 1250, 3750}) {
        const QImage image = PaintView(page.Doc, top);
        for (const int32_t y : {5, 95, 150, 195}) {
            const bool lime = ((top + y) / 100) % 2 == 0;
            EXPECT_EQ(image.pixel(250, y), lime ? Lime : White) << "view at " << top << ", row " << y;
        }
    }
}

TEST(ViewPaint, BlocksFarFromTheViewAreNotPainted)
{
    TLaidOutDocument page(LongPage(), ViewWidth, ViewHeight);
    PaintView(page.Doc, 2000);
    const auto painted = [&](const char* id) { return page[id]->Element(0)->Flags[efDrawed]; };
    EXPECT_TRUE(painted("t20"));
    EXPECT_TRUE(painted("t21"));
    EXPECT_FALSE(painted("t0"));
    EXPECT_FALSE(painted("t39"));
}

TEST(ViewPaint, PaintThatReachesIntoTheViewFromElsewhereIsPainted)
{
    // Each case puts something blue into the view at the document's y 2050..2150 (the
    // view shows 2000..2200) from a box that layout placed far above or below it, and a
    // paragraph far below holds the positioned box.
    struct Case
    {
        const char* name;
        const char16_t* tail;
        const char16_t* css;
    } cases[] = {
        {"a shadow of a box above", u"", u"#b2{box-shadow:0 1850px 0 #0000ff}"},
        {"a relative box from below",
         u"<div style='position:relative;top:-1950px;height:100px;background:#0000ff'></div>", u""},
        {"an absolute box inside a box below",
         u"<div><div style='position:absolute;top:2050px;left:0;width:300px;height:100px;"
         u"background:#0000ff'></div></div>",
         u""},
    };
    for (const Case& c : cases) {
        TLaidOutDocument page(LongPage(QString::fromUtf16(c.tail), QString::fromUtf16(c.css)), ViewWidth, ViewHeight);
        const QImage image = PaintView(page.Doc, 2000);
        EXPECT_EQ(image.pixel(150, 100), Blue) << c.name;
    }
}

TEST(ViewPaint, AStyleChangeWithoutLayoutIsPaintedOutsideTheBoxes)
{
    // A shadow added after layout and paint reaches into the view from a box far above
    // it: through the cascade, and set on the style by hand as a transition step does.
    const std::function<void(TLaidOutDocument&)> changes[] = {
        [](TLaidOutDocument& page) {
            page["b2"]->AddCSS(QStringLiteral("box-shadow:0 1850px 0 #0000ff"));
            page.Doc.CalcStyle(page.Doc.Styles.get());
        },
        [](TLaidOutDocument& page) {
            Apply(*page["b2"]->Style(), u"box-shadow:0 1850px 0 #0000ff");
            page.Doc.SetChanged(true);
        },
    };
    for (const auto& change : changes) {
        TLaidOutDocument page(LongPage(), ViewWidth, ViewHeight);
        PaintView(page.Doc, 2000);
        change(page);
        page.Doc.NeedRecalc = false; // no new layout
        const QImage image = PaintView(page.Doc, 2000);
        EXPECT_EQ(image.pixel(150, 100), Blue);
    }
}

// Every element's reach and skip mark, and every index, in tree order.
struct TInkSnapshot
{
    std::vector<std::tuple<int32_t, int32_t, bool>> Reach;
    std::map<const TElement*, std::pair<std::vector<int32_t>, std::vector<int32_t>>> Indexes;
    bool operator==(const TInkSnapshot&) const = default;
};

void Collect(const TElement& E, TInkSnapshot& S)
{
    S.Reach.emplace_back(E.InkTop, E.InkBottom, E.Flags[efInkSkippable]);
    for (const TElement* pseudo : {E.Before(), E.After()})
        if (pseudo)
            Collect(*pseudo, S);
    for (int32_t i = 0; i < E.Count(); ++i)
        Collect(*E.Element(i), S);
}

TInkSnapshot Snapshot(const THtDocument& Doc)
{
    TInkSnapshot s;
    Collect(Doc, s);
    for (const auto& [e, index] : Doc.InkIndex->Children)
        s.Indexes[e] = {index.MaxBottom, index.MinTop};
    return s;
}

// Count copies of Item, joined.
QString Repeat(const QString& Item, int32_t Count)
{
    QString items;
    for (int32_t i = 0; i < Count; ++i)
        items += Item.arg(i);
    return items;
}

// Whether the reach, marks and indexes layout left are those a walk measuring every
// element again finds.
::testing::AssertionResult KeptAsWalked(THtDocument& Doc)
{
    const TInkSnapshot kept = Snapshot(Doc);
    Doc.UpdateInkBounds();
    const TInkSnapshot walked = Snapshot(Doc);
    if (kept == walked)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (size_t i = 0; i < kept.Reach.size() && i < walked.Reach.size(); ++i)
        if (kept.Reach[i] != walked.Reach[i]) {
            const auto& [top, bottom, skip] = kept.Reach[i];
            const auto& [wTop, wBottom, wSkip] = walked.Reach[i];
            return failure << "element " << i << " kept " << top << ".." << bottom << (skip ? " skippable" : "")
                           << ", walked " << wTop << ".." << wBottom << (wSkip ? " skippable" : "");
        }
    return failure << "the indexes differ";
}

TEST(ViewPaint, TheReachLayoutKeepsIsTheReachAWalkMeasures)
{
    // Layout keeps the reach of inline content as each box ends and of blocks as their
    // container places them; a walk measuring every element again after layout must find
    // the same, whatever the content holds, after a first layout and a relayout.
    const QString bodies[] = {
        // Inline content.
        u"<p>plain <b>bold <i>nested</i></b> words</p><pre>one\ntwo\nthree</pre>"_qs,
        u"<p style='text-shadow:0 40px 2px red'>shadowed <span style='padding:30px;border:5px solid'>padded</span></p>"_qs,
        u"<style>p::before{content:'<'}p::after{content:'>'}</style><p>generated</p><p><span>inside</span></p>"_qs,
        u"<p>a <span style='display:none'><b>hidden</b></span> b<!-- note --></p>"_qs,
        u"<p>before <span><div>a block inside a span</div></span> after</p>"_qs,
        u"<p>x <span style='display:inline-block;height:80px'>box <b>in</b> it</span> y</p>"_qs,
        u"<p>x <span style='float:left;height:90px'>floated</span> y</p>"_qs,
        u"<p>x <span style='position:relative;top:300px'>moved</span> y</p>"_qs,
        u"<p>x <span style='position:absolute;top:900px'>placed</span> y</p>"_qs,
        u"<p style='height:10px;overflow:hidden'>clipped<br>lines<br>below</p>"_qs,
        u"<p>a <span style='box-shadow:0 60px 0 red;margin:0 4px;border-top:9px solid'>edged <b style='text-shadow:0 "
        u"-50px 0 red;font-size:40px'>shadowed</b></span> <b>bold</b> <b style='font-size:30px'>big</b> <b>bold</b> "
        u"<span style='position:relative;top:40px'>moved</span> <i><!-- note --></i> <i style='display:none'><b>x</b>"
        u"</i> tail</p>"_qs,
        u"<p>x <b>a <i>b</i></b> <span style='transform:translateY(300px)'>turned</span> <b>c</b> y</p>"_qs,
        u"<p>long run "_qs + Repeat(u"<b>%1</b>"_qs, 32) + u"</p>"_qs,
        u"<p><span>many "_qs + Repeat(u"<i>%1</i>"_qs, 31) + u"</span></p>"_qs,
        // Blocks in blocks: nested boxes and lists, long containers (indexed), and text
        // between blocks.
        u"<div><div><p>deep <b>bold</b></p><div><p>deeper</p></div></div></div><section><h2>title</h2><pre>a\nb</pre>"
        u"</section>"_qs,
        u"<ul><li>one <code>two</code></li><li>three<ul><li>four</li></ul></li></ul><ol><li><p>a</p><ol><li>b</li>"
        u"</ol></li></ol>"_qs,
        u"<div>"_qs + Repeat(u"<p>paragraph %1 of a long box</p>\n"_qs, 40) + u"</div>"_qs,
        u"<ul>"_qs + Repeat(u"<li>item %1<ul><li>inner</li></ul></li>"_qs, 36) + u"</ul>"_qs,
        u"<div>"_qs + Repeat(u"<p>block %1</p>text <b>between</b> "_qs, 20) + u"</div>"_qs,
        u"<div>text <p>para</p> more <b>bold</b><div>block</div>end</div><div></div><div style='height:30px'></div>"_qs,
        // Margins collapsing through parents and siblings, negative margins, clearance.
        u"<div style='margin:20px 0'><p style='margin:30px 0'>a</p><p style='margin:10px 0'>b</p></div>"
        u"<div style='margin-top:50px'><div style='margin-top:40px'><p>c</p></div></div>"_qs,
        u"<p style='margin-bottom:-40px'>a</p><p style='margin-top:-30px'>b</p><div style='margin-top:-300px'>"
        u"<p>pulled up</p></div>"_qs,
        u"<div><div style='float:left;width:40px;height:150px'>f</div><div style='float:right;width:40px;height:90px'>"
        u"g</div><p>beside</p><p style='clear:left'>cleared</p><div style='clear:both'><p>both</p></div></div>"_qs,
        u"<div style='float:left;width:50px'><p>floated box</p></div><p>beside it</p>"_qs,
        // Blocks placed or painted elsewhere than the flow puts them.
        u"<div><p>a</p><div style='position:relative;top:-300px'><p>moved</p></div><p>b</p></div>"_qs,
        u"<div><p>a</p><div style='position:absolute;top:1200px'><p>placed</p></div><p>b</p></div>"_qs,
        u"<div><p>a</p><div style='transform:translateY(400px)'><p>turned</p></div><p>b</p></div>"_qs,
        u"<div style='box-shadow:0 500px 0 red'><div><p style='box-shadow:0 -700px 0 blue'>shadowed</p></div></div>"_qs,
        // Blocks inside inline boxes, clipped boxes, hidden ones.
        u"<div><span>in <div>a block in a span</div> line</span><p>after</p></div>"_qs,
        u"<div style='height:20px;overflow:hidden'><p>clipped<br>lines<br>below</p></div>"_qs,
        u"<div style='overflow:hidden;height:30px'><div><p>a</p><p>b</p></div></div><div style='overflow:scroll;"
        u"height:40px'><p>c</p><p>d</p></div>"_qs,
        u"<div style='box-shadow:0 500px 0 red'><div style='overflow:hidden;height:5px'><p>a<br>b</p></div></div>"_qs,
        u"<div><p style='display:none'>hidden</p><div style='display:none'><p>x</p></div><p>shown</p></div>"_qs,
        // Boxes of other kinds among blocks.
        u"<div><p>a</p><table><tr><td><div><p>in a cell</p></div></td></tr></table><p>b</p></div>"_qs,
        // Tables mark what they hold as they stack their rows: row groups, text between
        // rows, cells spanning rows (laid out again at the end), nested tables, hidden
        // rows and cells, generated content.
        u"<table>\n<thead><tr><th>h</th><th>i</th></tr></thead>\n<tbody>\n<tr><td rowspan=2><div><p>spans</p><b style='display:none'>x</b>"
        u"<p>rows</p></div></td><td>a</td></tr>\n<tr><td><b>b</b> c</td></tr>\n</tbody>text<tr><td>d</td></tr>"
        u"</table>"_qs,
        u"<style>td::before{content:'*'}</style><table><tr><td><table><tr><td><div><p>inner</p></div></td></tr>"
        u"</table></td><td style='display:none'><p>x</p></td></tr><tr style='display:none'><td><p>y</p></td></tr>"
        u"</table>"_qs,
        u"<table style='width:200px'>"_qs + Repeat(u"<tr><td>cell %1 with a few words to wrap</td><td>%1</td></tr>"_qs, 40) +
            u"</table>"_qs,
        u"<div><p>a</p><div style='display:inline-block'><p>in a block</p></div><p>b</p></div>"_qs,
        u"<style>.g::before{content:'before';display:block;height:40px}.g::after{content:'after';display:block}"
        u"</style><div class='g'><p>a</p></div><div><div class='g'></div></div>"_qs,
        u"<div style='direction:rtl'><p>right to left</p><div><p>nested</p></div></div>"_qs,
    };
    for (const QString& body : bodies) {
        const QString html = LongPage(body);
        for (const auto& [first, second] : {std::pair{ViewWidth, 120}, std::pair{120, ViewWidth}}) {
            TLaidOutDocument page(html, first, ViewHeight);
            EXPECT_TRUE(KeptAsWalked(page.Doc)) << body.toStdString() << " at " << first;
            // The third layout takes the lines the second kept where they still fit, with
            // the reach they had.
            for (const int32_t width : {second, first}) {
                page.Doc.CalcSize(width);
                EXPECT_TRUE(KeptAsWalked(page.Doc)) << body.toStdString() << " laid out again at " << width;
            }
        }
    }
}

TEST(ViewPaint, ABoxThatStopsBeingABlockKeepsNoReachOfItsOldLayout)
{
    // Its container measured the box's reach as a block; laid out inline, the box keeps
    // nothing of that, and the walk measures it inline (its container keeps nothing: it
    // holds a box placed elsewhere).
    TLaidOutDocument page(LongPage(QStringLiteral("<div><span id='s' style='display:block'>one<br>two<br>three"
                                                  "</span><div style='position:absolute;top:0'>x</div></div>")),
                          ViewWidth, ViewHeight);
    page["s"]->AddCSS(QStringLiteral("display:inline"));
    page.Doc.CalcStyle(page.Doc.Styles.get());
    page.Doc.CalcSize(ViewWidth);
    EXPECT_TRUE(KeptAsWalked(page.Doc));
}

TEST(ViewPaint, BlocksMovedIntoATableLoseTheirSkipMarks)
{
    // Layouts under unchanged tree and styles walk no element inside a table again (its
    // cells paint whatever they hold); a block moved into a cell since must still have
    // the marks of its old place cleared, or painting would trust a reach measured there.
    QString moved = QStringLiteral("<div id='moved'>");
    for (int32_t i = 0; i < 40; ++i)
        moved += QStringLiteral("<p>a paragraph that wraps into more lines in a narrow cell</p>");
    moved += QStringLiteral("</div>");
    TLaidOutDocument page(LongPage(QStringLiteral("<table><tr><td style='width:60px'><span id='ref'></span>"
                                                  "</td></tr></table>") +
                                   moved),
                          ViewWidth, ViewHeight);
    page.Doc.CalcSize(ViewWidth); // a layout stamp: the walks that follow may pass tables by
    const TElement* firstParagraph = page["moved"]->Element(0);
    ASSERT_TRUE(firstParagraph->Flags[efInkSkippable]);

    page["ref"]->Parent()->InsertAfter(page["ref"], page["moved"]);
    for (const int32_t width : {ViewWidth, ViewWidth, 250, ViewWidth})
        page.Doc.CalcSize(width);
    for (int32_t i = 0; i < page["moved"]->Count(); ++i)
        EXPECT_FALSE(page["moved"]->Element(i)->Flags[efInkSkippable]) << "paragraph " << i;
}

} // namespace

// One document drawn straight on its host's canvas (no back buffer) into cell after cell
// lower down that canvas, parsed again for each, as a list draws its cells: each cell
// shows its content from its top line on.
TEST(ViewPaint, ADocumentDrawnUnbufferedIntoCellsDownTheCanvasShowsEachWhole)
{
    THtDocument doc;
    doc.DoubleBuffered = false;
    QImage image = WhiteImage(100, 300);
    const char* const cells[] = {"<b>Name</b><br><div style='height:10px;background:#00ff00'></div>", "plain words",
                                 "<b>Name</b><br><div style='height:10px;background:#00ff00'></div>"};
    for (int32_t row = 0; row < 3; ++row) {
        doc.Parse(QString::fromLatin1(cells[row]));
        const TRect cell = Rect(0, 20 + 70 * row, 100, 90 + 70 * row);
        doc.Surface->SetClipRect(float(cell.Left), float(cell.Top), float(cell.Right), float(cell.Bottom));
        DrawOn(doc, image, cell);
        int32_t dark = 0;
        for (int32_t y = cell.Top; y < cell.Top + 18; ++y)
            for (int32_t x = 0; x < 100; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 10) << "cell " << row;
    }
}
