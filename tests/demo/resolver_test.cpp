// The main window's URL resolver: "/file/" and "/form/" addresses, the cache and its lock.
#include "support/demo_test_util.h"

#include "demo/src/string_rec.h"
#include "html/engine/document/image_loader.h"
#include "html/markup/graphics/image.h"
#include "platform/images/image_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <thread>
#include <vector>

namespace {

// Checks how the main window turns "/file/" and "/form/" addresses into image data and what its
// cache keeps. Resolve and GetImage give strings with one Latin-1 character per byte and share the
// cache, while TreeGetImage gives the bytes themselves and reads files afresh. This helper brings
// raw bytes into the string form for comparison. The fixture empties the cache before each of its
// tests, so the expected counts cover just the addresses a test resolves. The remaining tests
// cover refused names, two threads at once, the background image loader and a small text record.
QString Latin1(const QByteArray& Bytes)
{
    return BytesToLatin1String(Bytes);
}

TEST_F(DemoWindowTest, FormAddressesGiveTheWindowsPicturesAndListItems)
{
    // Index 12 is used below, so the list must hold at least 13 pictures.
    ASSERT_GE(Form->ImageList1->Count(), 13);
    EXPECT_EQ(Resolve("/form/form1/image2"), Latin1(Form->Image2->Picture));
    EXPECT_EQ(Resolve("/form/form1/imagelist1/0"), THtDocument::ImageListItem(*Form->ImageList1, 0));
    EXPECT_EQ(Resolve("/form/form1/imagelist1/12"), THtDocument::ImageListItem(*Form->ImageList1, 12));
    EXPECT_NE(Resolve("/form/form1/imagelist1/12"), Resolve("/form/form1/imagelist1/0"));
    EXPECT_EQ(Resolve("/form/form1/metro/11"), THtDocument::ImageListItem(*Form->metro, 11));
    // Four different addresses were resolved: image2, list items 0 and 12, and metro item 11. The
    // repeated ones added no entry.
    EXPECT_EQ(CacheCount(), 4);
    // Names ignore case, and every spelling finds the one entry.
    EXPECT_EQ(Resolve("/form/FORM1/Image2"), Latin1(Form->Image2->Picture));
    EXPECT_EQ(CacheCount(), 4);
}

TEST_F(DemoWindowTest, AnAnimatedPictureTravelsWithAllItsFrames)
{
    const QByteArray bytes = Form->TreeGetImage(nullptr, "/form/form1/image1", nullptr);
    EXPECT_EQ(bytes, Form->Image1->Picture);
    EXPECT_GT(DecodeImageFrames(bytes).Frames.size(), 1u);
    // The string form must survive the way back to bytes unchanged, or the decoder would not find
    // the later frames.
    EXPECT_GT(DecodeImageFrames(Latin1StringToBytes(Resolve("/form/form1/aniimage"))).Frames.size(), 1u);
    EXPECT_EQ(Form->TreeGetImage(nullptr, "/form/form1/imagelist1/3", nullptr),
              THtDocument::ImageListItemtoBytes(*Form->ImageList1, 3));
}

TEST_F(DemoWindowTest, WhatGivesNothingIsNotCached)
{
    // Addresses that must give nothing: other schemes, incomplete paths, unknown names, bad
    // indexes and overlong names. Index 16 is one past the last picture, and 12345678901 does not
    // fit in 32 bits.
    const QString cases[] = {
        "http://example.invalid/a.png", "https://example.invalid/a.png", "", "/form/", "/form/form1",
        "/form/form1/", "/form/nosuchform/image2", "/form/form1/nosuch", "/form/form1/imagelist1",
        "/form/form1/imagelist1/-1", "/form/form1/imagelist1/16", "/form/form1/imagelist1/12345678901",
        "/form/form1/imagelist1/1x", "/file/", "/file/missing.png", "/file/sub", "other.png",
        "/file/" + QString(10000, u'a'), "/form/form1/" + QString(10000, u'b'),
    };
    for (const QString& url : cases) {
        EXPECT_EQ(Resolve(url), "") << url.left(60).toStdString();
        EXPECT_EQ(Form->GetImage(nullptr, url, nullptr), "") << url.left(60).toStdString();
        EXPECT_TRUE(Form->TreeGetImage(nullptr, url, nullptr).isEmpty()) << url.left(60).toStdString();
    }
    // Makes "sub" a real folder; the loop above asked for it while it did not exist. A folder
    // gives nothing either.
    WriteFile("sub/placeholder.png", "x");
    EXPECT_EQ(Resolve("/file/sub"), "");
    EXPECT_EQ(CacheCount(), 0);
}

TEST_F(DemoWindowTest, FileAddressesReadInsideTheProgramFolderAndStayCached)
{
    const QString path = WriteFile("sub/a.png", "PNG bytes of a");
    EXPECT_EQ(Resolve("/file/sub/a.png"), "PNG bytes of a");
    EXPECT_EQ(Form->TreeGetImage(nullptr, "/file/sub/a.png", nullptr), "PNG bytes of a");
    EXPECT_EQ(CacheCount(), 1);
    // With the file gone, an answer can only come from the cache. This separates the two cached
    // calls from TreeGetImage.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(Resolve("/file/sub/a.png"), "PNG bytes of a");
    EXPECT_EQ(Form->GetImage(nullptr, "/file/sub/a.png", nullptr), "PNG bytes of a");
    EXPECT_TRUE(Form->TreeGetImage(nullptr, "/file/sub/a.png", nullptr).isEmpty()); // uncached: gone
    EXPECT_EQ(CacheCount(), 1);

    // A picture of another kind arrives as a bitmap file.
    QImage red(4, 3, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    {
        // The inner scope ends the buffer's life before bmp is written to the file.
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "BMP");
    }
    WriteFile("red.bmp", bmp);
    const QImage decoded = DecodeBitmapFile(Latin1StringToBytes(Resolve("/file/red.bmp")));
    EXPECT_EQ(decoded.size(), QSize(4, 3));
}

TEST_F(DemoWindowTest, FileNamesThatDifferInCaseAreTwoImages)
{
    // Needs a file system that tells case apart; otherwise the second write would replace the
    // first file.
    WriteFile("Logo.png", "upper");
    WriteFile("logo.png", "lower");
    EXPECT_EQ(Resolve("/file/logo.png"), "lower");
    EXPECT_EQ(Resolve("/file/Logo.png"), "upper");
    EXPECT_EQ(Resolve("/file/LOGO.png"), "");
    // The failed "LOGO.png" left no entry.
    EXPECT_EQ(CacheCount(), 2);
}

TEST_F(DemoWindowTest, NamesLeadingOutOfTheProgramFolderGiveNothing)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile secret(outside.filePath("secret.png"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    WriteFile("sub/inside.png", "inside");
    // The link's own name lies inside the program folder but its target does not, so checking the
    // address text alone would not be enough.
    ASSERT_TRUE(QFile::link(secret.fileName(), Folder.filePath("link.png")));
    // A path that climbs out of the program folder with ".." and down to the other one.
    const QString parentRelative = QDir(Folder.path()).relativeFilePath(secret.fileName());

    for (const QString& url : {"/file/" + parentRelative, "/file/" + secret.fileName(), "/file//" + secret.fileName(),
                               QStringLiteral("/file/link.png"), QStringLiteral("/file/sub/../../link.png")}) {
        EXPECT_EQ(Resolve(url), "") << url.toStdString();
        EXPECT_TRUE(Form->TreeGetImage(nullptr, url, nullptr).isEmpty()) << url.toStdString();
    }
    EXPECT_EQ(CacheCount(), 0);
    // A way through ".." that stays inside is fine.
    EXPECT_EQ(Resolve("/file/sub/../sub/inside.png"), "inside");
}

TEST_F(DemoWindowTest, TwoThreadsResolvingTheSameUrlsAgreeAndCacheEachOnce)
{
    QStringList urls;
    // 984 files and 16 list pictures make 1000 addresses. Each file holds its own number, such as
    // 15838 for f2.png, so a mixed-up answer shows.
    for (int i = 0; i < 984; ++i) {
        WriteFile(QStringLiteral("f%1.png").arg(i), QByteArray::number(i * 7919));
        urls << QStringLiteral("/file/f%1.png").arg(i);
    }
    for (int i = 0; i < 16; ++i)
        urls << QStringLiteral("/form/form1/imagelist1/%1").arg(i);
    ASSERT_EQ(urls.size(), 1000);

    // Sized beforehand, and each thread writes only to its own vector, so the test itself needs no
    // lock.
    std::vector<QString> first(1000), second(1000);
    std::thread a([&] {
        for (int i = 0; i < 1000; ++i)
            first[size_t(i)] = Resolve(urls[i]);
    });
    // Runs through the list backwards and through GetImage, so each thread meets entries the other
    // has already cached.
    std::thread b([&] {
        for (int i = 999; i >= 0; --i)
            second[size_t(i)] = Form->GetImage(nullptr, urls[i], nullptr);
    });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    // Both threads asked for every address, yet each has one entry.
    EXPECT_EQ(CacheCount(), 1000);
    for (int i = 0; i < 984; ++i)
        ASSERT_EQ(first[size_t(i)], QString::number(i * 7919));
}

TEST_F(DemoWindowTest, TheImageLoaderThreadAsksTheResolver)
{
    THtDocument doc;
    doc.BackgroundImageLoading = true;
    // The image object is returned before its data must be there, so the test waits for the loader
    // to fall idle before looking at it.
    THtImage* image = doc.GetImage("/form/form1/image2", nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(ImageLoader().WaitIdle(std::chrono::seconds(10)));
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Width(), 32);
    // The document was given no handler of its own; the one entry shows that the request reached
    // the window's resolver.
    EXPECT_EQ(CacheCount(), 1);
}

TEST(StringRec, WritesItsTextAsAnAttribute)
{
    // The control character at the end must reach the attribute unchanged.
    const TStringRec rec("GIF89a\x01");
    EXPECT_EQ(rec.AsXML("rec")->GetAttr("S"), QStringLiteral("GIF89a\x01"));
}

} // namespace
