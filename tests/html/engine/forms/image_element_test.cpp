// Images: their size, their loading and their painting.
#include "html/engine/support/forms_test_util.h"

#include "html/engine/forms/image_element.h"
#include "html/markup/graphics/image.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A page whose image requests are answered from Images (URL to file bytes) and recorded
// in Requests, laid out and painted on a white picture of W x H.
struct TImagePage
{
    // The handler looks Images up at each request, so a test can add pictures after construction
    // as long as it does so before the first Layout or Paint.
    explicit TImagePage(const QString& html, bool Lazy = false, int32_t W = 500, int32_t H = 300) : W(W), H(H)
    {
        Doc.LazyImageLoading = Lazy;
        // A URL without an entry gives an empty byte array, which is how the tests play a source
        // that has no image. The lambda holds this, so the page must not be moved or copied.
        Doc.OnGetImage = [this](THtDocument*, const QString& Url, TElement*) {
            Requests << Url;
            return Images.value(Url);
        };
        Images[QStringLiteral("red")] = PngBytes(Red, 400, 100);
        Doc.Parse(html);
    }

    // Tests that call only Paint still read box sizes afterwards: drawing lays the page out when
    // that is due.
    QImage Paint()
    {
        QImage image = WhiteImage(W, H);
        DrawOn(Doc, image, Rect(0, 0, W, H));
        return image;
    }
    // Lays out without painting, which lets a test tell requests made by the layout from those
    // made by a paint.
    void Layout()
    {
        Doc.DrawRect = Rect(0, 0, W, H);
        Doc.CalcSize(W);
    }

    // Null when the id is missing or belongs to another kind of element; the tests use the result
    // unchecked.
    TImageElement* Img(const char* Id = "i") const
    {
        return dynamic_cast<TImageElement*>(Doc.GetElementbyId(QString::fromUtf8(Id)));
    }
    // The border box and the content box in picture coordinates.
    TRect Border(const char* Id = "i") const
    {
        const TElement* e = Img(Id);
        TRect R = e->BorderRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }
    TRect Content(const char* Id = "i") const
    {
        const TElement* e = Img(Id);
        TRect R = e->InnerRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return R;
    }

    // Members are built in this order and destroyed in reverse, so the measurer, the pictures and
    // the request list are there before the document and outlive it.
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    QMap<QString, QByteArray> Images;
    QStringList Requests;
    THtDocument Doc;
    int32_t W, H;
};

// Attributes is pasted into the img tag as markup; Width and Height are the content size expected
// from it.
struct TSizeCase
{
    const char* Attributes;
    int32_t Width, Height;
};

class ImageSize : public testing::TestWithParam<TSizeCase>
{
};

// The red image is 400 x 100.
TEST_P(ImageSize, FollowsTheStyleInTheImagesProportions)
{
    TImagePage page(QStringLiteral("<img id=i src=red %1>").arg(QString::fromUtf8(GetParam().Attributes)));
    page.Layout();
    EXPECT_EQ(page.Img()->ContentWidth, GetParam().Width);
    EXPECT_EQ(page.Img()->ContentHeight, GetParam().Height);
}

// The ratio is 4 to 1. A width of 200 gives 200 * 100 / 400 = 50 in height, a height of 25 gives
// 25 * 4 = 100 in width, and a maximum works like a given size once it cuts: max-height 50 leaves
// 50 * 4 = 200 in width.
INSTANTIATE_TEST_SUITE_P(Images, ImageSize,
                         testing::Values(TSizeCase{"", 400, 100}, TSizeCase{"style='width:200px'", 200, 50},
                                         TSizeCase{"width=200", 200, 50}, TSizeCase{"style='height:25px'", 100, 25},
                                         TSizeCase{"style='max-height:50px'", 200, 50},
                                         TSizeCase{"style='max-width:100px'", 100, 25},
                                         // The width follows the held height in the natural ratio.
                                         TSizeCase{"style='width:100px;height:100px;max-height:300px'", 400, 100}));

TEST(Images, TheBoxTakesTheImagesSize)
{
    TImagePage page(QStringLiteral("<img id=i src=red style='max-height:50px;padding:2px;border:3px solid blue'>"));
    page.Layout();
    // Padding 2 and border 3 add 5 px on each side, giving 210 x 60. The maximum height therefore
    // limits the content, not the border box.
    EXPECT_EQ(page.Border().Width(), 200 + 2 * 5);
    EXPECT_EQ(page.Border().Height(), 50 + 2 * 5);
    EXPECT_EQ(page.Content().Width(), 200);
}

TEST(Images, ATableColumnKeepsTheWidthOfItsImage)
{
    // An icon beside a column of text in a table of a given width (a tile's heading): a
    // browser keeps the icon's column 48 px wide, at the first layout and the next.
    TImagePage page(QStringLiteral("<table style='width:180px' cellspacing=0 cellpadding=0><tr>"
                                   "<td id=a><img id=i src=icon><td id=b>aaaa bbbb cccc dddd eeee ffff gggg hhhh</table>"));
    page.Images[QStringLiteral("icon")] = PngBytes(Red, 48, 48);
    // The second pass lays out the same document again, so a column width that depended on the
    // first result would show up.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        page.Layout();
        const TElement* a = page.Doc.GetElementbyId(QStringLiteral("a"));
        const TElement* b = page.Doc.GetElementbyId(QStringLiteral("b"));
        EXPECT_EQ(a->BorderRect.Width(), 48);
        EXPECT_EQ(b->BorderRect.Left, 48);
        // With no spacing or padding the text column gets the rest: 180 - 48 = 132.
        EXPECT_EQ(b->BorderRect.Width(), 132);
    }
}

TEST(Images, ASourceThatGivesNoImageIsAskedForOnceAndKeepsTheBox)
{
    TImagePage page(QStringLiteral("<img id=i src=missing style='width:40px;height:20px'>"));
    page.Paint();
    EXPECT_EQ(page.Requests, QStringList{"missing"});
    // The empty answer clears Url, and this goes with the source not being asked for again.
    EXPECT_TRUE(page.Img()->Url.isEmpty());
    // Forces a new layout, which would be the occasion for a second request.
    page.Doc.NeedRecalc = true;
    page.Paint();
    EXPECT_EQ(page.Requests, QStringList{"missing"});
    EXPECT_EQ(page.Border().Width(), 40);
    EXPECT_EQ(page.Border().Height(), 20);
}

TEST(Images, AnUndecodableImageDrawsNothingAndKeepsItsBox)
{
    TImagePage page(QStringLiteral("<img id=i src=junk style='width:40px;height:20px'>"));
    page.Images[QStringLiteral("junk")] = QByteArray("not a picture");
    const QImage shown = page.Paint();
    // Bytes did arrive here, so Url stays, unlike after an empty answer.
    EXPECT_EQ(page.Img()->Url, u"junk");
    EXPECT_EQ(page.Border().Width(), 40);
    EXPECT_EQ(page.Border().Height(), 20);
    EXPECT_EQ(CountColor(shown, White), shown.width() * shown.height());
}

TEST(Images, TheSourceIsSrcOrTheDecodedXlinkHrefAndANewSourceIsFetched)
{
    // The handler gets the URL with %20 already decoded, so the key in Images is written with a
    // blank.
    TImagePage page(QStringLiteral("<img id=i xlink:href='my%20red'><img id=j src=red>"));
    page.Images[QStringLiteral("my red")] = PngBytes(Red, 4, 2);
    page.Layout();
    EXPECT_EQ(page.Requests, (QStringList{"my red", "red"}));
    EXPECT_EQ(page.Img()->ContentWidth, 4);

    TImageElement* j = page.Img("j");
    // A new source drops the loaded image at once and marks the document for layout; the picture
    // itself is fetched by the next Layout, where the width goes from 400 to 4.
    j->ParseAttribute(QStringLiteral("src"), QStringLiteral("my red"));
    EXPECT_EQ(j->HI, nullptr);
    EXPECT_TRUE(page.Doc.NeedRecalc);
    page.Layout();
    EXPECT_EQ(j->ContentWidth, 4);
}

TEST(Images, LazyLoadingFetchesAtTheFirstPaintThatShowsTheImage)
{
    // The tall div pushes the second image below the 300 px picture, so a request for "far" would
    // mean that hidden images are loaded too.
    TImagePage page(QStringLiteral("<img id=i src=red style='width:40px;height:20px'>"
                                   "<div style='height:1000px'></div><img id=far src=far style='width:40px;height:20px'>"),
                    true);
    page.Layout();
    EXPECT_TRUE(page.Requests.isEmpty());
    const QImage shown = page.Paint();
    EXPECT_EQ(page.Requests, QStringList{"red"});
    // The image arrived during painting, after the layout was done, so another layout is due to
    // take its size into account.
    EXPECT_TRUE(page.Doc.NeedRecalc);
    const TRect box = page.Content();
    // The paint that fetches the image also shows it, without waiting for the next one.
    EXPECT_EQ(PixelAt(shown, box.Left + 20, box.Top + 10), Red);
    page.Paint();
    EXPECT_EQ(page.Requests, QStringList{"red"});
}

TEST(Images, NothingIsDrawnWhileImagesAreNotShown)
{
    TImagePage page(QStringLiteral("<img id=i src=red>"));
    page.Doc.ShowImages = false;
    EXPECT_EQ(CountColor(page.Paint(), Red), 0);
    page.Doc.ShowImages = true;
    // The picture is larger than the image, so every one of its 40000 pixels can be counted.
    EXPECT_EQ(CountColor(page.Paint(), Red), 400 * 100);
}

TEST(Images, TheBorderIsPaintedOverTheImage)
{
    // The image is drawn 400 px wide in a box 100 px wide: it reaches under the right
    // border, and no further than the border's middle.
    TImagePage page(QStringLiteral("<img id=i src=red style='width:100px;height:100px;max-height:300px;"
                                   "border:4px solid blue'>"));
    const QImage shown = page.Paint();
    const TRect box = page.Border();
    const int32_t y = box.Top + 50;
    EXPECT_EQ(PixelAt(shown, box.Left + 50, y), Red);
    EXPECT_EQ(PixelAt(shown, box.Right - 1, y), Blue);
    // The right border covers the columns from Right - 4 to Right - 1. Both ends are blue, so no
    // part of the image shows through it.
    EXPECT_EQ(PixelAt(shown, box.Right - 4, y), Blue);
    // Uncut, the 400 px wide image would still be red here.
    EXPECT_EQ(PixelAt(shown, box.Right + 5, y), White);
}

TEST(Images, RoundedCornersClipTheImage)
{
    TImagePage page(QStringLiteral("<img id=i src=red style='border:2px solid blue;border-radius:20px'>"));
    const QImage shown = page.Paint();
    const TRect content = page.Content();
    // This point lies 3 px in from both outer edges. The corner's centre is 20 px in, so the
    // distance is 17 * 1.41, about 24 px, which is beyond the radius of 20.
    EXPECT_EQ(PixelAt(shown, content.Left + 1, content.Top + 1), White);
    EXPECT_EQ(PixelAt(shown, content.Right - 2, content.Bottom - 2), White);
    // 20 px along the edge the curve has ended, and the image reaches the top again.
    EXPECT_EQ(PixelAt(shown, content.Left + 20, content.Top + 1), Red);
    EXPECT_EQ(PixelAt(shown, content.Left + 200, content.Top + 50), Red);
}

TEST(Images, OpacityFadesTheImage)
{
    TImagePage page(QStringLiteral("<img id=i src=red style='opacity:0.5'>"));
    const QImage shown = page.Paint();
    const TRect content = page.Content();
    const uint32_t c = PixelAt(shown, content.Left + 200, content.Top + 50);
    EXPECT_EQ(RedOf(c), 255);
    // Half red over white keeps red at 255 and leaves 255 / 2, about 128, of green and blue; the
    // tolerance allows for rounding.
    EXPECT_NEAR(GreenOf(c), 128, 2);
    EXPECT_NEAR(BlueOf(c), 128, 2);
}

TEST(Images, AResetOfTheImageCacheLeavesNoImageBehindAndTheyAreAskedForAgain)
{
    TImagePage page(QStringLiteral("<img id=i src=red style='width:40px;height:20px'>"
                                   "<div id=d style='width:40px;height:20px;background:url(red)'></div>"));
    page.Paint();
    ASSERT_EQ(page.Requests, QStringList{"red"}); // the background takes it from the cache
    // Both the element and the background must let go of their picture here, since both took it
    // from the cache.
    page.Doc.ResetImageCache();
    // The same URL now answers in blue, so a picture kept from before would be seen as red.
    page.Images[QStringLiteral("red")] = PngBytes(Blue, 400, 100);
    const QImage shown = page.Paint();
    // One more request serves both users again.
    EXPECT_EQ(page.Requests, (QStringList{"red", "red"}));
    const TRect image = page.Content();
    EXPECT_EQ(shown.pixel(image.Left + 5, image.Top + 5), Blue);
    const TElement* d = page.Doc.GetElementbyId(QStringLiteral("d"));
    const TPoint inBox{d->RealLeft() + d->BorderRect.Left + 5, d->RealTop() + d->BorderRect.Top + 5};
    EXPECT_EQ(shown.pixel(inBox.X, inBox.Y), Blue);
}

} // namespace
