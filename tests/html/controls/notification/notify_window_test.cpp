// The notification window on the screen: its place, its picture through the key colour,
// and its life on the real animation thread (driven by the test clock).
#include "html/controls/notification/notify_test_util.h"

#include "html/controls/notification/screen_size.h"
#include "html/controls/notification/show_notification.h"
#include "platform/graphics/text_measurer.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Steps the animation thread until Done holds, running the window thread's queue (the
// window's requests, its timer, deferred deletes) between steps; false after 5 s.
template <class F>
bool StepUntil(F Done)
{
    return QTest::qWaitFor(
        [&] {
            StepAnimation(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return Done();
        },
        5000);
}

int CountPixels(const QImage& Image, const std::function<bool(QRgb)>& Test)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += Test(Image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(NotifyWindow, ShowsCentredOnTheScreenWhereAsked)
{
    ASSERT_EQ(PrimaryScreenSize(), (TSize{800, 800})) << "the offscreen platform's screen";
    struct
    {
        int Width, Left, Top, X, Y;
    } cases[] = {
        {600, -1, -1, 100, 325},
        {600, -1, 40, 100, 40},
        {600, 30, -1, 30, 325},
        {900, -1, -1, -50, 325}, // wider than the screen: halved toward zero
    };
    for (const auto& c : cases) {
        TRecordingNotifyWindow w;
        w.SetWidth(c.Width);
        w.AnimatedShow(c.Left, c.Top);
        EXPECT_EQ(w.geometry(), QRect(c.X, c.Y, c.Width, 150)) << c.Width << " at " << c.Left << ", " << c.Top;
        EXPECT_TRUE(w.isVisible());
        EXPECT_NEAR(w.windowOpacity(), 10 / 255.0, 0.01);
    }
}

TEST(NotifyWindow, OutsideTheRoundedBoxTheWindowIsTransparent)
{
    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    TRecordingNotifyWindow w;
    w.HTML = QStringLiteral("Saved");
    w.AnimatedShow(0, 0);
    const QImage image = w.grab().toImage();
    ASSERT_EQ(image.size(), QSize(600, 150));
    // The corners lie outside the rounded box, and so does the strip below it.
    for (const QPoint p : {QPoint(0, 0), QPoint(599, 0), QPoint(2, 2), QPoint(300, 149), QPoint(590, 60)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << ", " << p.y();
    EXPECT_EQ(image.pixel(300, 40), 0xFF888888u) << "the box";
    EXPECT_EQ(image.pixel(0, 60), 0xFFFFFFFFu) << "its white border";
    EXPECT_GT(CountPixels(image, [](QRgb c) { return qAlpha(c) == 255 && qRed(c) > 0xE0 && qBlue(c) > 0xE0; }), 20)
        << "light text in it";
    // The key colour itself is never shown.
    EXPECT_EQ(CountPixels(image, [](QRgb c) { return c == THtNotifyWindow::KeyColor; }), 0);
    EXPECT_GT(CountPixels(w.Surface(), [](QRgb c) { return c == THtNotifyWindow::KeyColor; }), 0);
}

TEST(NotifyWindow, ABoxWithAShadowGetsNoKeyColour)
{
    TRecordingNotifyWindow w;
    w.Styles().Add(QStringLiteral(".htnotifywindow {box-shadow: 4px 4px 6px black}"));
    w.AnimatedShow(0, 0);
    const QImage image = w.grab().toImage();
    EXPECT_EQ(CountPixels(w.Surface(), [](QRgb c) { return c == THtNotifyWindow::KeyColor; }), 0);
    EXPECT_EQ(image.pixel(300, 40), 0xFF888888u);
    EXPECT_GT(qAlpha(image.pixel(590, 112)), 0) << "the shadow beside the box";
}

TEST(NotifyWindow, NothingIsBuiltBeforeItShows)
{
    TRecordingNotifyWindow w;
    w.show();
    w.grab();
    EXPECT_EQ(w.Doc, nullptr);
}

TEST(NotifyWindow, ShowHtmlNotificationFreesItsWindowAfterTheFade)
{
    SettleAnimation();
    // Windows of the threaded tests stay small: Qt paints large images on its own thread
    // pool, which ThreadSanitizer cannot follow.
    ShowHtmlNotification(QStringLiteral("Done"), 1, 200, 60, 5, 7);
    const std::vector<THtNotifyWindow*> windows = NotifyWindows();
    ASSERT_EQ(windows.size(), 1u);
    QPointer<THtNotifyWindow> w = windows.front();
    EXPECT_EQ(w->geometry(), QRect(300, 370, 200, 60)) << "centred whatever the last two arguments";
    EXPECT_TRUE(w->FreeAfterHide);
    w->AnimationTime = 20;
    w->grab();
    EXPECT_NE(w->Doc, nullptr);
    EXPECT_TRUE(StepUntil([&] { return !w->Showing; })) << "faded in, shown, and the timer started the fade-out";
    EXPECT_TRUE(StepUntil([&] { return w.isNull(); }));
}

TEST(NotifyWindow, WithoutFreeAfterHideItStaysHiddenWithItsDocument)
{
    SettleAnimation();
    auto w = std::make_unique<THtNotifyWindow>();
    w->SetBounds(0, 0, 200, 60);
    w->HTML = QStringLiteral("First");
    w->AnimationTime = 20;
    w->ShowTime = -100; // counts as 0
    w->AnimatedShow(-1, -1);
    w->grab();
    THtDocument* doc = w->Doc.get();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(StepUntil([&] { return w->Alfa == THtNotifyWindow::FullAlfa; }));
    EXPECT_NEAR(w->windowOpacity(), 230 / 255.0, 0.01);
    // What changes now is not shown: the document is built once.
    w->HTML = QStringLiteral("Second");
    EXPECT_TRUE(StepUntil([&] { return !w->isVisible(); }));
    EXPECT_EQ(w->Alfa.load(), 0);
    EXPECT_EQ(w->HTimer, 0u);
    StepAnimation(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(NotifyWindows().size(), 1u);
    EXPECT_EQ(w->Doc.get(), doc);
}

// The window leaves the animation thread in its destructor: a window freed by its
// owner in the middle of a fade is never stepped again, and the requests of its last
// steps, still queued, never reach it.
TEST(NotifyWindow, AWindowFreedMidFadeIsNeverCalledAgain)
{
    SettleAnimation();
    TComponent owner;
    auto* w = new TRecordingNotifyWindow;
    // Small, as a notification is: Qt's raster engine converts a large surface on its own
    // threads, whose hand-over ThreadSanitizer cannot see.
    w->SetBounds(0, 0, 200, 60);
    // The same window, but with an owner, and its requests go to the real window.
    auto* real = new THtNotifyWindow(&owner);
    real->SetBounds(0, 0, 200, 60);
    std::shared_ptr<TRecordingNotifyWindow::TLog> log = w->Log;
    w->AnimatedShow(0, 0);
    real->AnimatedShow(0, 0);
    ASSERT_TRUE(StepAnimation(10));
    ASSERT_TRUE(StepAnimation(10));
    EXPECT_FALSE(log->Take().empty());
    delete w;
    ASSERT_TRUE(StepAnimation(10)); // leaves requests of real's step queued
    EXPECT_EQ(owner.ComponentCount(), 1);
    delete real;
    EXPECT_EQ(owner.ComponentCount(), 0);
    ASSERT_TRUE(StepAnimation(10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log->Take().empty());
}

// Quitting the application ends the event loop with a fade under way: the window that
// would have freed itself goes at once, and the animation thread steps on without it.
TEST(NotifyWindow, QuittingDuringAFadeFreesASelfFreeingWindow)
{
    SettleAnimation();
    ShowHtmlNotification(QStringLiteral("Bye"), 2000, 200, 60, -1, -1);
    QPointer<THtNotifyWindow> w = NotifyWindows().front();
    ASSERT_TRUE(StepAnimation(10));
    EXPECT_TRUE(w->Showing);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(StepAnimation(10));
}
