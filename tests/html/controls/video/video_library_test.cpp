// Loading the video library on the first start: a missing library, one that appears
// later, and one that lacks an entry point.
#include "html/controls/support/video_test_util.h"

TEST(VideoLibrary, WithoutTheLibraryAStartDoesNothingRaisesNothingAndWarnsOncePerTry)
{
    TVideoPanel t;
    t.Show(VideoPage());
    EXPECT_NO_THROW(t.Video()->Play());
    EXPECT_FALSE(t.Video()->Playing);
    EXPECT_FALSE(t.Window()->isVisible());
    EXPECT_FALSE(VLCLibraryLoaded());
    ASSERT_EQ(t.Warnings.Texts().size(), 1);
    const QString warning = t.Warnings.Texts().front();
    for (const QString& named : {u"libvlccore.so.9"_qs, u"libvlc.so.5"_qs, t.Folder.Path()})
        EXPECT_TRUE(warning.contains(named)) << warning.toStdString();

    // A click on the box tries again, and says so again.
    t.Click(QPoint(100, 50));
    EXPECT_FALSE(t.Video()->Playing);
    EXPECT_EQ(t.Warnings.Texts().size(), 2);
}

TEST(VideoLibrary, ALibraryInstalledLaterPlaysAtTheNextStart)
{
    TVideoPanel t;
    t.Show(VideoPage());
    t.Video()->Play();
    EXPECT_FALSE(t.Video()->Playing);

    t.Folder.Install();
    t.Video()->Play();
    EXPECT_TRUE(t.Video()->Playing);
    EXPECT_TRUE(VLCLibraryLoaded());
    ASSERT_FALSE(t.Folder.Calls().isEmpty());
    EXPECT_EQ(t.Folder.Calls().front(), u"libvlc_new");
    EXPECT_EQ(t.Warnings.Texts().size(), 1); // only the failed try
}

TEST(VideoLibrary, ALibraryLackingAnEntryPointCountsAsMissingAndIsClosedWithItsCore)
{
    TVideoPanel t;
    t.Folder.Install(VLC_PARTIAL_FIXTURE);
    t.Show(VideoPage());
    t.Video()->Play();
    EXPECT_FALSE(t.Video()->Playing);
    EXPECT_FALSE(VLCLibraryLoaded());
    EXPECT_FALSE(TVLCFolder::IsOpen(t.Folder.LibraryPath()));
    EXPECT_FALSE(TVLCFolder::IsOpen(t.Folder.CorePath()));
    ASSERT_EQ(t.Warnings.Texts().size(), 1);
    const QString warning = t.Warnings.Texts().front();
    EXPECT_TRUE(warning.contains(u"libvlc_video_set_mouse_input")) << warning.toStdString();
}
