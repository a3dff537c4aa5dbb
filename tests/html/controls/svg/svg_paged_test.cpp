// An svg in paged output is never split: it goes whole to the next page, and one taller
// than a page has a page of its own.
#include "html/engine/support/paging_test_util.h"

#include <gtest/gtest.h>

namespace {

// The rows of the page where the column x is red.
std::pair<int32_t, int32_t> RedRows(const QImage& image, int32_t x)
{
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == 0xFFFF0000u) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

QString RedSvg(int32_t Height)
{
    return QStringLiteral("<svg width=200 height=%1><rect x=0 y=0 width=200 height=%1 fill=red stroke=none/></svg>")
        .arg(Height);
}

// An A4 page is 1,123 px high with 15 px margins.
TEST(SVGPaged, AnSvgThatDoesNotFitGoesWholeToTheNextPage)
{
    TPrintedDocument printed(QStringLiteral("<div style='height:900px'></div>") + RedSvg(300) +
                             QStringLiteral("<p>after</p>"));
    EXPECT_TRUE(printed.Complete);
    ASSERT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(RedRows(printed.PageImage(0), 100).first, -1);
    const auto [top, bottom] = RedRows(printed.PageImage(1), 100);
    EXPECT_LT(top, 40);
    EXPECT_EQ(bottom - top + 1, 300);
    EXPECT_EQ(printed.PagesOf(QStringLiteral("after")), std::vector<int32_t>{1});

    TPrintedDocument fits(QStringLiteral("<div style='height:500px'></div>") + RedSvg(300));
    ASSERT_EQ(fits.PageCount(), 1);
    EXPECT_EQ(RedRows(fits.PageImage(0), 100).second - RedRows(fits.PageImage(0), 100).first + 1, 300);
}

TEST(SVGPaged, AnSvgTallerThanAPageHasAPageOfItsOwn)
{
    // After other content it starts the next page.
    TPrintedDocument after(QStringLiteral("<p>before</p>") + RedSvg(1500));
    ASSERT_GE(after.PageCount(), 2);
    EXPECT_EQ(after.PagesOf(QStringLiteral("before")), std::vector<int32_t>{0});
    EXPECT_EQ(RedRows(after.PageImage(0), 100).first, -1);
    const auto [top, bottom] = RedRows(after.PageImage(1), 100);
    EXPECT_LT(top, 40);
    EXPECT_GE(bottom, 1123 - 16); // clipped by the page

    // At the top of the first page it is drawn there.
    TPrintedDocument first(RedSvg(1500));
    ASSERT_GE(first.PageCount(), 1);
    EXPECT_LT(RedRows(first.PageImage(0), 100).first, 40);
}

} // namespace
