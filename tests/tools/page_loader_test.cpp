/*
 * Checks that a page's loader serves files from the page's folder and refuses whatever lies
 * outside it. The fixture gives files distinct colours, so a pixel or a text colour tells which
 * file was used. The single test parses a page, paints it and asks for pictures by name; its
 * closing count of failures depends on all those steps.
 */
#include "html/engine/support/document_test_util.h"

#include "html/engine/document/document_queries.h"
#include "html/markup/graphics/image.h"
#include "platform/graphics/text_measurer.h"
#include "tools/page_loader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr uint32_t Red = 0xFFFF0000;
constexpr uint32_t Green = 0xFF00FF00;
constexpr uint32_t Blue = 0xFF0000FF;

uint32_t FirstPixel(const THtImage* image)
{
    // 0 is transparent and differs from the three opaque colours, so a picture that did not load
    // cannot pass for one of them.
    return image && image->GI() ? image->GI()->Image().pixel(0, 0) : 0;
}

// A page's folder "site" with its pictures and sheets, and beside it files the page must
// not reach: a red picture, a sheet, and a link inside the folder that leads to the picture.
class PageFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("site")));
        Write(QStringLiteral("site/pic.png"), PngBytes(Green));
        Write(QStringLiteral("site/bg.png"), PngBytes(Blue));
        Write(QStringLiteral("site/main.css"), "@import \"more.css\";\np { color: #ff0000 }");
        Write(QStringLiteral("site/more.css"), "em { color: #0000ff }");
        Write(QStringLiteral("secret.png"), PngBytes(Red));
        Write(QStringLiteral("secret.css"), "i { color: #00ff00 }");
        // The link's own path is inside the folder and only its target is outside, so comparing
        // names alone would let it through.
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret.png")), Site(QStringLiteral("link.png"))));
    }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString Site(const QString& name) const { return root.filePath(QStringLiteral("site/") + name); }

    QTemporaryDir root;
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
};

TEST_F(PageFolder, LoadsWhatThePageRefersToFromItsFolderOnly)
{
    // page.html is never written: the path only tells the loader its folder, and the markup comes
    // from the string below.
    TPageLoader loader = TPageLoader::ForPage(Site(QStringLiteral("page.html")));
    THtDocument doc;
    // Attached before Parse, which is when the linked sheets are asked for.
    loader.Attach(doc);
    doc.Parse(QStringLiteral("<link rel=stylesheet href=main.css><link rel=stylesheet href=../secret.css>"
                             "<p id=p>a <em id=em>b</em> <i id=i>c</i></p>"
                             "<div id=bg style=\"width:20px;height:20px;background-image:url('bg.png')\"></div>"));
    // The linked sheet, the sheet it imports, and not the sheet outside the folder.
    EXPECT_EQ(doc.GetElementbyId(QStringLiteral("p"))->Style()->TextColor(), Red);
    // This blue stands only in more.css, so it proves the import was followed.
    EXPECT_EQ(doc.GetElementbyId(QStringLiteral("em"))->Style()->TextColor(), Blue);
    EXPECT_NE(doc.GetElementbyId(QStringLiteral("i"))->Style()->TextColor(), Green);

    // The url() background is painted.
    doc.DrawRect = Rect(0, 0, 200, 150);
    // Layout uses DrawRect, so that is set first; the positions read below come from this step.
    doc.CalcSize(0);
    QImage image = WhiteImage(200, 150);
    DrawOn(doc, image, doc.DrawRect);
    const TElement* bg = doc.GetElementbyId(QStringLiteral("bg"));
    // Ten pixels in from each edge is the middle of the 20 by 20 box.
    EXPECT_EQ(PixelAt(image, bg->RealLeft() + bg->BorderRect.Left + 10, bg->RealTop() + bg->BorderRect.Top + 10), Blue);

    EXPECT_EQ(FirstPixel(doc.GetImage(QStringLiteral("pic.png"), nullptr)), Green);
    // The same file by its full address; the query "?v=2" must not count as part of the file name.
    EXPECT_EQ(FirstPixel(doc.GetImage(QStringLiteral("file://") + Site(QStringLiteral("pic.png?v=2")), nullptr)), Green);
    for (const QString& name : {QStringLiteral("../secret.png"), root.filePath(QStringLiteral("secret.png")),
                                QStringLiteral("file://") + root.filePath(QStringLiteral("secret.png")),
                                QStringLiteral("link.png"), QStringLiteral("missing.png"),
                                QStringLiteral("http://127.0.0.1:9/pic.png")})
        EXPECT_EQ(doc.GetImage(name, nullptr), nullptr) << name.toStdString();

    // Stops the test here when the list is empty, as first() needs an entry.
    ASSERT_FALSE(loader.Failures().isEmpty());
    EXPECT_EQ(loader.Failures().first(), u"../secret.css: Access denied: ../secret.css");
    // One sheet refused while parsing, which is why it comes first, and the six pictures of the
    // loop.
    EXPECT_EQ(loader.Failures().size(), 7); // each refused reference once
}

} // namespace
