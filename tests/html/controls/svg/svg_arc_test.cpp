// The endpoint-to-centre conversion of elliptical arcs.
#include "html/controls/svg/svg_arc.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(SVGArc, AHalfCircleSweepsByItsFlag)
{
    TSVGArc a;
    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, 5, 5, 0, 0, 1, a));
    EXPECT_NEAR(a.CX, 5, 1e-9);
    EXPECT_NEAR(a.CY, 0, 1e-9);
    EXPECT_NEAR(a.RX, 5, 1e-9);
    EXPECT_NEAR(a.StartAngle, 180, 1e-6);
    EXPECT_NEAR(a.SweepAngle, 180, 1e-6); // clockwise on screen

    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, 5, 5, 0, 0, 0, a));
    EXPECT_NEAR(a.SweepAngle, -180, 1e-6);
}

TEST(SVGArc, TheLargeArcFlagPicksTheCentre)
{
    TSVGArc small, large;
    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, 10, 10, 0, 0, 1, small));
    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, 10, 10, 0, 1, 1, large));
    EXPECT_NEAR(small.CY, std::sqrt(75.0), 1e-9);
    EXPECT_NEAR(large.CY, -std::sqrt(75.0), 1e-9);
    EXPECT_NEAR(small.SweepAngle, 60, 1e-6);
    EXPECT_NEAR(large.SweepAngle, 300, 1e-6);
}

TEST(SVGArc, RadiiTooSmallGrowToSpanTheEndPoints)
{
    TSVGArc a;
    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, 1, 1, 0, 0, 1, a));
    EXPECT_NEAR(a.RX, 5, 1e-9);
    EXPECT_NEAR(a.RY, 5, 1e-9);
    ASSERT_TRUE(SVGArcToCenter(0, 0, 10, 0, -1, 1, 0, 0, 1, a)); // a negative radius counts as positive
    EXPECT_NEAR(a.RX, 5, 1e-9);
}

TEST(SVGArc, DegenerateArcsGiveNone)
{
    TSVGArc a;
    EXPECT_FALSE(SVGArcToCenter(3, 4, 3, 4, 5, 5, 0, 0, 1, a)); // to its own start
    EXPECT_FALSE(SVGArcToCenter(0, 0, 10, 0, 0, 5, 0, 0, 1, a));
    EXPECT_FALSE(SVGArcToCenter(0, 0, 10, 0, 5, NAN, 0, 0, 1, a));
}

// Enlarged radii put both end points on the diameter, where rounding can carry the
// cosine of the sweep just past -1: the angles stay numbers all the same.
TEST(SVGArc, RoundingNeverGivesNotANumber)
{
    TSVGArc a;
    for (int i = 1; i < 400; ++i) {
        const double x2 = i * 0.37, y2 = i * -0.113;
        for (const double rotation : {0.0, 17.0, 45.0, 90.0, 333.3}) {
            ASSERT_TRUE(SVGArcToCenter(0.1, 0.3, x2, y2, 1e-3, 2e-3, rotation, 0, 1, a));
            ASSERT_TRUE(std::isfinite(a.SweepAngle) && std::isfinite(a.StartAngle)) << i << ' ' << rotation;
            EXPECT_NEAR(std::fabs(a.SweepAngle), 180, 1e-3);
        }
    }
}

} // namespace
