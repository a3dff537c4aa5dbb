// The video element on a shown panel, with the recording stand-in for the video library:
// its box and window, the clicks that start and stop it, the addresses it hands over and
// what it releases.
#include "html/controls/support/video_test_util.h"

#include <QPointer>
#include <functional>

namespace {

// Lists the calls of one complete start in order. N numbers the instance, media and player alike,
// so a second start expects i2, m2 and p2. The media is released as soon as the player exists,
// since the player holds its own reference, and the caller's bind line has to come before play.
QStringList StartCalls(int N, const QString& BindLine, const QString& Src = QStringLiteral("clip.mp4"))
{
    const QString i = QStringLiteral("i%1").arg(N), m = QStringLiteral("m%1").arg(N), p = QStringLiteral("p%1").arg(N);
    return {u"libvlc_new"_qs,
            u"libvlc_media_new_path "_qs + i + u' ' + Src,
            u"libvlc_media_player_new_from_media "_qs + m,
            u"libvlc_media_release "_qs + m,
            BindLine,
            u"libvlc_media_player_play "_qs + p};
}

} // namespace

// The recording library is not installed here, so the box, its child window and the placeholder
// must all exist without one. The window is a child of the viewport and its geometry is in
// viewport coordinates.
TEST(VideoElement, TheTagMakesAVideoWithAHiddenWindowOverItsContentBoxAndAGreenBox)
{
    TVideoPanel t;
    t.Show(VideoPage());
    TVideoElement* v = t.Video();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->Source, nullptr);
    EXPECT_EQ(v->Source->GetAttr(u"src"), u"clip.mp4");
    ASSERT_NE(t.Window(), nullptr);
    EXPECT_EQ(t.Window()->parentWidget(), t.Panel.Viewport());
    EXPECT_FALSE(t.Window()->isVisible());
    EXPECT_EQ(t.Window()->geometry(), QRect(20, 10, 160, 90));
    // The placeholder is opaque, where the video would play and with no library at all.
    EXPECT_EQ(t.PixelAt(100, 50), 0xAAFFAAu);
    EXPECT_NE(t.PixelAt(10, 50), 0xAAFFAAu); // the margin beside it
}

// The recorded calls accumulate over the whole test, so each check compares the full list from the
// beginning. Starting again does not resume the old player: it is released together with its
// instance, and everything is made anew.
TEST(VideoElement, ClicksStartStopAndStartAgainWithANewInstanceAndPlayer)
{
    TVideoPanel t;
    t.Folder.Install();
    t.Show(VideoPage());
    t.Click(QPoint(100, 50));
    EXPECT_TRUE(t.Video()->Playing);
    EXPECT_TRUE(t.Window()->isVisible());
    const QStringList first = StartCalls(1, t.BindLine("p1"));
    EXPECT_EQ(t.Folder.Calls(), first);

    // Once it plays, the window lies over the box and takes the clicks.
    t.ClickWindow();
    EXPECT_FALSE(t.Video()->Playing);
    EXPECT_EQ(t.Folder.Calls(), first + QStringList{u"libvlc_media_player_stop p1"_qs});

    t.ClickWindow();
    EXPECT_TRUE(t.Video()->Playing);
    const QStringList released = {u"libvlc_media_player_stop p1"_qs, u"libvlc_media_player_release p1"_qs,
                                  u"libvlc_release i1"_qs};
    // The stop at the head of the released list is the one recorded by the second click. The third
    // click adds only the two releases and then the calls of a new start.
    EXPECT_EQ(t.Folder.Calls(), first + released + StartCalls(2, t.BindLine("p2")));
}

// The second video is started first so that the library is loaded; without that, silence from the
// first video would prove nothing about its own checks. The player called p1 therefore belongs to
// w.
TEST(VideoElement, StopAndPauseActOnlyOnAStartedPlayerAndPauseKeepsItPlaying)
{
    TVideoPanel t;
    t.Folder.Install();
    t.Show(VideoPage() + u"<video id=w style=\"width:50px;height:20px\"><source src=w.mp4></source></video>"_qs);
    t.Video("w")->Play(); // the library is loaded now
    const QStringList started = t.Folder.Calls();
    t.Video()->Stop();
    t.Video()->Pause();
    EXPECT_EQ(t.Folder.Calls(), started);
    EXPECT_FALSE(t.Video()->Playing);

    t.Video("w")->Pause();
    t.Video("w")->Pause();
    EXPECT_TRUE(t.Video("w")->Playing);
    // Only the calls made after the start are compared. Both pauses are passed on to the library,
    // and neither clears Playing.
    EXPECT_EQ(t.Folder.Calls().mid(started.size()),
              (QStringList{u"libvlc_media_player_pause p1"_qs, u"libvlc_media_player_pause p1"_qs}));
}

// Each case prepares a video that lacks something a start needs. Play must then return quietly,
// before the library is asked for an instance, which is the first call of any start.
TEST(VideoElement, AVideoWithoutASourceOrAHostWindowNeverStarts)
{
    const struct
    {
        const char* Case;
        std::function<TVideoElement*(TVideoPanel&, THtDocument&)> Prepare;
    } cases[] = {
        {"no source child",
         [](TVideoPanel& t, THtDocument&) {
             t.Show(u"<video id=v style=\"width:80px;height:40px\"><p>x</p></video>"_qs);
             return t.Video();
         }},
        {"its source taken out of the tree",
         [](TVideoPanel& t, THtDocument&) {
             t.Show(VideoPage());
             // The video already refers to this source, so freeing it must not leave Play with a
             // pointer to a deleted element.
             t.Panel.Doc()->FreeElement(t.Video()->Source);
             return t.Video();
         }},
        {"a document without a host",
         [](TVideoPanel&, THtDocument& Doc) {
             // This document is laid out by itself and never belongs to a panel, so the video has
             // no parent for its window.
             Doc.Parse(VideoPage());
             Doc.CalcSize(300);
             return dynamic_cast<TVideoElement*>(Doc.GetElementbyId(u"v"_qs));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TVideoPanel t;
        t.Folder.Install();
        THtDocument doc;
        TVideoElement* v = c.Prepare(t, doc);
        ASSERT_NE(v, nullptr);
        v->Play();
        EXPECT_FALSE(v->Playing);
        EXPECT_FALSE(t.Folder.Calls().contains(u"libvlc_new"_qs));
    }
}

// The scheme is recognised whatever its case, and it needs the two slashes: http:a.mp4 has a colon
// but none, so it goes over as a path. The non-ASCII path has to reach the library unchanged.
TEST(VideoElement, AddressesWithASchemeAreLocationsAndTheRestFilePathsInUtf8)
{
    const struct
    {
        const char* Src;
        const char* Kind;
    } cases[] = {
        {"http://example.com/a.mp4", "location"},
        {"HTTPS://example.com/a.mp4", "location"},
        {"rtsp://camera.local/live", "location"},
        {"file:///tmp/a.mp4", "location"},
        {"http:a.mp4", "path"},
        {"/tmp/видео ñ.mp4", "path"},
        {"clips/a.mp4", "path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Src);
        TVideoPanel t;
        t.Folder.Install();
        const QString src = QString::fromUtf8(c.Src);
        t.Show(VideoPage(src));
        t.Video()->Play();
        const QStringList calls = t.Folder.Calls();
        // The address is in the second call, right after the new instance, so the list must be
        // long enough before it is indexed.
        ASSERT_GE(calls.size(), 2);
        EXPECT_EQ(calls[1], QStringLiteral("libvlc_media_new_%1 i1 %2").arg(QString::fromLatin1(c.Kind), src));
    }
}

// Playing and showing are separate states: a box without height or display hides the window but
// does not stop the player.
TEST(VideoElement, APlayingVideoWithoutHeightOrDisplayKeepsItsWindowHidden)
{
    const struct
    {
        const char* Case;
        const char* StyleAtStart;
        const char* StyleWhilePlaying;
    } cases[] = {
        {"no height from the start", "height:0px", ""},
        {"its height taken while playing", "", "height:0px"},
        {"display none while playing", "", "display:none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TVideoPanel t;
        t.Folder.Install();
        t.Show(VideoPage(u"clip.mp4"_qs, QString::fromLatin1(c.StyleAtStart)));
        t.Video()->Play();
        ASSERT_TRUE(t.Video()->Playing);
        if (*c.StyleWhilePlaying) {
            // Seeing the window first makes sure that it is the added style that hides it later.
            EXPECT_TRUE(t.Window()->isVisible());
            t.Video()->AddCSS(QString::fromLatin1(c.StyleWhilePlaying));
            // The added CSS changes nothing until the styles are worked out again.
            t.Panel.Doc()->RecalcStyles();
        }
        t.Panel.Repaint();
        t.Grab();
        EXPECT_TRUE(t.Video()->Playing);
        EXPECT_FALSE(t.Window()->isVisible());
    }
}

// Scroll moves by a distance, so the steps add up: the window's top goes from 10 to 10 - 40 = -30
// and then to -30 - 400 = -430. Even wholly out of view it keeps its 160 by 90. The tall page
// below provides the room to scroll.
TEST(VideoElement, TheWindowFollowsTheBoxWhenThePanelScrollsAndKeepsItsSize)
{
    TVideoPanel t;
    t.Folder.Install();
    t.Show(VideoPage() + TallPage(1000));
    t.Video()->Play();
    t.Panel.Scroll(0, 40);
    t.Grab();
    EXPECT_EQ(t.Window()->geometry(), QRect(20, -30, 160, 90));
    t.Panel.Scroll(0, 400);
    t.Grab();
    EXPECT_EQ(t.Window()->geometry(), QRect(20, -430, 160, 90));
}

TEST(VideoElement, OtherButtonsOnTheWindowReachTheBoxAtTheirPointInTheDocument)
{
    TVideoPanel t;
    t.Folder.Install();
    t.Show(VideoPage());
    t.Video()->Play();
    // (5, 5) on the window is (25, 15) in the document: on the box, so the video stops.
    t.ClickWindow(Qt::RightButton, QPoint(5, 5));
    EXPECT_FALSE(t.Video()->Playing);
    // (150, 80) on the window is (170, 90) in the document, still inside a box that ends at (180,
    // 100), so the stopped video starts again.
    t.ClickWindow(Qt::MiddleButton, QPoint(150, 80));
    EXPECT_TRUE(t.Video()->Playing);
}

// The positioned blocks give the page layers above and below the video. A click handled once per
// layer would toggle it repeatedly: a second handling would leave it stopped, and a third would
// make another instance. Checking both the state and the count catches either.
TEST(VideoElement, OneClickStartsTheVideoOnceWhateverTheLayersOfThePage)
{
    TVideoPanel t;
    t.Folder.Install();
    t.Show(VideoPage() + u"<div style=\"position:relative;z-index:5;height:20px\">above</div>"
                         "<div style=\"position:relative;z-index:-1;height:20px\">below</div>"_qs);
    t.Click(QPoint(100, 50));
    EXPECT_TRUE(t.Video()->Playing);
    EXPECT_EQ(t.Folder.Calls().count(u"libvlc_new"_qs), 1);
}

// The other video takes i1 and p1, so the one being freed owns i2 and p2. Its clean-up must name
// only those, and must leave w's player running.
TEST(VideoElement, FreeingTheVideoStopsAndReleasesItsPlayerAndInstanceInEveryState)
{
    const struct
    {
        const char* Case;
        std::function<void(TVideoElement*)> Before;
        QStringList Released;
    } cases[] = {
        {"never started", [](TVideoElement*) {}, {}},
        {"playing", [](TVideoElement* V) { V->Play(); },
         {u"libvlc_media_player_stop p2"_qs, u"libvlc_media_player_release p2"_qs, u"libvlc_release i2"_qs}},
        {"paused", [](TVideoElement* V) { V->Play(); V->Pause(); },
         {u"libvlc_media_player_stop p2"_qs, u"libvlc_media_player_release p2"_qs, u"libvlc_release i2"_qs}},
        // Stopped already: what is left is to release it.
        {"stopped", [](TVideoElement* V) { V->Play(); V->Stop(); },
         {u"libvlc_media_player_release p2"_qs, u"libvlc_release i2"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TVideoPanel t;
        t.Folder.Install();
        t.Show(VideoPage() + u"<video id=w style=\"width:50px;height:20px\"><source src=w.mp4></source></video>"_qs);
        t.Video("w")->Play(); // the library is loaded in every case
        c.Before(t.Video());
        // The guarded pointer turns null when the window is deleted, so it shows that the window
        // goes together with its element and not at some later time.
        const QPointer<TVideoControl> window = t.Window();
        // Taken after the case's own calls, so that only what freeing adds is compared.
        const QStringList before = t.Folder.Calls();
        t.Panel.Doc()->FreeElement(t.Video());
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(t.Folder.Calls().mid(before.size()), c.Released);
    }
}

// The arguments have to be set before Play, as they are handed over when the instance is made.
// After the failure nothing else may be called, not even a release, because there is no instance
// to release.
TEST(VideoElement, AnInstanceTheLibraryCannotMakeEndsTheStartWithAWarning)
{
    TVideoPanel t;
    t.Folder.Install();
    SetVLCArguments({u"--fixture-fail"_qs});
    t.Show(VideoPage());
    t.Video()->Play();
    EXPECT_FALSE(t.Video()->Playing);
    EXPECT_FALSE(t.Window()->isVisible());
    EXPECT_EQ(t.Folder.Calls(), QStringList{u"libvlc_new --fixture-fail"_qs});
    // Exactly one warning is expected, and it has to name the address so that the user can tell
    // which video failed.
    ASSERT_EQ(t.Warnings.Texts().size(), 1);
    EXPECT_TRUE(t.Warnings.Texts().front().contains(u"clip.mp4")) << t.Warnings.Texts().front().toStdString();
}
