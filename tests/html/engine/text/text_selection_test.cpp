/*
 * Checks how a laid-out text run maps between characters, carets and pixels, and how a selection
 * held by the document is read back through its runs. Positions count from 1 and a caret stands
 * before the character of its number, so carets 3 and 6 enclose characters 3 to 5. The selection
 * tests write doc.Selection directly or drive a run's mouse handlers, while the lookup tests go
 * from points to lines, characters and carets and back. Each test adds its text before calling
 * Layout, whose width decides the line breaks that the expected numbers rest on.
 */
#include "html/engine/support/text_test_util.h"

#include "platform/runtime/exception.h"

namespace {

using TextSelection = TextFixture;
using TextLookup = TextFixture;

// The message of the exception f raises; empty when it raises none.
template <class F>
QString Raised(F f)
{
    try {
        f();
    } catch (const Exception& e) {
        // Only the platform's Exception is turned into a message; anything else that f throws
        // passes through to the test.
        return e.Message();
    }
    return {};
}

// Stores the carets exactly as given, without sorting them, so a test can describe a backward drag
// by passing the later caret first.
void Select(THtDocument& doc, TElement* Start, int32_t StartPos, TElement* End, int32_t EndPos)
{
    doc.Selection.StartElement = Start;
    doc.Selection.StartPos = StartPos;
    doc.Selection.EndElement = End;
    doc.Selection.EndPos = EndPos;
}

TEST_F(TextSelection, CaretsSelectTheCharactersBetweenThemInEitherOrder)
{
    TTextElement* run = AddText(QStringLiteral("abcdefgh"));
    Layout(400);
    Select(doc, run, 3, run, 6);
    EXPECT_EQ(run->SelectedText(), u"cde");
    // SelectedText is read before this call, but InSelection, SelStart and SelEnd are read only
    // after it. SelEnd names the last selected character, not the caret, so end caret 6 gives 5.
    run->UpdateSelection();
    EXPECT_TRUE(run->InSelection);
    EXPECT_EQ(run->SelStart(), 3);
    EXPECT_EQ(run->SelEnd(), 5);

    Select(doc, run, 6, run, 3); // dragged backwards
    EXPECT_EQ(run->SelectedText(), u"cde");
    run->UpdateSelection();
    EXPECT_EQ(run->SelStart(), 3);
    EXPECT_EQ(run->SelEnd(), 5);

    doc.Selection.Clear();
    EXPECT_EQ(run->SelectedText(), QString());
}

TEST_F(TextSelection, ASelectionOverSeveralRunsGivesTheirTextInOrder)
{
    TTextElement* first = AddText(QStringLiteral("one two "));
    TTextElement* middle = AddText(*AddInline("b"), QStringLiteral("three"));
    TTextElement* last = AddText(QStringLiteral(" four"));
    TTextElement* outside = AddText(QStringLiteral(" five"));
    Layout(400);
    // Caret 5 of "one two " leaves "two " and caret 4 of " four" leaves " fo"; the run between
    // them, though nested in an inline element, counts in full.
    Select(doc, first, 5, last, 4);
    EXPECT_EQ(doc.SelectedText(), u"two three fo");
    EXPECT_EQ(middle->SelectedText(), u"three");
    EXPECT_EQ(outside->SelectedText(), QString());
    Select(doc, last, 4, first, 5);
    EXPECT_EQ(doc.SelectedText(), u"two three fo");
}

TEST_F(TextSelection, DraggingSelectsWhatIsDisplayed)
{
    doc.EnableSelection = true;
    TTextElement* run = AddText(QStringLiteral("a   b \r\n  c"));
    Layout(400);
    // Blanks and the line break collapse, so the run displays "a b c": 5 characters, 50 px wide.
    // Carets count these displayed characters, not those of the source string.
    const TRect R = run->Rects(0);
    bool ignore = false;
    run->MouseDown(R.Left + 1, R.Top + 1, true, ignore, 0);
    EXPECT_EQ(doc.Selection.StartElement, run);
    EXPECT_EQ(doc.Selection.StartPos, 1);
    EXPECT_TRUE(doc.NeedRepaint);
    TShiftState left;
    left.set(ssLeft);
    // One pixel inside the right edge is x = 49, nearest to the caret at 50, which is 6, one past
    // the last character.
    run->MouseMove(R.Right - 1, R.Top + 1, left, false, 0);
    EXPECT_EQ(doc.Selection.EndPos, 6);
    EXPECT_EQ(doc.SelectedText(), u"a b c");
}

TEST_F(TextSelection, MouseSelectionNeedsSelectionEnabledTheLeftButtonAndTheRunsPass)
{
    TTextElement* run = AddText(QStringLiteral("abcdef"));
    Layout(400);
    const TRect R = run->Rects(0);
    bool ignore = false;
    run->MouseDown(R.Left + 1, R.Top + 1, true, ignore, 0);
    EXPECT_EQ(doc.Selection.StartElement, nullptr); // selection is off

    doc.EnableSelection = true;
    run->MouseDown(R.Left + 1, R.Top + 1, false, ignore, 0); // a release
    run->MouseDown(R.Left + 1, R.Top + 100, true, ignore, 0); // no line there
    EXPECT_EQ(doc.Selection.StartElement, nullptr);

    TShiftState left;
    left.set(ssLeft);
    // Neither of these moves may set the end of the selection: the first has no button held, the
    // second has the left button but passes 1 as its last argument where the run answers to 0.
    run->MouseMove(R.Left + 25, R.Top + 1, TShiftState(), false, 0);
    run->MouseMove(R.Left + 25, R.Top + 1, left, false, 1);
    EXPECT_EQ(doc.Selection.EndElement, nullptr);
    // The result is false even though the move sets the end caret, and it does so with
    // StartElement still null. At 25 px the point lies midway between caret 3 at 20 and caret 4 at
    // 30, and the later one wins.
    EXPECT_FALSE(run->MouseMove(R.Left + 25, R.Top + 1, left, false, 0));
    EXPECT_EQ(doc.Selection.EndElement, run);
    EXPECT_EQ(doc.Selection.EndPos, 4);
}

struct CaretCase
{
    int32_t X;
    int32_t Caret;
};

// Caret n stands at (n - 1) * 10 px, so 14 is nearest to caret 2 at 10, while 15 is a tie with
// caret 3 at 20 and goes to 3. Points left of the run give caret 1 and points past it give 7.
TEST_F(TextLookup, NearestSpaceTakesTheNearerCaretAndTheLaterOnATie)
{
    TTextElement* run = AddText(QStringLiteral("abcdef")); // 10 px a character
    Layout(400);
    const CaretCase cases[] = {{-5, 1}, {0, 1}, {4, 1}, {5, 2}, {6, 2}, {14, 2},
                               {15, 3}, {16, 3}, {59, 7}, {60, 7}, {100, 7}}; // beyond the end: after the last character
    for (const CaretCase& c : cases)
        EXPECT_EQ(run->NearestSpace(c.X, 0), c.Caret) << c.X;
}

TEST_F(TextLookup, LookupsOnTwoLines)
{
    TTextElement* run = AddText(QStringLiteral("aaaa bbbb cccc dddd"));
    Layout(100);
    EXPECT_EQ(run->Rects(1), Rect(0, 22, 90, 44));
    EXPECT_EQ(run->LineAt(5, 30), 1);
    EXPECT_EQ(run->LineAt(95, 30), -1);
    EXPECT_EQ(run->CharLine(10), 0);
    EXPECT_EQ(run->CharLine(11), 1);
    EXPECT_EQ(run->FirstChar(), 1);
    EXPECT_EQ(run->LastChar(), 19);
    EXPECT_EQ(run->CharAtPoint(25, 30), 13);
    EXPECT_EQ(run->CharAtPoint(25, 300), 0);
    EXPECT_EQ(run->CharPoint(13), (TPoint{20, 22}));
    EXPECT_EQ(run->CharPoint(20), (TPoint{90, 22})); // after the last character
    EXPECT_EQ(run->CharPoint(0), (TPoint{-1, -1}));
    EXPECT_EQ(run->CharPoint(21), (TPoint{-1, -1}));
}

TEST_F(TextLookup, LineRectanglesAreInDocumentCoordinatesAndFollowTheLinesOffset)
{
    box->InnerRect = Rect(5, 7, 105, 100);
    TTextElement* run = AddText(QStringLiteral("abcdef"));
    TFlow& flow = Layout(100);
    EXPECT_EQ(run->Rects(0), Rect(5, 7, 65, 29));
    // The rectangle is worked out on each call, so a change of alignment shows without a new
    // layout: 60 px of text in 100 px leaves 40, and half of that moves the left edge from 5 to
    // 25.
    flow.GetLine(0)->Align = thCenter;
    EXPECT_EQ(run->Rects(0), Rect(25, 7, 85, 29));
    // The x passed in is a document coordinate too: 40 - 25 = 15 px into the line, a tie that goes
    // to caret 3.
    EXPECT_EQ(run->NearestSpace(40, 0), 3);
}

TEST_F(TextLookup, LookupsOutOfRange)
{
    TTextElement* run = AddText(QStringLiteral("abc"));
    // Before layout, index 0 yields an empty rectangle instead of an exception; once lines exist,
    // an index outside them raises.
    EXPECT_EQ(run->Rects(0), Rect(0, 0, -1, -1)); // no lines yet
    EXPECT_EQ(run->FirstChar(), 0);
    EXPECT_EQ(run->LastChar(), 0);
    EXPECT_EQ(run->CharPoint(1), (TPoint{-1, -1}));
    Layout(400);
    EXPECT_EQ(Raised([&] { run->NearestSpace(0, 1); }), u"Line number out of range");
    EXPECT_EQ(Raised([&] { run->NearestSpace(0, -1); }), u"Line number out of range");
    EXPECT_EQ(Raised([&] { run->Rects(1); }), u"Line index (1) out of lines range");
    EXPECT_EQ(Raised([&] { run->Rects(-1); }), u"Line index (-1) out of lines range");
    EXPECT_EQ(run->LineAt(500, 0), -1);
}

TEST_F(TextLookup, LineStartsAndEndsAndTheNextRun)
{
    TTextElement* first = AddText(QStringLiteral("aaaa bbbb"));
    TTextElement* second = AddText(QStringLiteral("cc"));
    TTextElement* empty = AddText(QString());
    TTextElement* third = AddText(QStringLiteral("dd"));
    AddTagged(*box, "br");
    TTextElement* fourth = AddText(QStringLiteral("ee"));
    Layout(100);
    ASSERT_EQ(second->StartLine, 1); // "cc" does not fit after "aaaa bbbb"
    EXPECT_TRUE(first->IsLineStart());
    EXPECT_TRUE(first->IsLineEnd());
    EXPECT_TRUE(second->IsLineStart());
    // "dd" shares this line, and the empty run between the two does not count as a line end.
    EXPECT_FALSE(second->IsLineEnd());
    EXPECT_FALSE(third->IsLineStart());
    EXPECT_TRUE(third->IsLineEnd()); // a br follows
    EXPECT_TRUE(fourth->IsLineStart());
    EXPECT_EQ(first->NextTextElement(), second);
    EXPECT_EQ(second->NextTextElement(), third); // the empty run is passed over
    EXPECT_EQ(fourth->NextTextElement(), nullptr);
    // An empty run gets no lines from layout, so code that walks the runs cannot assume a first
    // line.
    EXPECT_TRUE(empty->Lines.empty());
}

} // namespace
