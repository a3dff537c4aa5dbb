// Inline content, inline-blocks and floats read back from documents of fixed-size boxes
// (inline-blocks stand in for words) laid out at a fixed width.
#include "html/engine/support/layout_test_util.h"

#include <gtest/gtest.h>

namespace inline_layout_test {

namespace {

QString Word(const char* id, int32_t width, int32_t height = 20)
{
    return QStringLiteral("<span id=\"%1\" style=\"display:inline-block;width:%2px;height:%3px\"></span>")
        .arg(QString::fromUtf8(id))
        .arg(width)
        .arg(height);
}

QString Box(const char* id, const char* css, const QString& inner = QString())
{
    return QStringLiteral("<div id=\"%1\" style=\"%2\">%3</div>").arg(QString::fromUtf8(id), QString::fromUtf8(css), inner);
}

TEST(InlineLayout, InlineBlocksWrapToTheNextLineAndOneWiderThanTheLineIsCut)
{
    TLaidOutDocument d(Box("c", "display:block;width:300px",
                           Word("w1", 120) + Word("w2", 120) + Word("w3", 120) + Word("wide", 400, 10)));
    EXPECT_EQ(d["w1"]->Rects(0), Rect(0, 0, 120, 20));
    EXPECT_EQ(d["w2"]->Rects(0), Rect(120, 0, 240, 20));
    EXPECT_EQ(d["w3"]->Rects(0), Rect(0, 20, 120, 40));
    EXPECT_EQ(d["wide"]->Rects(0), Rect(0, 40, 300, 50));
    EXPECT_EQ(d["wide"]->StartLine, 2);
    EXPECT_EQ(d["c"]->CalcHeight, 50);
}

TEST(InlineLayout, TextThatDoesNotWrapKeepsWhatFollowsOnItsLine)
{
    // A 100 px line filled by a 90 px box, then a 40 px item: the line breaks before the
    // item only where the text around that break wraps (what browsers do).
    const QString word = Word("w", 90);
    const QString item = Word("i", 40);
    const QString run = QStringLiteral("<span id=\"i\">run</span>");
    struct
    {
        const char* name;
        QString markup;
        int32_t line; // on which the item starts
    } cases[] = {
        {"inline box in nowrap", Box("c", "width:100px;white-space:nowrap", word + " " + item), 0},
        {"inline box in pre", Box("c", "width:100px;white-space:pre", word + item), 0},
        {"text in nowrap", Box("c", "width:100px;white-space:nowrap", word + " " + run), 0},
        {"inline box, nowrap span", Box("c", "width:100px", "<span style=\"white-space:nowrap\">" + word + " " +
                                                                item + "</span>"), 0},
        {"inline box in normal text", Box("c", "width:100px", word + " " + item), 1},
        // The break before a nowrap span lies in its parent's wrapping text.
        {"nowrap span in normal text", Box("c", "width:100px", word + " <span style=\"white-space:nowrap\">" +
                                                                   run + "</span>"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLaidOutDocument d(c.markup);
        const TElement* i = d["i"];
        EXPECT_EQ(i->StartLine, c.line);
    }
}

TEST(InlineLayout, AnInlineElementCoversItsChildrenOnEachLinePlusItsDeltasAndOnePixel)
{
    TLaidOutDocument d(Box("c", "display:block;width:300px",
                           QStringLiteral("<span id=\"s\" style=\"padding-left:3px;padding-right:4px\">") +
                               Word("a", 50) + Word("b", 200) + Word("n", 100) + QStringLiteral("</span>") +
                               Word("after", 10) + QStringLiteral("<span id=\"empty\" style=\"font-size:12px\"></span>")));
    const TElement* s = d["s"];
    EXPECT_EQ(s->StartLine, 0);
    EXPECT_EQ(s->EndLine, 1);
    ASSERT_EQ(s->SelfRects.size(), 2u);
    EXPECT_EQ(s->Rects(0), Rect(0, 0, 253, 20)); // a and b from 3 px in, less the left padding
    EXPECT_EQ(s->Rects(1), Rect(0, 20, 105, 40)); // n, the right padding and one pixel
    EXPECT_EQ(s->CalcHeight, 20);
    // The pen moved past the right padding only.
    EXPECT_EQ(d["after"]->Rects(0).Left, 104);
    // Without children: a rectangle at the pen as high as the font size.
    const TElement* empty = d["empty"];
    ASSERT_EQ(empty->SelfRects.size(), 1u);
    EXPECT_EQ(empty->SelfRects[0].Left, 114);
    EXPECT_EQ(empty->SelfRects[0].Height(), 12);
    EXPECT_EQ(empty->CalcHeight, 12);
}

TEST(InlineLayout, LinesBesideALeftFloatStartAfterItUntilItsBottom)
{
    TLaidOutDocument d(Box("c", "display:block;width:300px;line-height:20px",
                           Box("f", "float:left;width:100px;height:50px") + Word("w1", 150) + Word("w2", 150) +
                               Word("w3", 150) + Word("w4", 150)));
    EXPECT_EQ(d["f"]->OuterRect, Rect(0, 0, 100, 50));
    EXPECT_EQ(d["w1"]->Rects(0), Rect(100, 0, 250, 20));
    EXPECT_EQ(d["w2"]->Rects(0), Rect(100, 20, 250, 40));
    EXPECT_EQ(d["w3"]->Rects(0), Rect(100, 40, 250, 60)); // 40..60 still meets the float
    EXPECT_EQ(d["w4"]->Rects(0), Rect(0, 60, 150, 80));   // the last line, past it
    EXPECT_EQ(d["c"]->CalcHeight, 80);
}

TEST(InlineLayout, TextWrapsBesideAFloatAndReturnsToTheEdgeBelowIt)
{
    // 20 px characters are 10 px wide; lines are 22 px high.
    TLaidOutDocument d(Box("c", "display:block;width:300px;font-size:20px;font-family:Arial",
                           Box("f", "float:left;width:100px;height:50px") +
                               QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr")));
    const TFlow& flow = *d["c"]->SelfFlow;
    ASSERT_EQ(flow.Line, 4); // the lines closed
    for (int32_t i = 0; i < flow.Line; ++i) {
        SCOPED_TRACE(i);
        const TLineInfo& line = *flow.GetLine(i);
        EXPECT_EQ(line.Y, 22 * i);
        const bool besideFloat = line.Y <= 50;
        EXPECT_EQ(flow.LineOffset(i), besideFloat ? 100 : 0);
        // Four words of 50 px beside the float, six below it.
        EXPECT_LE(line.Width, besideFloat ? 200 : 300);
        EXPECT_GE(line.Width, besideFloat ? 190 : 290);
    }
    EXPECT_EQ(d["c"]->CalcHeight, 88);
}

TEST(InlineLayout, RightFloatsStackFromTheRightEdgeAndNarrowTheLines)
{
    TLaidOutDocument d(Box("c", "display:block;width:500px;line-height:20px",
                           Box("r1", "float:right;width:100px;height:50px") +
                               Box("r2", "float:right;width:100px;height:50px;margin-right:10px") +
                               Word("w1", 250) + Word("w2", 100)));
    // The margin box of each ends where the earlier right floats begin.
    EXPECT_EQ(d["r1"]->OuterRect, Bounds(400, 0, 100, 50));
    EXPECT_EQ(d["r2"]->OuterRect, Bounds(500 - 100 - 110, 0, 110, 50));
    EXPECT_EQ(d["w1"]->Rects(0), Rect(0, 0, 250, 20));
    EXPECT_EQ(d["w2"]->Rects(0), Rect(0, 20, 100, 40)); // 500 - 250 - 210 is too little
}

TEST(InlineLayout, ARightFloatsMarginBoxEndsAtTheRightEdgeOrAtTheFloatsBeforeIt)
{
    // Border boxes a browser gives the same pages, in a 500 px page.
    ExpectBorderBoxes({
        {Box("f", "float:right;width:100px;height:20px"), "f", Bounds(400, 0, 100, 20)},
        {Box("f", "float:right;width:100px;height:20px;margin-right:10px"), "f", Bounds(390, 0, 100, 20)},
        {Box("f", "float:right;width:100px;height:20px;margin-left:10px;border:2px solid;padding:3px"), "f",
         Bounds(390, 0, 110, 30)},
        {Box("f", "float:right;width:100px;height:20px") + Box("g", "float:right;width:50px;height:20px;margin-right:7px"),
         "g", Bounds(343, 0, 50, 20)},
        {Box("f", "float:right;width:100px;height:20px;margin-right:10px") +
             Box("g", "float:right;clear:right;width:50px;height:20px;margin-right:5px"),
         "g", Bounds(445, 20, 50, 20)},
        {Box("c", "width:300px;margin-left:50px", Box("f", "float:right;width:100px;height:20px;margin-right:10px")), "f",
         Bounds(240, 0, 100, 20)},
    });
}

TEST(InlineLayout, AFloatAfterTextStaysOnItsLineWhenItFitsBesideTheTextElseGoesBelow)
{
    // Boxes a browser gives the same pages: 20 px lines in a 200 px box, the text "ab"
    // before the float (and "cd" after it), far narrower than what is left beside it.
    struct
    {
        const char* name;
        const char* floatCss;
        TRect box;
        int32_t textLeft; // of "ab"
    } cases[] = {
        {"left, fits", "float:left;width:100px;height:40px", Bounds(0, 0, 100, 40), 100},
        {"left, too wide", "float:left;width:190px;height:40px", Bounds(0, 20, 190, 40), 0},
        {"right, fits", "float:right;width:100px;height:40px", Bounds(100, 0, 100, 40), 0},
        {"right, too wide", "float:right;width:190px;height:40px", Bounds(10, 20, 190, 40), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLaidOutDocument d(Box("p", "width:200px;line-height:20px;font-size:16px",
                               QStringLiteral("<span id=\"t\">ab</span>") + Box("f", c.floatCss) +
                                   QStringLiteral("<span id=\"u\">cd</span>")));
        EXPECT_EQ(d.DocRect("f"), c.box);
        const TElement* t = d["t"];
        const TElement* u = d["u"];
        EXPECT_EQ(t->Rects(0).Left, c.textLeft);
        // The text after the float goes on beside the text before it, on the first line.
        EXPECT_EQ(u->StartLine, 0);
        EXPECT_EQ(u->Rects(0).Left, t->Rects(0).Right - 1);
        EXPECT_EQ(d["p"]->SelfFlow->GetLine(0)->Y, 0);
    }
}

TEST(InlineLayout, AnInlineBlockThatWrapsMovesBelowFloatsThatLeaveItTooLittleRoom)
{
    TLaidOutDocument d(Box("c", "display:block;width:300px",
                           Box("f", "float:left;width:250px;height:50px") + Word("w0", 10) + Word("w1", 100)));
    EXPECT_EQ(d["w0"]->Rects(0), Rect(250, 0, 260, 20));
    // The first band that no longer meets the float starts at its bottom edge.
    EXPECT_EQ(d["w1"]->Rects(0), Rect(0, 50, 100, 70));
    EXPECT_EQ(d["w1"]->StartLine, 2);
}

TEST(InlineLayout, ClearPlacesFloatsBelowEarlierOnesOrTheFlowBelowTheFloat)
{
    struct
    {
        const char* name;
        QString markup;
        const char* id;
        TRect rect;
        int32_t blockTop; // of the block "b" that follows
    } cases[] = {
        {"left, no clear", Box("f1", "float:left;width:100px;height:50px") + Box("f2", "float:left;width:80px;height:30px"),
         "f2", Rect(100, 0, 180, 30), 0},
        {"left, clear left", Box("f1", "float:left;width:100px;height:50px") +
                                 Box("f2", "float:left;width:80px;height:30px;clear:left"),
         "f2", Rect(0, 50, 80, 80), 0},
        {"right, clear right", Box("r1", "float:right;width:100px;height:50px") +
                                   Box("r2", "float:right;width:80px;height:30px;clear:right"),
         "r2", Rect(420, 50, 500, 80), 0},
        {"left, clear right", Box("f1", "float:left;width:100px;height:50px;clear:right"), "f1",
         Rect(0, 0, 100, 50), 50},
        {"right, clear left", Box("r1", "float:right;width:100px;height:50px;clear:left"), "r1",
         Rect(400, 0, 500, 50), 50},
        // Both: the flow goes below the float where it stood, then the float below the
        // earlier left float.
        {"left, clear both", Box("f1", "float:left;width:100px;height:50px") +
                                 Box("f2", "float:left;width:80px;height:30px;clear:both"),
         "f2", Rect(0, 50, 80, 80), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLaidOutDocument d(Box("c", "display:block;width:500px", c.markup + Box("b", "display:block;height:10px")));
        EXPECT_EQ(d[c.id]->OuterRect, c.rect);
        EXPECT_EQ(d["b"]->OuterRect.Top, c.blockTop);
    }
}

TEST(InlineLayout, ABlockThatClearsStartsBelowTheFloatsOfTheSidesItClears)
{
    struct
    {
        const char* css;
        int32_t top; // of the clearing block's border box
    } cases[] = {
        {"", 0},
        {"clear:left", 80},
        {"clear:right", 50},
        {"clear:both", 80},
        // A top margin fills the gap; one that reaches further keeps the box lower.
        {"clear:both;margin-top:10px", 80},
        {"clear:both;margin-top:100px", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.css);
        TLaidOutDocument d(Box("c", "display:block;width:500px",
                               Box("l", "float:left;width:100px;height:80px") +
                                   Box("r", "float:right;width:120px;height:50px") +
                                   Box("b", (QByteArray("display:block;height:20px;") + c.css).constData()) +
                                   Box("next", "display:block;height:5px")));
        const TElement* b = d["b"];
        EXPECT_EQ(b->BorderRect, Bounds(0, c.top, 500, 20));
        EXPECT_EQ(d["next"]->OuterRect.Top, c.top + 20);
        EXPECT_EQ(d["c"]->CalcHeight, std::max(c.top + 25, 80));
    }
}

TEST(InlineLayout, RightToLeftLinesRunFromTheRightEdge)
{
    TLaidOutDocument d(Box("c", "display:block;width:500px;direction:rtl;line-height:20px",
                           QStringLiteral("<span id=\"s\">") + Word("i1", 100) + Word("i2", 50) +
                               QStringLiteral("</span>")));
    EXPECT_EQ(d["c"]->SelfFlow->GetLine(0)->Align, thRightJustify);
    EXPECT_EQ(d["i1"]->Rects(0), Rect(400, 0, 500, 20));
    EXPECT_EQ(d["i2"]->Rects(0), Rect(350, 0, 400, 20));
    // The span covers both and, as every inline element, one pixel more.
    EXPECT_EQ(d["s"]->Rects(0), Rect(349, 0, 500, 20));
}

} // namespace

// "line-height: normal" gives a heading the font's own line height again, however the
// 20 px it overrides reached it.
TEST(InlineLayout, NormalLineHeightOverridesAnEarlierOne)
{
    const QString heading = QStringLiteral("<h1 id=\"h\" style=\"margin:0;font-size:32px;%1\">Head</h1>");
    TLaidOutDocument reference(heading.arg(QString()));
    const int32_t normal = reference.DocRect("h").Height();
    ASSERT_GT(normal, 20);
    const QString cases[] = {
        heading.arg(QStringLiteral("line-height:20px;line-height:normal")),
        QStringLiteral("<style>h1 { line-height: 20px } .n { line-height: normal }</style>") +
            heading.arg(QString()).replace(QStringLiteral("<h1 "), QStringLiteral("<h1 class=\"n\" ")),
        QStringLiteral("<div style=\"line-height:20px\">") + heading.arg(QStringLiteral("line-height:normal")) +
            QStringLiteral("</div>"),
    };
    for (const QString& page : cases) {
        TLaidOutDocument d(page);
        EXPECT_EQ(d.DocRect("h").Height(), normal) << page.toStdString();
    }
    TLaidOutDocument twenty(heading.arg(QStringLiteral("line-height:20px")));
    EXPECT_EQ(twenty.DocRect("h").Height(), 20); // where nothing overrides it, 20 px it is
}

} // namespace inline_layout_test
