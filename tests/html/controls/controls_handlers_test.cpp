// Every control that owns documents, with a host whose handlers (clicks, hovering, the
// mouse leaving a link, item drawing, hints showing, a tab change) give the control new
// HTML, captions or items from inside the engine's call: the mouse keeps moving and
// clicking over the result, and the control works afterwards.
#include "html/controls/common/balloon_hint.h"
#include "html/controls/notification/notify_window.h"
#include "html/controls/support/handler_controls.h"
#include "html/controls/support/screen_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Moves onto the link and off it, presses and releases on it, turns the wheel over it
// and paints, a few times over: each round meets what the handlers left of the last.
void Exercise(TControlUnderTest& C)
{
    for (int round = 0; round < 4; ++round) {
        QWidget& w = C.Target();
        const QPoint link = C.LinkPoint();
        SendEnter(w, link);
        SendMove(w, QPoint(w.width() - 2, w.height() - 2));
        SendMove(w, link);
        SendMove(w, link + QPoint(1, 1));
        QTest::mousePress(&w, Qt::LeftButton, {}, link);
        SendMove(w, link + QPoint(2, 0), Qt::LeftButton);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, link + QPoint(2, 0));
        SendWheel(w, link, -120);
        w.grab();
        SendMove(w, QPoint(w.width() - 2, w.height() - 2));
        LeaveWidget(w);
        QApplication::processEvents();
    }
}

} // namespace

TEST(ControlHandlers, HandlersThatRebuildTheirControlLeaveAWorkingControl)
{
    const TScopedScreenHeight screen{600};
    for (const TControlKind& kind : ControlKinds()) {
        for (const THandlerKind handler : {hkClick, hkHover, hkExit, hkDraw, hkHint, hkTabChange, hkWheel}) {
            std::unique_ptr<TControlUnderTest> control = kind.Make(handler);
            if (!control)
                continue;
            SCOPED_TRACE(testing::Message() << kind.Name << ", " << HandlerNames[handler]);
            TErrorLog errors;
            Exercise(*control);
            EXPECT_GT(control->Fired, 0) << "the handler never ran";
            control->ExpectWorks();
            EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join(u'\n').toStdString();
        }
    }
}

TEST(ControlHandlers, AHintWhoseImageRequestRebuildsItsDocumentShowsTheNewDescription)
{
    const TScopedScreenHeight screen{600};
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtBalloonHint hint;
    int requests = 0;
    // The request comes while the hint lays its document out to size its window.
    hint.OnGetURL = [&](THtDocument*, const QString&, TElement*) {
        if (++requests == 1) {
            hint.SetDescription(u"<b id=second>second</b>"_qs);
            hint.PrepareDoc();
        }
        return PngText();
    };
    hint.SetDescription(u"<img src=\"p.png\"> first"_qs);
    hint.ShowHint(TPoint{100, 100});
    QApplication::processEvents();
    EXPECT_EQ(requests, 1);
    hint.ShowHint(TPoint{100, 100});
    ASSERT_NE(hint.Doc(), nullptr);
    EXPECT_NE(hint.Doc()->GetElementbyId(u"second"_qs), nullptr);
    hint.HideHint();
}

TEST(ControlHandlers, ANotificationWhoseDocumentTheHostDropsWhileItPaintsBuildsItAgain)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtNotifyWindow window;
    int requests = 0;
    // The host lets the document go from the image request of its first paint.
    const TScopedGlobalUrl url([&](THtDocument*, const QString&, TElement*) {
        if (++requests == 1)
            window.Doc.reset();
        return PngText();
    });
    window.HTML = u"<img src=\"p.png\"><b id=text>text</b>"_qs;
    window.Showing = true;
    window.grab();
    EXPECT_EQ(window.Doc, nullptr);
    window.grab();
    ASSERT_NE(window.Doc, nullptr);
    EXPECT_NE(window.Doc->GetElementbyId(u"text"_qs), nullptr);
    window.Showing = false;
}
