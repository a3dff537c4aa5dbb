/*
 * Exercises the background image loader through documents that request images from it. GetImage
 * returns an empty placeholder at once; the loader's thread later asks the document's OnGetImage,
 * or without one the engine-wide URL handler, then fills the placeholder and marks the document
 * for layout and repaint. The handlers write to locals of the test from that thread, so a test
 * waits until the loader is idle before it reads them or lets them go out of scope.
 */
#include "html/engine/document/image_loader.h"

#include "html/engine/support/document_test_util.h"
#include "html/engine/support/thread_test_util.h"

#include "html/engine/dom/engine_globals.h"
#include "html/markup/graphics/image.h"
#include "platform/runtime/code_page.h"
#include "platform/system/debug_output.h"
#include "platform/runtime/exception.h"
#include "platform/system/thread_name.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// A document that loads its images in the background, with its flags cleared.
struct TBackgroundDocument : THtDocument
{
    // A new document already asks for layout, so the flags are cleared here; if they are set
    // later, an image has arrived.
    TBackgroundDocument()
    {
        BackgroundImageLoading = true;
        NeedRecalc = NeedRepaint = false;
    }
};

// Replaces the engine-wide URL handler for a test.
struct TScopedGlobalUrl
{
    explicit TScopedGlobalUrl(TGetUrlEvent Handler) : fSaved(HtGlobal().OnGetUrl)
    {
        HtGlobal().OnGetUrl = std::move(Handler);
    }
    // Declared ahead of a document, this object is destroyed after it, so the handler stays in
    // place for as long as that document exists.
    ~TScopedGlobalUrl() { HtGlobal().OnGetUrl = fSaved; }

private:
    TGetUrlEvent fSaved;
};

// Gives false if the loader is still busy when the time is up. Callers assert on it, because
// images and flags are not settled before then.
bool WaitLoaderIdle()
{
    return ImageLoader().WaitIdle(ThreadTestTimeout);
}

TEST(ImageLoader, FillsPlaceholderFromOnGetImageOnItsOwnThread)
{
    TBackgroundDocument doc;
    QString thread;
    // Starts as non-null so that the null found at the end must have come from the handler's
    // argument.
    TElement* element = &doc; // the loader asks without an element
    doc.OnGetImage = [&](THtDocument* Sender, const QString& Url, TElement* E) {
        thread = CurrentThreadName();
        element = E;
        return Sender == &doc && Url == u"a.png" ? PngBytes(0xFF00FF00) : QByteArray();
    };
    THtImage* image = doc.GetImage(QStringLiteral("a.png"), nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(doc.GetImage(QStringLiteral("a.png"), nullptr), image); // cached at once
    ASSERT_TRUE(WaitLoaderIdle());
    EXPECT_TRUE(image->Loaded());
    EXPECT_EQ(image->Width(), 3);
    EXPECT_TRUE(doc.NeedRecalc && doc.NeedRepaint);
    EXPECT_EQ(thread, u"HtImageLoader");
    EXPECT_EQ(element, nullptr);
}

TEST(ImageLoader, WithoutOnGetImageTheEngineWideHandlerGivesTheText)
{
    TScopedGlobalUrl global([](THtDocument*, const QString& Url, TElement*) {
        // This handler returns text, so the bytes travel as Latin-1, one character for each byte,
        // which keeps binary data intact.
        return Url == u"b.png" ? BytesToLatin1String(PngBytes(0xFF0000FF, 4, 4)) : QString();
    });
    TBackgroundDocument doc;
    THtImage* image = doc.GetImage(QStringLiteral("b.png"), nullptr);
    ASSERT_TRUE(WaitLoaderIdle());
    EXPECT_EQ(image->Width(), 4);
    EXPECT_TRUE(doc.NeedRecalc && doc.NeedRepaint);
}

TEST(ImageLoader, WithNoHandlerPlaceholdersStayEmpty)
{
    TScopedGlobalUrl global(nullptr);
    TBackgroundDocument doc;
    THtImage* image = doc.GetImage(QStringLiteral("c.png"), nullptr);
    ASSERT_TRUE(WaitLoaderIdle());
    EXPECT_FALSE(image->Loaded());
    EXPECT_EQ(image->GI(), nullptr);
    // Nothing arrived, so the document has no reason to lay out or repaint.
    EXPECT_FALSE(doc.NeedRecalc || doc.NeedRepaint);
}

TEST(ImageLoader, RequestsDroppedBeforeServiceNeverReachTheirHandler)
{
    // The loader is kept busy with a first document while the others drop their requests.
    TLatch entered, release;
    TBackgroundDocument busy;
    busy.OnGetImage = [&](THtDocument*, const QString&, TElement*) {
        entered.Open();
        release.Wait();
        return QByteArray();
    };
    busy.GetImage(QStringLiteral("busy.png"), nullptr);
    // Once the handler has been entered, the loader's only thread is held until release opens, so
    // the requests made below must stay queued.
    ASSERT_TRUE(entered.Wait());

    int32_t calls = 0;
    auto handler = [&calls](THtDocument*, const QString&, TElement*) {
        ++calls;
        return PngBytes(0xFF000000);
    };
    TBackgroundDocument unsubscribed, reset;
    unsubscribed.OnGetImage = reset.OnGetImage = handler;
    // The placeholder can still be read at the end because unsubscribing leaves the image cache
    // alone. The one for r.png is not kept, since resetting the cache discards its images.
    THtImage* kept = unsubscribed.GetImage(QStringLiteral("u.png"), nullptr);
    reset.GetImage(QStringLiteral("r.png"), nullptr);
    ImageLoader().Unsubscribe(&unsubscribed);
    reset.ResetImageCache();
    release.Open();
    ASSERT_TRUE(WaitLoaderIdle());
    // The counter needs no lock: the loader is idle by now, so no handler can be running.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(kept->Loaded());
}

TEST(ImageLoader, RequestCancelledDuringItsFetchIsDropped)
{
    TBackgroundDocument doc;
    doc.OnGetImage = [&doc](THtDocument*, const QString&, TElement*) {
        // This runs on the loader's own thread, so Unsubscribe must not wait for the current
        // request to finish; it would be waiting for itself.
        ImageLoader().Unsubscribe(&doc); // what a document ending meanwhile does
        return PngBytes(0xFF000000);
    };
    THtImage* image = doc.GetImage(QStringLiteral("a.png"), nullptr);
    ASSERT_TRUE(WaitLoaderIdle());
    // The handler did return a valid picture, but the request was gone by then, so the bytes are
    // dropped.
    EXPECT_FALSE(image->Loaded());
    EXPECT_FALSE(doc.NeedRecalc || doc.NeedRepaint);
}

TEST(ImageLoader, RaisingHandlerIsLoggedAndLaterRequestsAreServed)
{
    ScopedDebugOutputCapture log;
    TBackgroundDocument doc;
    doc.OnGetImage = [](THtDocument*, const QString& Url, TElement*) {
        if (Url == u"bad.png")
            throw Exception(QStringLiteral("cannot fetch"));
        return PngBytes(0xFF000000);
    };
    // The failing request is queued first, so the second one loading shows that the thread
    // outlived the exception.
    THtImage* bad = doc.GetImage(QStringLiteral("bad.png"), nullptr);
    THtImage* good = doc.GetImage(QStringLiteral("good.png"), nullptr);
    ASSERT_TRUE(WaitLoaderIdle());
    EXPECT_FALSE(bad->Loaded());
    EXPECT_TRUE(good->Loaded());
    // The whole log is compared: one failure gives one line, made of the thread's name and the
    // message.
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("HtImageLoader: cannot fetch")});

    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a handler returning text.
    TScopedGlobalUrl global([](THtDocument*, const QString&, TElement*) -> QString {
        throw Exception(QStringLiteral("no network"));
    });
    TBackgroundDocument byUrl;
    byUrl.GetImage(QStringLiteral("x.png"), nullptr);
    ASSERT_TRUE(WaitLoaderIdle());
    EXPECT_EQ(log.Lines().last(), u"HtImageLoader: no network");
}

} // namespace
