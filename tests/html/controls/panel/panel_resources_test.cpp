// What the panel answers when its document asks for a URL or an image, rule by rule.
#include "html/controls/support/panel_test_util.h"

#include "platform/images/image_list.h"
#include "platform/system/local_files.h"
#include "support/program_subfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TPanelWithImages : TShownPanel
{
    TPanelWithImages() : TShownPanel(hsbNone)
    {
        for (int i = 0; i < 8; ++i) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(QColor(i * 30, 0, 0));
            List.Add(image);
        }
    }
    QString Url(const QString& Text) { return Panel.DoGetURL(Panel.Doc(), Text, nullptr); }
    QByteArray Image(const QString& Text) { return Panel.DoGetImage(Panel.Doc(), Text, nullptr); }

    TCustomImageList List;
};

} // namespace

TEST(PanelResources, AWholeNumberNamesAnImageBeforeTheHostIsAsked)
{
    TPanelWithImages t;
    t.Panel.OnGetURL = [](THtDocument*, const QString& Url, TElement*) { return u"host:"_qs + Url; };
    EXPECT_EQ(t.Url(u"7"_qs), u"host:7"_qs) << "without an image list";
    t.Panel.SetImages(&t.List);
    EXPECT_EQ(t.Url(u"7"_qs), THtDocument::ImageListItem(t.List, 7));
    // Beyond the list a blank item; beyond the integer range no index at all.
    EXPECT_EQ(t.Url(u"50"_qs), THtDocument::ImageListItem(t.List, 50));
    EXPECT_FALSE(t.Url(u"50"_qs).isEmpty());
    EXPECT_EQ(t.Url(u"99999999999"_qs), u"host:99999999999"_qs);
    EXPECT_EQ(t.Url(u"7.5"_qs), u"host:7.5"_qs);
    EXPECT_EQ(t.Url(u"page.css"_qs), u"host:page.css"_qs);

    // Without a handler the engine-wide one answers, with no element.
    t.Panel.OnGetURL = nullptr;
    TElement* asked = t.Panel.Doc();
    HtGlobal().OnGetUrl = [&](THtDocument*, const QString& Url, TElement* Element) {
        asked = Element;
        return u"global:"_qs + Url;
    };
    EXPECT_EQ(t.Panel.DoGetURL(t.Panel.Doc(), u"page.css"_qs, t.Panel.Doc()), u"global:page.css"_qs);
    EXPECT_EQ(asked, nullptr);
    HtGlobal().OnGetUrl = nullptr;
}

TEST(PanelResources, ImagesComeFromTheHostTheListOrAFileBesideTheProgram)
{
    TPanelWithImages t;
    t.Panel.SetImages(&t.List);
    EXPECT_EQ(t.Image(u"3"_qs), THtDocument::ImageListItemtoBytes(t.List, 3));
    EXPECT_TRUE(t.Image(u"http://example/a.png"_qs).isEmpty());
    EXPECT_TRUE(t.Image(u"missing.png"_qs).isEmpty());

    // A file in the program's folder, by a relative name, an absolute one inside it, or
    // with "file://"; nothing outside it.
    const TProgramSubfolder folder(u"panel-resources-test"_qs);
    ASSERT_TRUE(folder.IsValid());
    const QString file = u"picture.png"_qs;
    const QString name = folder.RelativeName(file);
    const QString inside = folder.FilePath(file);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(inside));
    QFile read(inside);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    EXPECT_EQ(t.Image(name), bytes);
    EXPECT_EQ(t.Image(u"file://"_qs + name), bytes);
    EXPECT_EQ(t.Image(inside), bytes);

    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(file);
    ASSERT_TRUE(picture.save(outside));
    EXPECT_TRUE(t.Image(outside).isEmpty());
    EXPECT_TRUE(t.Image(u"file://"_qs + outside).isEmpty());
    const QString up = QDir(ProgramDirectory()).relativeFilePath(outside);
    ASSERT_TRUE(up.startsWith(u".."_qs));
    EXPECT_TRUE(t.Image(up).isEmpty());

    // The host's handler answers alone, even for a number.
    t.Panel.OnGetImage = [](THtDocument*, const QString&, TElement*) { return QByteArray("host"); };
    EXPECT_EQ(t.Image(u"3"_qs), QByteArray("host"));
    EXPECT_EQ(t.Image(name), QByteArray("host"));
}
