// The HTML balloon hint: its document, its size and its balloon.
#include "html/controls/common/balloon_hint.h"

#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "html/controls/support/screen_test_util.h"
#include "platform/graphics/text_measurer.h"
#include "platform/images/image_list.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A hint whose text is measured by the fixed-metric measurer, with a 16 x 16 red image.
struct TTestHint
{
    TTestHint()
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        Images.Add(image);
        // Without the built-in sheet's margin the document is just its content.
        Hint.Styles().SetText(QStringLiteral("div.hint {margin: 0}"));
    }

    // Shows the hint at Point and grabs its window.
    QImage Show(TPoint Point = {300, 100})
    {
        Hint.ShowHint(Point);
        return Hint.HintWindow()->grab().toImage();
    }
    QSize Size() { return Hint.HintWindow()->size(); }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight Screen{600};
    TCustomImageList Images;
    THtBalloonHint Hint;
};

// The document measures 100 x 20.
const QString Block = QStringLiteral("<div style=\"width:100px;height:20px\"></div>");

uint32_t Rgb(const QImage& Image, int X, int Y)
{
    return Image.pixel(X, Y) & 0xFFFFFF;
}

int Alpha(const QImage& Image, int X, int Y)
{
    return qAlpha(Image.pixel(X, Y));
}

int CountRgb(const QImage& Image, const QRect& Area, uint32_t Color)
{
    int count = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            count += Rgb(Image, x, y) == Color;
    return count;
}

} // namespace

TEST(HtBalloonHint, MeasuresTheDocumentWithTheImageColumnAndTheStem)
{
    struct TCase
    {
        int32_t ImageIndex;
        TBalloonHintStyle Style;
        QSize Expected;
    } cases[] = {
        {0, bhsStandard, {16 + 4 + 100 + 5 + 4, 26}},
        {0, bhsBalloon, {129, 36}},
        {-1, bhsStandard, {100 + 5 + 4, 26}},
        // An index beyond the list keeps its column.
        {5, bhsStandard, {129, 26}},
    };
    for (const TCase& c : cases) {
        TTestHint t;
        t.Hint.SetDescription(Block);
        t.Hint.Images = &t.Images;
        t.Hint.ImageIndex = c.ImageIndex;
        t.Hint.Style = c.Style;
        const QImage image = t.Show();
        EXPECT_EQ(t.Size(), c.Expected) << c.ImageIndex << " " << int(c.Style);
        // The image shows only when the list has it.
        EXPECT_EQ(CountRgb(image, image.rect(), 0xFF0000) > 0, c.ImageIndex == 0) << c.ImageIndex;
    }
}

TEST(HtBalloonHint, TheDocumentIsBuiltFromTheDescriptionAndStylesOnlyWhenTheDescriptionChanges)
{
    TTestHint t;
    t.Hint.Styles().Clear();
    t.Hint.SetDescription(Block);
    t.Hint.PrepareDoc();
    THtDocument* first = t.Hint.Doc();
    ASSERT_NE(first, nullptr);
    first->CalcSize(0);
    // The built-in sheet's selector, colon and all, gives the wrapper a margin of 10.
    EXPECT_EQ(first->CalcWidth, 120);
    EXPECT_EQ(first->CalcHeight, 40);

    // New lines wait for a new description.
    t.Hint.Styles().SetText(u"div.hint {margin: 0}"_qs);
    t.Hint.PrepareDoc();
    EXPECT_EQ(t.Hint.Doc(), first);
    t.Hint.SetDescription(Block + u" "_qs);
    t.Hint.PrepareDoc();
    // A new document, with the new lines.
    t.Hint.Doc()->CalcSize(0);
    EXPECT_EQ(t.Hint.Doc()->CalcWidth, 100);
}

TEST(HtBalloonHint, ATitleHeadsTheDescriptionInBold)
{
    TTestHint t;
    t.Hint.SetDescription(Block);
    t.Hint.PrepareDoc();
    THtDocument* plain = t.Hint.Doc();
    plain->CalcSize(0);
    const int32_t plainHeight = plain->CalcHeight;
    EXPECT_FALSE(plain->GetInnerHTML().contains(u"<b>"_qs, Qt::CaseInsensitive));

    t.Hint.SetTitle(u"Title"_qs);
    t.Hint.PrepareDoc();
    THtDocument* titled = t.Hint.Doc();
    EXPECT_TRUE(titled->GetInnerHTML().contains(u"<b>Title</b>"_qs, Qt::CaseInsensitive));
    titled->CalcSize(0);
    EXPECT_GT(titled->CalcHeight, plainHeight);
}

TEST(HtBalloonHint, PaintsTheBalloonWithItsStemTowardsThePoint)
{
    for (const bool above : {false, true}) {
        TTestHint t;
        t.Hint.SetDescription(u"<span style=\"font-size:16px\">Hi there</span>"_qs);
        // Near the screen's bottom the hint pops above its point.
        const QImage image = t.Show({300, above ? 590 : 100});
        ASSERT_EQ(t.Hint.HintWindow()->PopAbove, above);
        const int w = image.width();
        const int h = image.height();
        const int bodyTop = above ? 0 : 10;
        const int bodyBottom = above ? h - 10 : h; // exclusive
        const int stemX = (w - 10) / 2 + 1;
        SCOPED_TRACE(above ? "above" : "below");

        // The border runs round the rounded body.
        EXPECT_EQ(Rgb(image, 20, bodyTop), 0x767676u);
        EXPECT_EQ(Rgb(image, 20, bodyBottom - 1), 0x767676u);
        EXPECT_EQ(Rgb(image, 0, (bodyTop + bodyBottom) / 2), 0x767676u);
        EXPECT_EQ(Rgb(image, w - 1, (bodyTop + bodyBottom) / 2), 0x767676u);
        EXPECT_EQ(Alpha(image, 0, bodyTop), 0) << "the corner is rounded off";
        // The gradient beside the document, lighter at the top.
        const QColor top = image.pixelColor(w - 2, bodyTop + 2);
        const QColor bottom = image.pixelColor(w - 2, bodyBottom - 3);
        EXPECT_GT(top.lightness(), bottom.lightness());
        EXPECT_GT(bottom.blue(), bottom.red()) << "the bottom colour is bluish";
        // The document's text, dark on the light body.
        int dark = 0;
        for (int y = bodyTop + 2; y < bodyBottom - 2; ++y)
            for (int x = 2; x < w - 4; ++x)
                dark += image.pixelColor(x, y).lightness() < 128 && Alpha(image, x, y) == 255;
        EXPECT_GT(dark, 20);
        // The stem fills its strip at the centre; the rest of the strip is transparent.
        const int stemY = above ? h - 5 : 5;
        EXPECT_EQ(Alpha(image, stemX, stemY), 255);
        EXPECT_EQ(Alpha(image, 2, stemY), 0);
        EXPECT_EQ(Alpha(image, w - 3, stemY), 0);
    }
}

TEST(HtBalloonHint, TheRootColoursCrossIntoPlatformValuesAndBack)
{
    TTestHint t;
    t.Hint.Style = bhsStandard;
    t.Hint.SetDescription(Block);
    t.Hint.PrepareDoc();
    t.Hint.Doc()->Style()->GetBackground()->Color = 0xFFFF0000;
    const QImage image = t.Show();
    // Beside the document the gradient takes the root's red, not its channels swapped.
    EXPECT_EQ(Rgb(image, image.width() - 2, image.height() / 2), 0xFF0000u);
    // The hint's text colour reaches the root as an engine colour.
    EXPECT_EQ(t.Hint.Doc()->Style()->TextColor(), 0xFF575757u);
}

TEST(HtBalloonHint, AnEmptyDescriptionStillMeasuresAndPaints)
{
    TTestHint t;
    t.Hint.Style = bhsStandard;
    const QImage image = t.Show();
    EXPECT_GE(t.Size().width(), 9);
    EXPECT_GE(t.Size().height(), 6);
    EXPECT_EQ(Rgb(image, image.width() / 2, 0), 0x767676u);
    EXPECT_TRUE(t.Hint.ShowingHint());
    t.Hint.HideHint();
    EXPECT_FALSE(t.Hint.ShowingHint());
    EXPECT_FALSE(t.Hint.HintWindow()->isVisible());
}

TEST(HtBalloonHint, ShownForAControlItPointsBelowTheControlsCentre)
{
    TTestHint t;
    t.Hint.SetDescription(u"x"_qs);
    QWidget control;
    control.resize(120, 30);
    control.show();
    t.Hint.ShowHint(&control);
    const QPoint below = control.mapToGlobal(QPoint(60, 30));
    EXPECT_EQ(t.Hint.HintPoint(), (TPoint{below.x(), below.y()}));
    const QRect window = t.Hint.HintWindow()->geometry();
    EXPECT_EQ(window.top(), below.y());
    EXPECT_EQ(window.left(), below.x() - window.width() / 2);
    EXPECT_FALSE(t.Hint.HintWindow()->hasFocus());
}
