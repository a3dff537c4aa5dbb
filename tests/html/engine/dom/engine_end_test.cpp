#include "html/engine/support/thread_test_util.h"

#include "html/engine/document/image_loader.h"
#include "html/engine/dom/engine_globals.h"
#include "html/engine/dom/engine_registry.h"

#include <gtest/gtest.h>

namespace {

// The engine ends and starts again as the test main starts it, for the tests after.
struct TEngineRestart
{
    ~TEngineRestart() { InitializeLibrariesForTests(); }
};

TEST(EngineEnd, StopsTheThreadsThenFreesTheSettings)
{
    TEngineRestart restart;
    ImageLoader();
    HtGlobal().Styles() << QStringLiteral("p { color: red }");
    ASSERT_TRUE(AnimationThreadStarted());
    EXPECT_TRUE(FinalizeEngine());
    EXPECT_FALSE(AnimationThreadStarted());
    EXPECT_FALSE(ImageLoaderStarted());
    EXPECT_TRUE(HtGlobal().Styles().isEmpty()); // a new settings object
}

TEST(EngineEnd, KeepsTheSettingsWhileTheLoaderIsStillInAHandler)
{
    TEngineRestart restart;
    TLatch entered, release;
    auto doc = std::make_unique<THtDocument>();
    doc->BackgroundImageLoading = true;
    doc->OnGetImage = [&](THtDocument*, const QString&, TElement*) {
        entered.Open();
        release.Wait();
        HtGlobal(); // what a URL handler may reach
        return QByteArray();
    };
    doc->GetImage(QStringLiteral("slow.png"), nullptr);
    ASSERT_TRUE(entered.Wait());
    THtImageLoader& loader = ImageLoader();
    THtGlobal* settings = &HtGlobal();
    EXPECT_FALSE(FinalizeEngine(std::chrono::milliseconds(20)));
    EXPECT_FALSE(AnimationThreadStarted());
    EXPECT_EQ(&HtGlobal(), settings);
    release.Open();
    // The loader left running ends after its request, before the document goes.
    EXPECT_TRUE(loader.WaitStopped(ThreadTestTimeout));
}

} // namespace
