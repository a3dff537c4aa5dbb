// The page size and orientation a document asks for.
#include "html/engine/document/document.h"
#include "platform/graphics/text_measurer.h"
#include "platform/system/debug_output.h"

#include <gtest/gtest.h>

namespace page_bounds_test {

namespace {

struct TBounds
{
    int32_t Width, Height;
    TCSSOrientation Orientation;
    bool operator==(const TBounds&) const = default;
};

void PrintTo(const TBounds& B, std::ostream* os)
{
    *os << B.Width << " x " << B.Height << (B.Orientation == coLandscape ? " landscape" : " portrait");
}

TBounds BoundsOf(const THtDocument& Doc)
{
    return {Doc.PageWidth, Doc.PageHeight, Doc.Orientation};
}

TBounds Bounds(const QString& Css, TCSSOrientation Custom, const QString& Size)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>%1</style><p>text</p>").arg(Css));
    doc.GetPageBounds(Custom, Size);
    return BoundsOf(doc);
}

TEST(PageBounds, SizesFromTheRuleOrTheCaller)
{
    struct Case
    {
        const char* css;
        TCSSOrientation custom;
        const char* size;
        TBounds expected;
    };
    const Case cases[] = {
        {"@page { size: A4 landscape }", coDefault, "", {297, 210, coLandscape}},
        {"@page { size: A4 }", coDefault, "", {210, 297, coPortrait}},
        {"@page { size: A4 landscape }", coPortrait, "A5", {148, 210, coPortrait}},
        {"@page { size: A4 }", coLandscape, "", {297, 210, coLandscape}},
        {"", coDefault, "letter landscape", {279, 216, coLandscape}},
        {"", coDefault, "150mm 100mm", {150, 100, coPortrait}},
        {"", coDefault, "150mm 100mm landscape", {100, 150, coLandscape}},
        {"", coDefault, "1in 2in", {25, 51, coPortrait}},
        // Pixels at 96 DPI, halves to even: 240 px are 63.5 mm, 720 px 190.5 mm.
        {"", coDefault, "240px 720px", {64, 190, coPortrait}},
        // Names are matched exactly, with case.
        {"", coDefault, "a4", {0, 0, coPortrait}},
        {"@page { size: legal }", coDefault, "", {216, 356, coPortrait}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bounds(QString::fromLatin1(c.css), c.custom, QString::fromLatin1(c.size)), c.expected)
            << c.css << " / " << c.size;
}

// The margins the @page rule declares, 4 mm on every side it leaves open or gives a
// margin no page can have.
TEST(PageBounds, MarginsFromTheRuleOrFourMillimetres)
{
    const struct
    {
        const char* css;
        int32_t top, right, bottom, left;
    } cases[] = {
        {"body { margin: 30px }", 15, 15, 15, 15},
        {"body { margin: 30px } @page { margin: 1in }", 96, 96, 96, 96},
        {"@page { margin-top: 10mm; margin-left: 20px }", 38, 15, 15, 20},
        {"@page { margin: 0 }", 0, 0, 0, 0},
        {"@page { margin: 5% auto -1mm 2em }", 15, 15, 15, 32},
        {"@media screen { @page { margin: 1in } }", 15, 15, 15, 15},
    };
    for (const auto& c : cases) {
        THtDocument doc;
        doc.Parse(QStringLiteral("<style>%1</style><p>text</p>").arg(QString::fromLatin1(c.css)));
        doc.Media = cmPrint;
        doc.GetPageBounds(coDefault, QString());
        const auto& m = doc.Style()->Margin();
        EXPECT_EQ(m[0].MeasureToPixels(), c.top) << c.css;
        EXPECT_EQ(m[1].MeasureToPixels(), c.right) << c.css;
        EXPECT_EQ(m[2].MeasureToPixels(), c.bottom) << c.css;
        EXPECT_EQ(m[3].MeasureToPixels(), c.left) << c.css;
    }
}

// A printed page keeps its content inside the margins the rule declares.
TEST(PageBounds, PrintedPagesUseTheDeclaredMargins)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>@page { margin: 20mm 10mm }</style><p style='margin: 0'>text</p>"));
    ASSERT_TRUE(doc.GeneratePagesforPrint(210, 297));
    // 20 mm are 76 px, 10 mm 38 px at 96 DPI.
    EXPECT_EQ(doc.PageBand(), Rect(38, 76, 794 - 38, 1123 - 76));
}

// A size word that names no page keeps the page and is reported once on the debug
// output, however often the bounds are read.
TEST(PageBounds, UnknownSizeWordsAreReportedOnce)
{
    ScopedDebugOutputCapture capture;
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>@page { size: C5 }</style><p>text</p>"));
    doc.GetPageBounds(coDefault, QStringLiteral("A5"));
    for (int i = 0; i < 3; ++i) {
        doc.GetPageBounds(coDefault, QString());
        EXPECT_EQ(BoundsOf(doc), (TBounds{148, 210, coPortrait}));
    }
    doc.GetPageBounds(coDefault, QStringLiteral("A4 sideways"));
    doc.GetPageBounds(coDefault, QStringLiteral("A4 sideways"));
    doc.GetPageBounds(coDefault, QStringLiteral("A4 landscape"));
    doc.GetPageBounds(coDefault, QStringLiteral("150mm 100mm portrait"));
    doc.GetPageBounds(coDefault, QStringLiteral("auto"));
    const QStringList lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(u"\"C5\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(u"\"sideways\"")) << lines[1].toStdString();
}

// The same call gives the same page: a call that reads no size keeps the page and turns
// it only when the orientation changes.
TEST(PageBounds, RepeatedCallsAreStable)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>no size anywhere</p>"));
    doc.GetPageBounds(coDefault, QStringLiteral("A4"));
    ASSERT_EQ(BoundsOf(doc), (TBounds{210, 297, coPortrait}));
    const struct
    {
        TCSSOrientation custom;
        TBounds expected;
    } steps[] = {
        {coLandscape, {297, 210, coLandscape}}, {coLandscape, {297, 210, coLandscape}},
        {coDefault, {297, 210, coLandscape}},   {coPortrait, {210, 297, coPortrait}},
        {coPortrait, {210, 297, coPortrait}},
    };
    for (const auto& step : steps) {
        doc.GetPageBounds(step.custom, QString());
        EXPECT_EQ(BoundsOf(doc), step.expected);
    }

    THtDocument ruled;
    ruled.Parse(QStringLiteral("<style>@page { size: A4 landscape }</style><p>text</p>"));
    for (int i = 0; i < 3; ++i) {
        ruled.GetPageBounds(coDefault, QString());
        EXPECT_EQ(BoundsOf(ruled), (TBounds{297, 210, coLandscape}));
    }
}

// A size that is no name and no length keeps the page; nothing raises.
TEST(PageBounds, SizesThatDoNotParseKeepThePage)
{
    THtDocument doc;
    doc.Parse(QStringLiteral("<p>text</p>"));
    doc.GetPageBounds(coDefault, QStringLiteral("A5"));
    for (const char* size : {"huge", "-", "  ", "mm 100mm", "A6"}) {
        EXPECT_NO_THROW(doc.GetPageBounds(coDefault, QString::fromLatin1(size))) << size;
        EXPECT_EQ(BoundsOf(doc), (TBounds{148, 210, coPortrait})) << size;
    }
    // A rule that makes the page element running leaves it in no list of the document.
    THtDocument running;
    running.Parse(QStringLiteral("<style>@page { position: running(footer); size: A4 }</style><p>text</p>"));
    running.GetPageBounds(coDefault, QString());
    EXPECT_EQ(BoundsOf(running), (TBounds{210, 297, coPortrait}));
    EXPECT_TRUE(running.RunningElements.empty());
    // "landscape" alone turns the page it keeps.
    doc.GetPageBounds(coDefault, QStringLiteral("landscape"));
    EXPECT_EQ(BoundsOf(doc), (TBounds{210, 148, coLandscape}));
    // One length gives the width only.
    doc.GetPageBounds(coDefault, QStringLiteral("100mm"));
    EXPECT_EQ(BoundsOf(doc).Width, 100);
}

} // namespace

} // namespace page_bounds_test
