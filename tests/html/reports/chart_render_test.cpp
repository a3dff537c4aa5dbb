// Charts as the engine draws them: pie sectors, bar faces and map regions in their colours.
#include "html/controls/svg/svg_page.h"
#include "html/reports/charts/chart_palette.h"
#include "html/reports/document/report_document.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// The chart of a report drawn by a document in a view of 600 x 300.
QImage Drawn(const QString& Report)
{
    THtReportDocument report;
    report.Parse(Report);
    QString html = report.Render();
    html = html.mid(6, html.size() - 13); // without "<body>" and "</body>"
    TSVGPage page(html, 600, 300);
    page.Layout();
    return page.Paint();
}

QString ColorAt(const QImage& Image, int x, int y)
{
    return QColor(Image.pixel(x, y)).name(QColor::HexRgb).toUpper();
}

} // namespace

TEST(ChartDrawing, SectorTopsShowTheirItemColours)
{
    // The drawing keeps (0, 0, 390, 300): centre (195, 150), radii 86 and 43. Rows 1, 1, 2
    // fill the lower right quarter, the lower left quarter and the upper half.
    const QImage image = Drawn(u"<chart width=600 height=300><series><p type=pie x=n y=v/></series>"
                               "<rowdata><r n=a v=1/><r n=b v=1/><r n=c v=2/></rowdata></chart>"_qs);
    const auto& palette = ChartPalette();
    EXPECT_EQ(ColorAt(image, 195 + 30, 150 + 14), palette[0]);
    EXPECT_EQ(ColorAt(image, 195 - 30, 150 + 14), palette[1]);
    EXPECT_EQ(ColorAt(image, 195, 150 - 20), palette[2]);
    EXPECT_NE(palette[0], palette[1]);
    // The legend's first dot.
    EXPECT_EQ(ColorAt(image, 420, 26), palette[0]);

    const QImage single = Drawn(u"<chart width=600 height=300><series><p type=pie x=n y=v/></series>"
                                "<rowdata><r n=a v=5/></rowdata></chart>"_qs);
    EXPECT_EQ(ColorAt(single, 195, 150), u"#F05050"_qs);
}

TEST(ChartDrawing, BarFacesShowTheirColours)
{
    // Fronts of 63 x 67, 133 and 200 from (80, 183, 287) up from 219; tops 5 high above.
    const QImage image = Drawn(u"<chart width=400 height=300><series><s type=vbar x=n y=v/></series>"
                               "<rowdata><r n=a v=10/><r n=b v=20/><r n=c v=30/></rowdata></chart>"_qs);
    const auto& palette = ChartPalette();
    const struct
    {
        int Left, Height;
    } bars[] = {{80, 67}, {183, 133}, {287, 200}};
    for (int j = 0; j < 3; ++j) {
        const int x = bars[j].Left + 31;
        const int top = 219 - bars[j].Height;
        EXPECT_EQ(ColorAt(image, x, 219 - bars[j].Height / 2), palette[j]) << j;
        const QColor front(palette[j]), face(image.pixel(x, top - 3));
        EXPECT_GT(face.lightness(), front.lightness()) << j;
        EXPECT_LT(QColor(image.pixel(bars[j].Left + 63 + 3, top + 20)).lightness(), front.lightness()) << j;
    }
}

TEST(ChartDrawing, MapRegionsTakeTheirRulesColours)
{
    const QImage image = Drawn(u"<chart width=600 height=300><series><s type=map x=id y=v><map width=600>"
                               "<rect id=A x=10 y=10 width=100 height=100/><g><rect id=B x=120 y=10 width=100 "
                               "height=100/></g></map></s></series><rowdata><r id=A v=1/><r id=B v=30/></rowdata>"
                               "</chart>"_qs);
    EXPECT_EQ(ColorAt(image, 60, 60), ChartPalette()[0]);
    EXPECT_EQ(ColorAt(image, 170, 60), ChartPalette()[9]);
    // The legend's first dot, 200 from the right.
    EXPECT_EQ(ColorAt(image, 410, 26), ChartPalette()[0]);
}
