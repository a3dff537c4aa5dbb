#include "html/engine/support/color_test_util.h"
#include "html/engine/support/document_test_util.h"

#include "html/markup/css/colors.h"
#include "platform/images/image_decoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace document_paint_test {

namespace {

TEST(DocumentPaint, FillsTheHostRectangleWithTheRootBackground)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>body { background-color: #00ff00 }</style><p>x</p>"));
    QImage image = WhiteImage(100, 80);
    DrawOn(doc, image, Rect(10, 20, 60, 70));
    EXPECT_EQ(PixelAt(image, 10, 20), Lime);
    EXPECT_EQ(PixelAt(image, 59, 69), Lime);
    EXPECT_EQ(PixelAt(image, 9, 20), White);
    EXPECT_EQ(PixelAt(image, 60, 20), White);
    EXPECT_EQ(PixelAt(image, 10, 70), White);
    EXPECT_EQ(doc.CachedDrawRect, Rect(10, 20, 60, 70));
    EXPECT_FALSE(doc.NeedRecalc); // laid out on the way
    EXPECT_FALSE(doc.NeedRepaint);
    EXPECT_LT(doc.Surface->ClipRect.width, 0); // no clip left behind
    EXPECT_EQ(doc.Surface->Canvas(), nullptr);

    // A host's colour as the background; a transparent host shows what lies beneath:
    // it takes the root's background colour away, which the root would paint over it.
    doc.Style()->GetBackground()->Color = Red;
    DrawOn(doc, image, Rect(10, 20, 60, 70));
    EXPECT_EQ(PixelAt(image, 30, 30), Red);
    doc.Opacity = 0.5f;
    doc.Style()->GetBackground()->Color = clNone;
    QImage beneath = WhiteImage(100, 80);
    DrawOn(doc, beneath, Rect(10, 20, 60, 70));
    EXPECT_EQ(PixelAt(beneath, 30, 30), White);
}

// Three overlapping boxes at z-index -1, 0 and 5 (filed in mixed order); each later pass
// paints over the earlier ones.
TEST(DocumentPaint, PaintsOnePassPerZIndexFromTheLowestUp)
{
    TTestDocument doc;
    doc.Parse(QStringLiteral("<box z=5 color=#0000ff x=20 y=0 w=20 h=10></box>"
                             "<box z=-1 color=#ff0000 x=0 y=0 w=30 h=10></box>"
                             "<box z=0 color=#ffff00 x=10 y=0 w=20 h=10></box>"));
    doc.FileZIndexes();
    QImage image = WhiteImage(60, 20);
    DrawOn(doc, image, Rect(5, 5, 55, 15));
    EXPECT_EQ(doc.Passes, (std::vector<int32_t>{-1, 0, 5}));
    EXPECT_EQ(PixelAt(image, 5 + 5, 10), Red);     // only the lowest box
    EXPECT_EQ(PixelAt(image, 5 + 15, 10), Yellow); // z 0 over z -1
    EXPECT_EQ(PixelAt(image, 5 + 25, 10), Blue);   // z 5 over both
    EXPECT_EQ(PixelAt(image, 5 + 35, 10), Blue);
    EXPECT_EQ(PixelAt(image, 5 + 45, 10), White);  // nothing: the page shows through
}

TEST(DocumentPaint, APaintInsideAPaintOnlyMarksThePictureOutOfDate)
{
    TTestDocument doc;
    doc.Parse(QStringLiteral("<box z=0 color=#ff0000 x=0 y=0 w=5 h=5></box>"));
    int32_t paints = 0;
    doc.BeforePaint = [&](TElement*) { ++paints; };
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    bool styled = true;
    static_cast<TPaintedBox*>(doc.Element(0))->OnDraw = [&] {
        doc.Draw(&canvas, Rect(0, 0, 20, 20));
        doc.Repaint();
        styled = doc.CalcStyle(doc.Styles.get());
        EXPECT_TRUE(doc.Painting);
    };
    doc.Draw(&canvas, Rect(0, 0, 20, 20));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(doc.Passes.size(), 1u);
    EXPECT_TRUE(doc.NeedRepaint);
    EXPECT_FALSE(styled);
    EXPECT_FALSE(doc.Painting);

    // Repaint paints on the last canvas, or leaves it to the host.
    static_cast<TPaintedBox*>(doc.Element(0))->OnDraw = nullptr;
    doc.Repaint();
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(doc.NeedRepaint);
    int32_t asked = 0;
    doc.OnRepaint = [&](TElement* Sender) {
        EXPECT_EQ(Sender, &doc);
        ++asked;
    };
    doc.NeedRepaint = true;
    doc.Repaint();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(paints, 2);
    EXPECT_FALSE(doc.NeedRepaint);
}

TEST(DocumentPaint, AnExceptionInAPaintLeavesTheDocumentReadyForTheNext)
{
    TTestDocument doc;
    doc.Parse(QStringLiteral("<box z=0 color=#ff0000 x=0 y=0 w=5 h=5></box>"));
    auto* box = static_cast<TPaintedBox*>(doc.Element(0));
    box->OnDraw = [] { throw Exception(QStringLiteral("broken")); };
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    EXPECT_THROW(doc.Draw(&canvas, Rect(0, 0, 20, 20)), Exception);
    EXPECT_FALSE(doc.Painting);
    EXPECT_LT(doc.Surface->ClipRect.width, 0);
    box->OnDraw = nullptr;
    doc.Draw(&canvas, Rect(0, 0, 20, 20));
    canvas.EndPaint();
    EXPECT_EQ(PixelAt(image, 2, 2), Red);
}

struct TPlacedControl : THtDocumentControl
{
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override {}
    bool GetBoundsRect(TRect& R) const override
    {
        R = Bounds;
        return true;
    }
    TRect Bounds;
};

// The parent shows a blue band 20 px wide at its left edge on red.
TEST(DocumentPaint, PaintsTheParentDocumentBeneathAtTheControlsPlace)
{
    TTestDocument parent;
    parent.Parse(QStringLiteral("<box z=0 color=#ff0000 x=0 y=0 w=100 h=40></box>"
                                "<box z=0 color=#0000ff x=0 y=0 w=20 h=40></box>"));
    parent.DrawRect = Rect(1, 2, 3, 4);

    THtDocument doc;
    doc.ParentDocument = &parent;
    doc.Opacity = 0.5f;

    // Without a control the parent lies at the host's origin.
    QImage image = WhiteImage(40, 40);
    DrawOn(doc, image, Rect(0, 0, 40, 40));
    EXPECT_EQ(PixelAt(image, 15, 10), Blue);
    EXPECT_EQ(PixelAt(image, 25, 10), Red);
    EXPECT_EQ(parent.DrawRect, Rect(1, 2, 3, 4));
    EXPECT_TRUE(parent.DoubleBuffered);

    // A control 10 px to the right of the parent's origin sees the parent 10 px further left.
    TPlacedControl control;
    control.Bounds = Rect(10, 0, 50, 40);
    doc.Control = &control;
    QImage shifted = WhiteImage(40, 40);
    DrawOn(doc, shifted, Rect(0, 0, 40, 40));
    EXPECT_EQ(PixelAt(shifted, 5, 10), Blue);
    EXPECT_EQ(PixelAt(shifted, 15, 10), Red);
}

TEST(DocumentPaint, SavesARecordedPictureOnlyOfADrawnDocument)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.pic"));
    TTestDocument doc;
    doc.Parse(QStringLiteral("<box z=0 color=#0000ff x=2 y=2 w=10 h=10></box>"));
    EXPECT_FALSE(doc.SavetoMetafile(name));
    EXPECT_FALSE(QFile::exists(name));

    QImage image = WhiteImage(30, 30);
    DrawOn(doc, image, Rect(0, 0, 30, 30));
    ASSERT_TRUE(doc.SavetoMetafile(name));
    EXPECT_TRUE(doc.DoubleBuffered);
    EXPECT_EQ(doc.Surface->Metafile(), nullptr);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TImageFrames played = DecodeImageFrames(file.readAll());
    ASSERT_EQ(played.Frames.size(), 1u);
    EXPECT_EQ(played.Frames[0].pixel(6, 6), Blue);
}

} // namespace

} // namespace document_paint_test
