// Path data read into a graphics path, checked on the path's points.
#include "html/controls/svg/svg_test_util.h"

#include "html/controls/svg/svg_path_data.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString Read(const QString& d)
{
    TGPGraphicsPath path(FillModeWinding);
    ReadSVGPath(d, path);
    return DescribePath(path);
}

struct TPathCase
{
    const char* Data;
    const char* Figures;
};

void PrintTo(const TPathCase& c, std::ostream* os)
{
    *os << '"' << c.Data << '"';
}

class PathData : public testing::TestWithParam<TPathCase>
{
};

TEST_P(PathData, GivesTheFigures)
{
    EXPECT_EQ(Read(QString::fromUtf8(GetParam().Data)), QString::fromUtf8(GetParam().Figures))
        << GetParam().Data;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PathData,
    testing::Values(
        // Numbers after a move are line-tos; a later move joins the figure by a line.
        TPathCase{"M 10 10 20 20 30 10", "M 10,10 L 20,20 L 30,10"},
        TPathCase{"M 0 0 L 10 0 M 20 0 L 30 0", "M 0,0 L 10,0 L 20,0 L 30,0"},
        TPathCase{"M 0 0 L 10 0 Z M 20 0 L 30 0", "M 0,0 L 10,0 L 0,0 M 20,0 L 30,0"},
        TPathCase{"m 5 5 l 10 0 l 0 10 z", "M 5,5 L 15,5 L 15,15 L 5,5"},
        TPathCase{"M 0 0 H 10 V 10 h -5 v 5", "M 0,0 L 10,0 L 10,10 L 5,10 L 5,15"},
        // After Z the pen is back where the last move put it.
        TPathCase{"m 5 5 l 10 0 l 0 10 z m 10 0 l 5 0", "M 5,5 L 15,5 L 15,15 L 5,5 M 15,5 L 20,5"},
        // Signs and second points start numbers; exponents belong to them.
        TPathCase{"L10-5", "M 0,0 L 10,-5"},
        TPathCase{"L.5.5", "M 0,0 L 0.5,0.5"},
        TPathCase{"M 1e1 2E1 L 1e-5,0 2.5e+1-1e0", "M 10,20 L 0,0 L 25,-1"},
        TPathCase{"M 1e 2 L 3 4", "M 1,0 L 3,4"},
        // Curves: the S reflects the previous second control point through its start.
        TPathCase{"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0", "M 0,0 C 0,10 10,10 10,0 C 10,-10 20,-10 20,0"},
        // Runs of segments: each starts where the last ended, relative points count from there.
        TPathCase{"M0 0 c 0 10 10 10 10 0 0 10 10 10 10 0",
                  "M 0,0 C 0,10 10,10 10,0 C 10,10 20,10 20,0"},
        TPathCase{"M0 0 C 0 10 10 10 10 0 s 10 -10 10 0 10 10 10 0",
                  "M 0,0 C 0,10 10,10 10,0 C 10,-10 20,-10 20,0 C 20,10 30,10 30,0"},
        // An S with no curve just before it reflects nothing.
        TPathCase{"M 5 5 S 10 10 20 5", "M 5,5 C 5,5 10,10 20,5"},
        TPathCase{"M0 0 C 0 10 10 10 10 0 L 20 0 S 30 10 40 0",
                  "M 0,0 C 0,10 10,10 10,0 L 20,0 C 20,0 30,10 40,0"},
        // A curve whose points are not all there is dropped.
        TPathCase{"M 0 0 L 1 1 C 1 2 3", "M 0,0 L 1,1"},
        // Numbers of unknown commands, before the first command and after Z are dropped.
        TPathCase{"5 5 M 0 0 Q 1 2 3 4 L 5 5", "M 0,0 L 5,5"},
        TPathCase{"M 0 0 L 10 0 Z 5 5 L 0 10", "M 0,0 L 10,0 L 0,0 M 0,0 L 0,10"},
        // A number missing from a pair reads 0; a letter alone does nothing.
        TPathCase{"M 5 5 L 10", "M 5,5 L 10,0"},
        TPathCase{"M 5 5 L", ""},
        // Degenerate arcs add nothing but move the pen.
        TPathCase{"M 0 0 A 0 5 0 0 1 10 0 L 10 10", "M 10,0 L 10,10"},
        TPathCase{"M 3 3 A 5 5 0 0 1 3 3 L 4 4", "M 3,3 L 4,4"}));

// Arc flags are one character each, so they may be written together.
TEST(PathData, ArcFlagsAreOneCharacterEach)
{
    EXPECT_EQ(Read(QStringLiteral("M0 0 A 5 5 0 0110 0")), Read(QStringLiteral("M0 0 A 5 5 0 0 1 10 0")));
    EXPECT_EQ(Read(QStringLiteral("M0 0 a5,5,0,0,1,10,0")), Read(QStringLiteral("M0 0 A 5 5 0 0 1 10 0")));
    EXPECT_NE(Read(QStringLiteral("M0 0 A 5 5 0 0 0 10 0")), Read(QStringLiteral("M0 0 A 5 5 0 0 1 10 0")));
}

TEST(PathData, ArcsJoinTheFigureAndEndAtTheirEndPoint)
{
    TGPGraphicsPath path(FillModeWinding);
    ReadSVGPath(u"M 0 0 A 5 5 0 0 1 10 0 L 10 10", path);
    const TGPRectF b = path.GetBounds();
    EXPECT_NEAR(b.X, 0, 1e-3);
    EXPECT_NEAR(b.Y, -5, 1e-3); // clockwise on screen from the left: over the top
    EXPECT_NEAR(b.GetRight(), 10, 1e-3);
    EXPECT_NEAR(b.GetBottom(), 10, 1e-3);
    EXPECT_EQ(path.QtPath().elementAt(0).type, QPainterPath::MoveToElement);
    for (int i = 1; i < path.QtPath().elementCount(); ++i)
        EXPECT_NE(path.QtPath().elementAt(i).type, QPainterPath::MoveToElement) << i;

    // A rotated arc: the ellipse's long axis turned upright, bulging to the right.
    TGPGraphicsPath rotated(FillModeWinding);
    ReadSVGPath(u"M 0 0 A 10 5 90 0 1 0 20", rotated);
    const TGPRectF r = rotated.GetBounds();
    EXPECT_NEAR(r.X, 0, 1e-3);
    EXPECT_NEAR(r.GetRight(), 5, 1e-2);
    EXPECT_NEAR(r.GetBottom(), 20, 1e-3);
    const QPointF end = rotated.QtPath().currentPosition();
    EXPECT_NEAR(end.x(), 0, 1e-3);
    EXPECT_NEAR(end.y(), 20, 1e-3);
}

// Whatever the text, reading ends, and every point and bound is finite.
TEST(PathData, AnyTextGivesFiniteFigures)
{
    const QStringList texts = {
        QStringLiteral("M 1e400 -1e400 L 3e38 3e38 l 3e38 3e38 l 3e38 3e38 h 1e39 v -1e39"),
        QStringLiteral("M 0 0 A 1e38 1e-38 1e38 1 1 3e38 -3e38 a 1e-30 1e-30 0 0 0 1e-30 0"),
        QStringLiteral("M 0 0 C 1e38 1e38 -1e38 1e38 3e38 0 s 3e38 3e38 3e38 3e38"),
        QStringLiteral("--..++,,e-E+ZzMm. - . 1e 1e- 1e+ 00000000000000000000000000000001.5"),
        QStringLiteral("M 0 0 L 1e99999999999999999 5 L 1e-99999999999999 5"),
        QStringLiteral("M 1 x 2 L3 4") + QChar(0) + QChar(0xD800) + QChar(0xFFFF) + QStringLiteral("5 6"),
        QStringLiteral("A 5 5 0 0 1"),
        QStringLiteral("M 0 0 L 12345678901234567890123456789012345678901234567890 1"),
    };
    for (const QString& text : texts) {
        TGPGraphicsPath path(FillModeWinding);
        ReadSVGPath(text, path);
        const TGPRectF b = path.GetBounds();
        for (float v : {b.X, b.Y, b.Width, b.Height})
            EXPECT_TRUE(std::isfinite(v)) << text.toStdString();
        for (int i = 0; i < path.QtPath().elementCount(); ++i) {
            const QPainterPath::Element e = path.QtPath().elementAt(i);
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << text.toStdString();
            EXPECT_LE(std::fabs(e.x), SVGCoordinateLimit * 1.01);
        }
    }
}

} // namespace
