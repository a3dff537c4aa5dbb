// The kit's balloon hint: its title and the time after which it hides itself.
#include "platform/widgets/balloon_hint.h"

#include <QFont>
#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(BalloonHint, ATitleAddsABoldLineAboveTheDescription)
{
    // Both hints get the same description and position, so any difference in size comes from the
    // title.
    TBalloonHint plain;
    plain.SetDescription(QStringLiteral("a description"));
    plain.ShowHint(TPoint{300, 300});
    const QSize without = plain.HintWindow()->size();

    TBalloonHint titled;
    titled.SetDescription(QStringLiteral("a description"));
    const QString title = QStringLiteral("A much longer title than the description");
    titled.SetTitle(title);
    EXPECT_EQ(titled.Title(), title);
    titled.ShowHint(TPoint{300, 300});
    const QSize with = titled.HintWindow()->size();
    EXPECT_GT(with.height(), without.height());
    // The title is drawn in the window's own font made bold. Measuring with that font gives the
    // least width at which the title is not cut off.
    QFont bold = titled.HintWindow()->font();
    bold.setBold(true);
    EXPECT_GE(with.width(), QFontMetrics(bold).horizontalAdvance(title));
    // Grabbing renders the window, so the painting code runs with a title set.
    EXPECT_FALSE(titled.HintWindow()->grab().isNull());
}

TEST(BalloonHint, HidesItselfAfterItsTimeOnlyWhenGivenOne)
{
    TBalloonHint hint;
    hint.SetDescription(QStringLiteral("x"));
    // Zero, the default, means the hint stays until it is hidden, so showing it starts no timer.
    EXPECT_EQ(hint.HideAfter(), 0);
    hint.ShowHint(TPoint{100, 100});
    EXPECT_FALSE(hint.HideTimer()->isActive());
    hint.HideHint();

    hint.SetHideAfter(2000);
    hint.ShowHint(TPoint{100, 100});
    ASSERT_TRUE(hint.HideTimer()->isActive());
    EXPECT_EQ(hint.HideTimer()->interval(), 2000);
    EXPECT_TRUE(hint.HideTimer()->isSingleShot());
    // Fires the timer's signal directly, so the test need not wait two seconds.
    QMetaObject::invokeMethod(hint.HideTimer(), "timeout");
    EXPECT_FALSE(hint.ShowingHint());
    EXPECT_FALSE(hint.HintWindow()->isVisible());

    // Hiding by hand stops the clock.
    hint.ShowHint(TPoint{100, 100});
    // The time set above still holds, so this show started the timer again. Left running, it could
    // hide a later hint too early.
    hint.HideHint();
    EXPECT_FALSE(hint.HideTimer()->isActive());
}

} // namespace
