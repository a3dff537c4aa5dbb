// Relayouts at new widths keep what depends only on the tree and the styles; a change of
// either must reach the next layout, which then places every box as a document that had
// the change before its first layout.
#include "html/engine/support/document_test_util.h"
#include "html/engine/support/layout_test_util.h"

#include "html/engine/text/text_element.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace relayout_test {

namespace {

const char* const Page = "<style>.b{display:block}.f{font-size:30px}</style>"
                         "<div id=d>x<b id=y>y</b>one <span id=s>two</span> <div id=r>block</div>three</div>";

// Everything a paint or a later layout reads of an element's layout, as text: its boxes and
// line rectangles in document coordinates, its lines in its container's flow, its own
// flow's line boxes and pen, and (but for inline boxes, whose width nothing reads) its
// sizes and widths.
std::string LayoutOf(const TElement& E)
{
    std::ostringstream os;
    const auto rect = [&os](TRect R) { PrintTo(R, &os); };
    TRect outer = E.OuterRect;
    outer.Offset(E.RealLeft(), E.RealTop());
    os << E.Tag().toStdString() << " outer ";
    rect(outer);
    os << " lines " << E.StartLine << '-' << E.EndLine;
    for (int32_t i = 0; i < int32_t(E.SelfRects.size()); ++i)
        rect(E.Rects(i));
    if (const auto* run = dynamic_cast<const TTextElement*>(&E)) {
        os << " chars " << run->FirstChar() << '-' << run->LastChar();
        return os.str();
    }
    if (E.Style() && E.Style()->Display() != dsInline) {
        TRect inner = E.InnerRect;
        inner.Offset(E.RealLeft(), E.RealTop());
        os << " inner ";
        rect(inner);
        os << " size " << E.CalcWidth << 'x' << E.CalcHeight << " content " << E.ContentWidth << 'x'
           << E.ContentHeight << " min " << E.MinWidth << " word " << E.WordWidth;
    }
    if (const TFlow* f = E.SelfFlow.get()) {
        os << " flow " << f->ContentWidth << ' ' << f->WordWidth << ' ' << f->Height;
        for (const TLineInfo& L : f->fLines)
            os << " [" << L.Y << ' ' << L.Height << ' ' << L.Width << ' ' << L.LeftOffset << ' ' << L.RightOffset
               << ' ' << int(L.Align) << ']';
    }
    return os.str();
}

std::vector<std::string> LayoutOf(THtDocument& Doc)
{
    std::vector<std::string> boxes;
    for (TElement* e = Doc.NextElement(); e; e = e->NextElement())
        boxes.push_back(LayoutOf(*e));
    return boxes;
}

// Every element laid out as in a document laid out afresh.
void ExpectSameLayout(THtDocument& Got, THtDocument& Want)
{
    const std::vector<std::string> got = LayoutOf(Got);
    const std::vector<std::string> want = LayoutOf(Want);
    ASSERT_EQ(got.size(), want.size());
    for (size_t e = 0; e < got.size(); ++e)
        EXPECT_EQ(got[e], want[e]) << "element " << e;
}

void LayOut(THtDocument& Doc, int32_t Width)
{
    Doc.DrawRect = Rect(0, 0, Width, 400);
    Doc.CalcSize(Width);
}

struct TChangeCase
{
    const char* Name;
    std::function<void(THtDocument&)> Change;
};

TEST(Relayout, ChangesReachRelayoutsAtNewWidths)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    const auto byId = [](THtDocument& Doc, const char* Id) { return Doc.GetElementbyId(QString::fromUtf8(Id)); };
    const TChangeCase cases[] = {
        // "one " ends its line's content once the span is a block: its space goes.
        {"class", [&](THtDocument& Doc) { byId(Doc, "s")->AddClass(QStringLiteral("b")); }},
        // Without the block, "three" follows the blank after the span on the same line.
        {"removal", [&](THtDocument& Doc) { Doc.FreeElement(byId(Doc, "r")); }},
        {"text", [&](THtDocument& Doc) { byId(Doc, "y")->Element(0)->SetContent(QStringLiteral("yyyy yyyy")); }},
        {"move", [&](THtDocument& Doc) { byId(Doc, "d")->InsertBefore(byId(Doc, "s"), byId(Doc, "r")); }},
        // Every run of the box takes the larger font, though their neighbours stay.
        {"font", [&](THtDocument& Doc) { byId(Doc, "d")->AddClass(QStringLiteral("f")); }},
    };
    for (const TChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THtDocument changed;
        changed.Parse(QString::fromUtf8(Page));
        for (const int32_t width : {300, 200, 300, 200})
            LayOut(changed, width);
        c.Change(changed);

        THtDocument fresh;
        fresh.Parse(QString::fromUtf8(Page));
        c.Change(fresh);
        for (const int32_t width : {300, 200, 300}) {
            SCOPED_TRACE(width);
            LayOut(changed, width);
            LayOut(fresh, width);
            ExpectSameLayout(changed, fresh);
        }
    }
}

// The run before the span: while the span is inline the run keeps its trailing blank,
// once it is a block the blank goes; the case above relies on that.
TEST(Relayout, ABlockAfterARunTakesItsTrailingBlank)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    THtDocument doc;
    doc.Parse(QString::fromUtf8(Page));
    for (const int32_t width : {300, 200, 300})
        LayOut(doc, width);
    TElement* one = doc.GetElementbyId(QStringLiteral("y"))->Next();
    ASSERT_EQ(one->SelfRects.size(), 1u);
    const int32_t before = one->SelfRects[0].Width();
    doc.GetElementbyId(QStringLiteral("s"))->AddClass(QStringLiteral("b"));
    LayOut(doc, 200);
    ASSERT_EQ(one->SelfRects.size(), 1u);
    EXPECT_LT(one->SelfRects[0].Width(), before);
}

struct TKeptLinesCase
{
    const char* Name;
    const char* Body; // the box under test has the id t
    std::vector<int32_t> Widths;
    bool KeptAtLast; // whether the last layout takes the box's lines from an earlier one
};

TEST(Relayout, KeptLinesComeOutAsLinesLaidOutAfresh)
{
    // A block keeps the lines of inline content that decided nothing by its width, and a
    // later layout in a box wide enough takes them as they are. Each layout must place
    // everything as a document laid out once at that width; the lines are kept (under a
    // layout stamp, from the first layout on) only where that holds. With the fixed
    // metrics a character is 8 px wide.
    const std::vector<int32_t> wideNarrowWide{400, 300, 400, 120, 300, 400};
    const TKeptLinesCase cases[] = {
        {"one line", "<div id=t>short <b>bold <i>words</i></b> text</div>", wideNarrowWide, true},
        // A window resized right after its document opened: the first layout keeps too.
        {"first relayout", "<div id=t>short <b>bold <i>words</i></b> text</div>", {400, 300}, true},
        {"list items", "<ul><li id=t>item <code>one</code></li><li>two</li></ul>", wideNarrowWide, true},
        {"aligned lines", "<div id=t style='text-align:center'>centred <i>words</i></div><p style='text-align:right'>"
                          "right</p>", wideNarrowWide, true},
        // Wider than the narrow box, and still taken there: such text never wraps.
        {"preformatted", "<pre id=t>the longest line first\none\n\tthree</pre>", {400, 300, 120}, true},
        {"preformatted to a line feed", "<pre id=t>the longest line first\ntwo\n</pre><p>after</p>", {400, 300, 120},
         true},
        {"no wrapping", "<div id=t style='white-space:nowrap'>aaaa bbbb cccc dddd eeee ffff</div>", wideNarrowWide, true},
        {"inline boxes", "<div id=t>a <span style='border:2px solid;padding:0 3px;margin:0 4px'>b <i>c</i></span>"
                         " <span style='display:none'>hidden</span><span></span> <span style='position:relative;"
                         "left:5px'>d</span></div>", wideNarrowWide, true},
        // The run's trailing blank did not fit at 79 px and was left out; in any wider box it
        // counts, and the empty span after it moves.
        {"trailing blank left out", "<div id=t>aaaa bbbb <span style='border-left:1px solid'></span></div>",
         {79, 79, 200}, false},
        {"wrapped lines", "<div id=t>aaaa bbbb cccc dddd eeee ffff gggg</div>", {200, 200, 400}, false},
        // A few pixels more or less break the lines where they broke (the window's edge
        // dragged), until a word more fits or one fewer does.
        {"wrapped lines, a little wider", "<div id=t>aaaa bbbb cccc dddd eeee ffff gggg</div>", {200, 203, 198, 201},
         true},
        {"wrapped lines, a word more", "<div id=t>aaaa bbbb cccc dddd eeee ffff gggg</div>", {200, 203, 250}, false},
        {"wrapped inline boxes", "<div id=t>aaaa <b>bbbb cccc</b> dd <i>eeeeeeee</i> ffff gg hhhh iiiiii jj kkkk "
                                 "<span>llll mmmm nnnn</span> oooo</div>", {240, 236, 244, 238}, true},
        {"wrapped long text", "<p id=t>lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
                              "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis nostrud</p>",
         {300, 302, 299, 301}, true},
        {"a word broken across lines", "<div id=t>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb</div>", {100, 101, 100}, false},
        {"line break", "<div id=t>one<br>two</div>", wideNarrowWide, false},
        {"generated content", "<style>.g::after{content:'!'}</style><div id=t class=g>generated</div>", wideNarrowWide,
         false},
        {"inline-block", "<div id=t>a <span style='display:inline-block'>b</span></div>", wideNarrowWide, false},
        {"padding in percent", "<div id=t>x <span style='padding-left:10%'>pad</span> y</div>", wideNarrowWide, false},
        {"offset in percent", "<div id=t>x <span style='position:relative;left:10%'>moved</span> y</div>",
         wideNarrowWide, false},
        {"minimum width of the viewport", "<div id=t>x <span style='min-width:5vw'>wide</span> y</div>", wideNarrowWide,
         false},
        {"font size of the viewport", "<div id=t style='font-size:4vw'>viewport text</div>", wideNarrowWide, false},
        {"font size a share of the viewport's", "<div style='font-size:4vw'><div id=t style='font-size:1em'>viewport "
                                                "text</div></div>", wideNarrowWide, false},
        // Margins and borders in em under a font size in vw follow the viewport too.
        {"lengths in em of a font size of the viewport", "<div style='font-size:4vw'><p id=t style='margin:1em "
                                                         "2em;border-left:0.5em solid'>viewport text</p><p>next</p>"
                                                         "</div>", wideNarrowWide, false},
        {"beside a float", "<div style='float:left;width:50px;height:300px'></div><div id=t>beside the float</div>",
         wideNarrowWide, false},
        {"right to left", "<div id=t style='direction:rtl'>right to left</div>", wideNarrowWide, false},
    };
    for (const TKeptLinesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString html = QString::fromUtf8(c.Body);
        TLaidOutDocument kept(html, c.Widths[0]);
        for (size_t i = 1; i < c.Widths.size(); ++i) {
            const int32_t width = c.Widths[i];
            SCOPED_TRACE(width);
            LayOut(kept.Doc, width);
            TLaidOutDocument fresh(html, width);
            ExpectSameLayout(kept.Doc, fresh.Doc);
            // Painting replays the flows (and leaves them changed) between layouts, as a
            // window does.
            QImage image = WhiteImage(width, 400);
            DrawOn(kept.Doc, image, Rect(0, 0, width, 400));
        }
        const TFlow* flow = kept["t"]->SelfFlow.get();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->Kept && flow->Kept->Taken, c.KeptAtLast);
    }
}

TEST(Relayout, LinesKeptWhileAWindowEdgeIsDraggedComeOutAsLinesLaidOutAfresh)
{
    // Pixel by pixel narrower and wider again, painted at each step: each layout must
    // place everything as a document laid out once at that width, whether it took the
    // lines from the layout before or found that a word more or one fewer fits now; most
    // steps keep them.
    const char* const bodies[] = {
        "<p id=t>lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
        "labore et dolore magna aliqua. ut enim ad minim veniam, quis nostrud exercitation</p>",
        "<div id=t>aaaa <b>bbbb cccc</b> dd <i>eeeeeeee</i> ffff gg hhhh iiiiii jj kkkk <span style='padding:0 "
        "3px'>llll mmmm nnnn</span> oooo <code>p</code> qqqqqqqqqqqq r ssss</div>",
        "<div id=t>trailing blanks <span>before a box </span> <i>and after </i> one <b> more </b></div>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const QString html = QString::fromUtf8(body);
        TLaidOutDocument kept(html, 300);
        std::vector<int32_t> widths;
        for (int32_t w = 299; w >= 120; --w)
            widths.push_back(w);
        for (int32_t w = 121; w <= 360; ++w)
            widths.push_back(w);
        int32_t taken = 0;
        for (const int32_t width : widths) {
            SCOPED_TRACE(width);
            LayOut(kept.Doc, width);
            TLaidOutDocument fresh(html, width);
            ExpectSameLayout(kept.Doc, fresh.Doc);
            const TFlow* flow = kept["t"]->SelfFlow.get();
            taken += flow && flow->Kept && flow->Kept->Taken;
            QImage image = WhiteImage(width, 200);
            DrawOn(kept.Doc, image, Rect(0, 0, width, 200));
        }
        EXPECT_GT(taken, int32_t(widths.size()) / 2);
    }
}

} // namespace

// An animation step that moves a length (here the width of a table cell, which enters
// its column's minimum) changes styles in place: it ends what layout keeps as a change
// of styles does.
TEST(Relayout, AnAnimationStepThatMovesLayoutEndsWhatLayoutKeeps)
{
    TScopedTextMeasurer measurer{std::make_shared<TFixedTextMeasurer>()};
    ScopedSteadyClock clock{5000};
    THtDocument doc;
    doc.Parse(QStringLiteral("<style>td {width:40px; transition: width 1s linear} td:hover {width:80px}</style>"
                             "<table><tr><td id=a>aa</table>"));
    TElement* cell = doc.GetElementbyId(QStringLiteral("a"));
    cell->SetFlag(efDrawed, true);
    cell->Style()->ApplyPseudoClass(pcHover, true);
    doc.RecalcStyles();
    LayOut(doc, 300);
    LayOut(doc, 200);
    ASSERT_NE(doc.LayoutKeepStamp(), 0u);
    clock.Advance(100);
    doc.Animate(100);
    EXPECT_EQ(doc.LayoutKeepStamp(), 0u);
}

} // namespace relayout_test
