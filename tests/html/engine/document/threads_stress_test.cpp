// Documents that animate, load images in the background and end, over and over, while
// the animation and image loader threads run freely: run under ThreadSanitizer by
// `make tsan`, where any unguarded access between the threads is reported.
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/thread_test_util.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/image_loader.h"
#include "html/markup/support/gif_fixture.h"
#include "platform/system/library_mode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A host control that does what a panel does when a library's thread tells it the
// document changed.
class TRepaintingControl : public THtDocumentControl
{
public:
    explicit TRepaintingControl(THtDocument& Doc) : fDoc(Doc) {}
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override {}
    void WMDocChanged() override
    {
        if (fDoc.Changed()) {
            fDoc.CalcStyle(fDoc.Styles.get());
            fDoc.SetChanged(false);
        }
        if (fDoc.NeedRecalc)
            fDoc.Recalc();
        fDoc.Repaint();
    }

private:
    THtDocument& fDoc;
};

struct TSubscriber
{
    void Step(int32_t Ms) { Total += Ms; }
    std::atomic<int64_t> Total{0};
};

TEST(EngineThreads, DocumentsAnimateLoadImagesAndEndWhileTheThreadsRun)
{
    // The clock runs on its own thread, a step at a time, until the rounds are over.
    std::atomic<bool> done{false};
    std::thread ticker([&done] {
        TSteppedThreadClock& clock = TestThreadClock();
        for (int i = 0; i < 200000 && !done; ++i) {
            const int64_t sleeps = clock.Sleeps();
            clock.Advance(10);
            clock.WaitForSleeps(sleeps + 1, std::chrono::milliseconds(2));
        }
    });
    TSubscriber subscriber;
    const THtAnimationProc proc(&subscriber, &TSubscriber::Step);
    QImage picture = WhiteImage(200, 120);
    for (int round = 0; round < 40; ++round) {
        SetIsLibrary(round % 4 == 3);
        auto doc = std::make_unique<THtDocument>();
        TRepaintingControl control(*doc);
        doc->Control = &control;
        doc->BackgroundImageLoading = true;
        doc->OnGetImage = [](THtDocument*, const QString& Url, TElement*) {
            return Url.endsWith(u".gif") ? MakeGif({2, 3}) : PngBytes(0xFF00FF00);
        };
        doc->Parse(QStringLiteral("<style>#x {width:50px; color:blue; transition: width 60ms, color 60ms}"
                                  "#x:hover {width:150px; color:red}</style><div id=x>text</div>"));
        TElement* x = doc->GetElementbyId(QStringLiteral("x"));
        DrawOn(*doc, picture, Rect(0, 0, 200, 120));
        {
            // What the mouse routing and image elements do, under the document's lock.
            std::lock_guard lock(doc->Sc);
            x->Style()->ApplyPseudoClass(pcHover, round % 2 == 0);
            doc->RecalcStyles();
            doc->GetImage(QStringLiteral("a.gif"), nullptr);
            doc->GetImage(QStringLiteral("b.png"), nullptr);
            doc->SetFlag(efHasAnimatedImages, true);
        }
        doc->SubscribetoAnimation();
        if (round % 3 == 0)
            AnimationThread().Subscribe(proc);
        // Some documents end at once, with their requests still queued or in service.
        for (int i = 0; i < round % 5; ++i) {
            QCoreApplication::processEvents();
            DrawOn(*doc, picture, Rect(0, 0, 200, 120));
            doc->OnMouseMove(10 + i, 10, TShiftState());
            if (i == 2)
                doc->ResetImageCache();
        }
        if (round % 3 == 2)
            AnimationThread().Unsubscribe(proc);
        doc.reset();
    }
    SetIsLibrary(false);
    AnimationThread().Unsubscribe(proc);
    AnimationThread().Unsubscribe(proc);
    done = true;
    ticker.join();
    EXPECT_TRUE(SettleAnimation());
    EXPECT_TRUE(ImageLoader().WaitIdle(ThreadTestTimeout));
    QCoreApplication::processEvents();
}

} // namespace
