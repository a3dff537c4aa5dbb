// What every control shares: the TrueType test for font names and the error boundary of
// event handlers.
#include "html/controls/common/true_type_font.h"
#include "html/controls/support/panel_test_util.h"

#include "platform/components/application_errors.h"
#include "platform/runtime/exception.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(IsTrueTypeFont, NamesAnInstalledScalableFamilyInAnyAsciiCase)
{
    EXPECT_TRUE(IsTrueTypeFont(u"Liberation Sans"_qs));
    EXPECT_TRUE(IsTrueTypeFont(u"LIBERATION sans"_qs));
    EXPECT_FALSE(IsTrueTypeFont(u"No Such Family"_qs));
    EXPECT_FALSE(IsTrueTypeFont(QString()));
}

TEST(ControlErrors, AHandlersErrorStopsAtTheEventAndReachesTheApplication)
{
    QStringList errors;
    const TApplicationErrorHandler previous =
        SetApplicationErrorHandler([&](const QString& Message) { errors << Message; });
    {
        TShownPanel t;
        t.Show(u"<body style=\"margin:0\"><div style=\"height:50px\">x</div></body>"_qs);
        t.Panel.OnElementClick = [](TElement*) { throw Exception(u"handler failed"_qs); };
        t.Panel.AfterPaint = [](THtPanel*) { throw Exception(u"paint handler failed"_qs); };
        // Qt drops a move to where the pointer already is (an earlier test may have left it
        // at the same point): two points, so the panel sees the pointer come in.
        QTest::mouseMove(t.Panel.Viewport(), QPoint(40, 40));
        QTest::mouseMove(t.Panel.Viewport(), QPoint(20, 20));
        QTest::mousePress(t.Panel.Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(t.Panel.Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        t.Grab();
    }
    SetApplicationErrorHandler(previous);
    EXPECT_TRUE(errors.contains(u"handler failed"_qs));
    EXPECT_TRUE(errors.contains(u"paint handler failed"_qs));
}
