// Images in SVG: their address, loading, size and painting.
#include "html/controls/svg/svg_page.h"

#include "html/controls/svg/svg_image_element.h"

#include <gtest/gtest.h>

namespace svg_image_test {

namespace {

// Wraps the markup in an svg of fixed size whose id s lets a test reach it and change its ratios.
QString InSvg(const QString& image)
{
    return QStringLiteral("<svg id=s style='width:200px;height:100px'>") + image + QStringLiteral("</svg>");
}

TEST(SVGImage, TheAddressIsSrcAsWrittenOrTheDecodedXlinkHref)
{
    // Only "my red" has bytes, so the first image loads through its decoded address, while the
    // second asks for the literal "my%20red" and gets nothing.
    TSVGPage page(InSvg(QStringLiteral("<image id=a xlink:href='my%20red'/><image id=b src='my%20red'/>")));
    page.Images[QStringLiteral("my red")] = PngBytes(Red, 4, 2);
    page.Layout();
    EXPECT_EQ(page.Requests, (QStringList{"my red", "my%20red"}));
    EXPECT_TRUE(page.Get<TSVGImageElement>("a")->HI);
    EXPECT_EQ(page.Get("a")->ContentWidth, 4);
}

TEST(SVGImage, OnlyANewAddressDropsTheImageAndAsksForALayout)
{
    TSVGPage page(InSvg(QStringLiteral("<image id=i src=red/>")));
    page.Images[QStringLiteral("red")] = PngBytes(Red, 4, 2);
    page.Images[QStringLiteral("blue")] = PngBytes(Blue, 6, 3);
    page.Layout();
    auto* image = page.Get<TSVGImageElement>("i");
    THtImage* first = image->HI;
    ASSERT_TRUE(first);

    // Cleared by hand, so that a true value further down can only come from ParseAttribute.
    page.Doc.NeedRecalc = false;
    image->ParseAttribute(QStringLiteral("src"), QStringLiteral("red"));
    EXPECT_EQ(image->HI, first);
    EXPECT_FALSE(page.Doc.NeedRecalc);

    // The old image goes at once, but the new one is fetched only by the next layout. The request
    // list then shows one fetch for each address.
    image->ParseAttribute(QStringLiteral("src"), QStringLiteral("blue"));
    EXPECT_EQ(image->HI, nullptr);
    EXPECT_TRUE(page.Doc.NeedRecalc);
    page.Layout();
    EXPECT_EQ(image->ContentWidth, 6);
    EXPECT_EQ(page.Requests, (QStringList{"red", "blue"}));
}

TEST(SVGImage, AFailedFetchIsNotRetriedAndTheStyleGivesTheSize)
{
    // Images is empty, so the request is answered with no bytes, which counts as a failed fetch.
    TSVGPage page(InSvg(QStringLiteral("<image id=i src=missing style='width:40px;height:20px'/>")));
    const QImage shown = page.Paint();
    auto* image = page.Get<TSVGImageElement>("i");
    // The address is emptied after the failure; the second layout forced below therefore requests
    // nothing more.
    EXPECT_TRUE(image->Url.isEmpty());
    page.Doc.NeedRecalc = true;
    page.Paint();
    EXPECT_EQ(page.Requests, QStringList{"missing"});
    EXPECT_EQ(image->ContentWidth, 40);
    EXPECT_EQ(image->ContentHeight, 20);
    // Every pixel is still transparent: no placeholder is drawn for the missing picture.
    EXPECT_EQ(CountColor(shown, 0), shown.width() * shown.height());
}

// A style for the image and the content size in pixels it should lead to.
struct TSizeCase
{
    const char* Style;
    int32_t Width, Height;
};

// The picture is 40 x 20.
TEST(SVGImage, OneGivenSideKeepsTheImagesProportions)
{
    // With one side given, the other follows the ratio of 2 to 1: a width of 20 gives a height of
    // 10, a height of 40 a width of 80. With both given the picture is stretched to them.
    const TSizeCase cases[] = {
        {"", 40, 20},
        {"width:20px", 20, 10},
        {"height:40px", 80, 40},
        {"width:10px;height:30px", 10, 30},
    };
    for (const TSizeCase& c : cases) {
        TSVGPage page(InSvg(QStringLiteral("<image id=i src=pic style='%1'/>").arg(QString::fromUtf8(c.Style))));
        page.Images[QStringLiteral("pic")] = PngBytes(Red, 40, 20);
        page.Layout();
        const TElement* image = page.Get("i");
        EXPECT_EQ(image->ContentWidth, c.Width) << c.Style;
        EXPECT_EQ(image->ContentHeight, c.Height) << c.Style;
        EXPECT_EQ(image->BorderRect.Width(), c.Width) << c.Style;
    }
}

TEST(SVGImage, IsDrawnScaledByTheSvgAndWithItsOpacity)
{
    TSVGPage page(InSvg(QStringLiteral("<image id=i src=pic/><image id=j src=pic opacity=0.5/>")));
    page.Images[QStringLiteral("pic")] = PngBytes(Red, 40, 20);
    page.Layout();
    QImage shown = page.Paint();
    const TElement* i = page.Get("i");
    const TElement* j = page.Get("j");
    // The rectangles compared below start at row 0, so they hold only if the image does too.
    ASSERT_EQ(i->RealTop(), 0);
    const TRect first = Rect(i->InnerRect.Left, 0, i->InnerRect.Left + 40, 20);
    EXPECT_TRUE(AllColor(shown, Red, first));
    // Half opacity is 127.5 of 255, hence 128 give or take 1. Red stays 255 because Paint returns
    // unpremultiplied colours.
    const uint32_t faded = shown.pixel(j->InnerRect.Left + 5, j->InnerRect.Top + 5);
    EXPECT_NEAR(int(AlphaOf(faded)), 128, 1);
    EXPECT_EQ(RedOf(faded), 255);

    auto* svg = page.Get<TSVGElement>("s");
    svg->VXRatio = 2;
    svg->VYRatio = 2;
    shown = page.Paint();
    // The svg's content starts at x = 0, so the left edge simply doubles, and 40 x 20 covers 80 x
    // 40.
    EXPECT_TRUE(AllColor(shown, Red, Rect(i->InnerRect.Left * 2, 0, i->InnerRect.Left * 2 + 80, 40)));
}

} // namespace

} // namespace svg_image_test
