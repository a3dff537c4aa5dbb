/*
 * Checks where a document's images come from and in what form they are handed on. GetImage is
 * tried with data URLs, with the host's image and URL handlers, whose results are cached by URL,
 * and with files, which are read once the URL handler is cleared and only from below the program's
 * folder. Another test follows how relative URLs in nested style sheets are resolved before a
 * handler sees them. The rest covers the static helpers that turn image files and image list items
 * into PNG or bitmap bytes. Pictures are recognised by plain colours, usually from a single pixel.
 */
#include "html/engine/support/color_test_util.h"
#include "html/engine/support/document_test_util.h"

#include "html/markup/graphics/image.h"
#include "platform/runtime/code_page.h"
#include "platform/images/image_decoder.h"
#include "platform/images/image_list.h"
#include "platform/system/local_files.h"
#include "support/program_subfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives 0 for a missing image or one without a picture, so a failed load shows up as a wrong
// colour instead of a crash.
uint32_t FirstPixel(const THtImage* image)
{
    return image && image->GI() ? image->GI()->Image().pixel(0, 0) : 0;
}

TEST(DocumentImages, DecodesDataUrlsAnewOnEveryRequest)
{
    THtDocument doc;
    int32_t asked = 0;
    // Has to stay uncalled: the bytes are in the URL itself, so the host is not asked.
    doc.OnGetImage = [&](THtDocument*, const QString&, TElement*) {
        ++asked;
        return QByteArray();
    };
    const QString url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(PngBytes(Lime).toBase64());
    THtImage* first = doc.GetImage(url, nullptr);
    THtImage* second = doc.GetImage(url, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 3);
    EXPECT_EQ(first->Height(), 2);
    EXPECT_EQ(FirstPixel(first), Lime);
    EXPECT_NE(first, second); // not cached, but held by the document
    EXPECT_EQ(FirstPixel(first), Lime);
    EXPECT_EQ(asked, 0);
}

TEST(DocumentImages, CachesWhatTheHandlersGiveByUrl)
{
    THtDocument doc;
    // Both handlers write into one list, which therefore shows the order in which they are asked
    // as well as the number of calls.
    QStringList asked;
    doc.OnGetImage = [&](THtDocument* Sender, const QString& Url, TElement* Element) {
        EXPECT_EQ(Sender, &doc);
        EXPECT_EQ(Element, doc.Element(0));
        asked << QStringLiteral("image ") + Url;
        return Url == u"green.png" ? PngBytes(Lime) : QByteArray();
    };
    doc.OnGetUrl = [&](THtDocument*, const QString& Url, TElement*) {
        asked << QStringLiteral("url ") + Url;
        return Url == u"red.png" ? BytesToLatin1String(PngBytes(Red)) : QString();
    };
    doc.Parse(QStringLiteral("<p>x</p>"));
    TElement* p = doc.Element(0);

    THtImage* green = doc.GetImage(QStringLiteral("green.png"), p);
    EXPECT_EQ(FirstPixel(green), Lime);
    EXPECT_EQ(doc.GetImage(QStringLiteral("GREEN.png"), p), green); // keys ignore ASCII case
    // No bytes from the image handler: the URL handler's text is the image.
    THtImage* red = doc.GetImage(QStringLiteral("red.png"), p);
    EXPECT_EQ(FirstPixel(red), Red);
    EXPECT_EQ(doc.GetImage(QStringLiteral("red.png"), p), red);
    EXPECT_EQ(doc.GetImage(QStringLiteral("none.png"), p), nullptr);
    // The second requests for green and red leave no entry because the cache answered them. The
    // URL handler is asked only where the image handler gave no bytes, so green has one entry, red
    // and none two each.
    EXPECT_EQ(asked, (QStringList{"image green.png", "image red.png", "url red.png", "image none.png", "url none.png"}));

    doc.ResetImageCache();
    doc.GetImage(QStringLiteral("green.png"), p);
    // Five entries before the reset and one more after it: green.png is asked for again and the
    // image handler answers at once.
    EXPECT_EQ(asked.size(), 6);
}

TEST(DocumentImages, UrlsOfASheetCountFromTheSheetAndThoseOfThePageFromThePage)
{
    THtDocument doc;
    // The names compared here are already resolved: more.css, imported by css/site.css, arrives as
    // css/more.css.
    doc.OnGetUrl = [](THtDocument*, const QString& Url, TElement*) {
        if (Url == u"css/site.css")
            return QStringLiteral("@import 'more.css'; body{background:url(../img/bg.png)}"
                                  "#d{background-image:url('dot.png')}");
        if (Url == u"css/more.css")
            return QStringLiteral("#m{background:url(../img/more.png) no-repeat}");
        if (Url == u"other/o.css")
            return QStringLiteral("#o{background:url(o.png)}");
        return QString();
    };
    QStringList images;
    // Returns no bytes, since the test is about the URLs asked for and not about pictures.
    doc.OnGetImage = [&images](THtDocument*, const QString& Url, TElement*) {
        images << Url;
        return QByteArray();
    };
    doc.Parse(QStringLiteral("<link rel=stylesheet href=\"css/site.css\">"
                             "<style>@import \"other/o.css\"; p{background:url(img/p.png)}</style>"
                             "<div id=d>d</div><div id=m>m</div><div id=o>o</div><p>p</p>"
                             "<div style=\"background:url(img/s.png)\">s</div>"));
    QImage image = WhiteImage(200, 200);
    DrawOn(doc, image, Rect(0, 0, 200, 200));
    // The check is on the set of URLs; how often and in which order they were asked for is left
    // open.
    images.removeDuplicates();
    images.sort();
    // In css/site.css, ../img/bg.png becomes img/bg.png and dot.png becomes css/dot.png, while
    // img/p.png from the page's own style block stays as written.
    EXPECT_EQ(images, (QStringList{"css/dot.png", "img/bg.png", "img/more.png", "img/p.png", "img/s.png",
                                   "other/o.png"}));
}

// Image files in a folder of their own inside the program's folder: a folder for each
// test, since ctest runs this fixture's tests at the same time (see the last test here).
class LocalImageFiles : public testing::Test
{
protected:
    // Sets up one picture inside the program's folder, one outside it, and a link that lies inside
    // but leads to the outside one.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        Write(folder.FilePath(QStringLiteral("green.png")), PngBytes(Lime));
        Write(outside.filePath(QStringLiteral("secret.png")), PngBytes(Red));
        QFile::link(outside.filePath(QStringLiteral("secret.png")), folder.FilePath(QStringLiteral("link.png")));
    }

    // A failing ASSERT leaves only this function and SetUp goes on, but gtest then skips the test
    // body because a fatal failure was recorded. The file is closed on return, so its bytes are
    // written out before a test reads them.
    static void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file of the folder by its name relative to the program's folder.
    QString Relative(const QString& name) const { return folder.RelativeName(name); }

    TProgramSubfolder folder{QStringLiteral("document-images-test")};
    // Created in the system's temporary directory and deleted together with the fixture.
    QTemporaryDir outside;
};

TEST_F(LocalImageFiles, AreReadOnlyInsideTheProgramsFolderWhenTheHostClearedTheUrlHandler)
{
    THtDocument doc;
    const QString green = Relative(QStringLiteral("green.png"));
    // With the engine-wide resolver in place, names are not files.
    EXPECT_EQ(doc.GetImage(green, nullptr), nullptr);

    // From here on names are looked up as files. Clearing the handler on this one document is
    // enough.
    doc.OnGetUrl = nullptr;
    THtImage* relative = doc.GetImage(green, nullptr);
    EXPECT_EQ(FirstPixel(relative), Lime);
    EXPECT_NE(doc.GetImage(green, nullptr), relative); // not cached
    EXPECT_EQ(FirstPixel(doc.GetImage(QStringLiteral("file://") + green, nullptr)), Lime);
    EXPECT_EQ(FirstPixel(doc.GetImage(QStringLiteral("file://") + folder.FilePath(QStringLiteral("green.png")), nullptr)),
              Lime);

    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    const QString up = QDir(ProgramDirectory()).relativeFilePath(secret); // "../../.."
    // Refused in turn: an absolute path outside, the same as a file URL, a path that climbs out, a
    // link whose target is outside, and a file that does not exist. The link's own name lies
    // inside the folder, so its target must be what counts.
    for (const QString& name : {secret, QStringLiteral("file://") + secret, up, Relative(QStringLiteral("link.png")),
                                Relative(QStringLiteral("missing.png"))})
        EXPECT_EQ(doc.GetImage(name, nullptr), nullptr) << name.toStdString();
}

TEST_F(LocalImageFiles, ImageFilesAreReadOnlyBelowTheProgramsFolder)
{
    // Opening a pipe for reading normally blocks until a writer comes, so code that simply opened
    // this name would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.FilePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    // The third row leaves the folder and comes back into it: where a path ends up decides, not
    // whether it contains "..". The pipe is inside the folder and is still refused, as it is not a
    // regular file.
    const struct
    {
        QString name;
        bool read;
    } cases[] = {
        {Relative(QStringLiteral("green.png")), true},
        {folder.FilePath(QStringLiteral("green.png")), true},
        {Relative(QStringLiteral("../") + folder.Name() + QStringLiteral("/green.png")), true},
        {secret, false},
        {QDir(ProgramDirectory()).relativeFilePath(secret), false},
        {Relative(QStringLiteral("link.png")), false},
        {Relative(QStringLiteral("fifo.png")), false},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = THtDocument::ImageFiletoBytes(c.name);
        EXPECT_EQ(bytes, c.read ? PngBytes(Lime) : QByteArray()) << c.name.toStdString();
    }
}

// The fixture's tests run over and over in two processes at once, as ctest runs them:
// neither sees the other's files come or go.
TEST(LocalImageFilesInParallel, TwoProcessesRunTheFixtureAtOnce)
{
    // The dot in the filter keeps this test out of the child runs; a pattern that matched its
    // suite too would make each child start further children.
    const QStringList arguments{QStringLiteral("--gtest_filter=LocalImageFiles.*"),
                                QStringLiteral("--gtest_repeat=20"), QStringLiteral("--gtest_brief=1")};
    QProcess runs[2];
    // Both processes are started before either is waited for, so that their runs overlap.
    for (QProcess& run : runs) {
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), arguments);
    }
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(120000));
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        // The number is that of the fixture's tests and must change when one is added. It also
        // catches a filter that matches nothing, which would otherwise end with exit code 0.
        EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests.")) << output.toStdString();
    }
}

TEST(ImageFiles, GivesPngAsItIsAndOtherPicturesAsBitmapFiles)
{
    const TProgramSubfolder dir(QStringLiteral("image-files"));
    const QByteArray png = PngBytes(Lime, 4, 3);
    // The capital extension checks that a PNG is recognised regardless of case and passed on byte
    // for byte.
    const QString pngName = dir.FilePath(QStringLiteral("a.PNG"));
    const QString bmpName = dir.FilePath(QStringLiteral("b.bmp"));
    {
        // The block closes the file, so the whole PNG is on disk before it is read back.
        QFile f(pngName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor::fromRgba(Red));
    ASSERT_TRUE(picture.save(bmpName, "BMP"));

    EXPECT_EQ(THtDocument::ImageFiletoBytes(pngName), png);
    // The string form holds one byte per character, so converting it back must give the same
    // bytes.
    EXPECT_EQ(Latin1StringToBytes(THtDocument::ImageFiletoString(pngName)), png);

    const QByteArray bitmap = THtDocument::ImageFiletoBytes(bmpName);
    const QImage decoded = DecodeBitmapFile(bitmap);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(4, 3));
    EXPECT_EQ(decoded.pixel(3, 2), Red);
    // Offset 28 is the 14-byte file header plus 14 bytes into the info header. The value is stored
    // low byte first, and the length is given because a zero byte would end a C string.
    EXPECT_EQ(bitmap.mid(28, 2), QByteArray("\x20\x00", 2)); // 32 bits per pixel

    // An empty name, a blank one and a missing file give empty results instead of raising.
    for (const QString& name : {QString(), QStringLiteral("   "), dir.FilePath(QStringLiteral("missing.gif"))}) {
        EXPECT_TRUE(THtDocument::ImageFiletoBytes(name).isEmpty());
        EXPECT_TRUE(THtDocument::ImageFiletoString(name).isEmpty());
    }
}

TEST(ImageFiles, ImageListItemsBecomeBitmapsWithAlpha)
{
    // Left half red, right half black.
    QImage item(4, 2, QImage::Format_ARGB32);
    item.fill(Qt::black);
    {
        // The block ends the painter before the picture is handed to the list.
        QPainter p(&item);
        p.fillRect(0, 0, 2, 2, QColor::fromRgba(Red));
    }
    TCustomImageList list(4, 2);
    list.Add(item);

    // With the list's initial drawing style black is an ordinary opaque colour. Pixel 0 lies in
    // the red half, pixel 3 in the black one.
    const QImage opaque = DecodeBitmapFile(Latin1StringToBytes(THtDocument::ImageListItem(list, 0)));
    EXPECT_EQ(opaque.pixel(0, 0), Red);
    EXPECT_EQ(opaque.pixel(3, 0), 0xFF000000u);

    // The same item drawn transparently: the black half now has alpha 0, the red half keeps its
    // colour.
    list.DrawingStyle = dsTransparent;
    const QImage transparent = DecodeBitmapFile(THtDocument::ImageListItemtoBytes(list, 0));
    EXPECT_EQ(transparent.pixel(0, 0), Red);
    EXPECT_EQ(qAlpha(transparent.pixel(3, 0)), 0);

    // Beyond the list: the cleared bitmap, every pixel transparent black.
    const QByteArray beyond = THtDocument::ImageListItemtoBytes(list, 5);
    EXPECT_EQ(DecodeBitmapFile(beyond).size(), QSize(4, 2));
    // A bitmap file stores the position of its pixel data at offset 10. From there to the end
    // there must be exactly 4 * 2 pixels of 4 bytes, 32 zero bytes, with nothing after them.
    const int32_t pixels = qFromLittleEndian<int32_t>(beyond.constData() + 10);
    EXPECT_EQ(beyond.mid(pixels), QByteArray(4 * 2 * 4, '\0'));
}

} // namespace
