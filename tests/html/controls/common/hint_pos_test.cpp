// Where a control shows the title hint of an element.
#include "html/controls/common/hint_pos.h"

#include "html/controls/support/screen_test_util.h"
#include "html/engine/document/document.h"
#include "html/markup/graphics/surface.h"
#include "platform/graphics/text_measurer.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(CalcHintPos, BelowTheElementInTheUpperHalfAtItsTopInTheLowerOne)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight screen{600};
    QWidget control;
    control.show();
    const QPoint origin = control.mapToGlobal(QPoint(0, 0));
    THtDocument doc;
    doc.Parse(u"<div id=e style=\"width:41px;height:20px\"></div>"_qs);
    doc.DrawRect = Rect(0, 0, 400, 300);
    doc.CalcSize(0);
    TElement* e = doc.GetElementbyId(u"e"_qs);
    ASSERT_EQ(e->Rects(0).Width(), 41);
    ASSERT_EQ(e->Rects(0).Height(), 20);

    struct TCase
    {
        TPoint P; // on the screen
        float Scale;
        TPoint Expected;
    } cases[] = {
        // Half of 41 rounds to even.
        {{200, 100}, 1, {220, 120}},
        // Half the screen height is the element's bottom: still below.
        {{200, 280}, 1, {220, 300}},
        {{200, 281}, 1, {220, 281}},
        // Raised to X 100 and Y 0.
        {{10, 100}, 1, {100, 120}},
        {{200, -50}, 1, {220, 0}},
        // The scale moves the point; the side is chosen by the unscaled height.
        {{200, 275}, 2, {241, 315}},
    };
    for (const TCase& c : cases) {
        doc.Surface->SetScaleFactor(c.Scale);
        TPoint R;
        CalcHintPos(&control, e, {c.P.X - origin.x(), c.P.Y - origin.y()}, R);
        EXPECT_EQ(R, c.Expected) << c.P.X << "," << c.P.Y << " x" << c.Scale;
    }
}
