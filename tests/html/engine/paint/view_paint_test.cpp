// Painting a view of a long document: what lies outside the view is passed by, and what
// reaches into the view from a box placed elsewhere (shadows, positioned and moved
// boxes) is still painted.
#include "html/engine/support/layout_test_util.h"
#include "html/engine/support/paint_test_util.h"

#include "html/markup/graphics/surface.h"

#include <functional>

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
