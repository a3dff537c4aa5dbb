// Pies as the engine draws them: each sector's top face in its own colour.
#include "html/controls/svg/svg_page.h"
#include "html/reports/chart_palette.h"
#include "html/reports/report_document.h"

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
