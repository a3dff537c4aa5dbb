// The HTML label: its document built from the caption, measured and painted, and the
// mouse on its links.
#include "html/controls/label/ht_label.h"

#include "html/controls/common/hint_pos.h"
#include "html/controls/support/screen_test_util.h"
#include "html/engine/style/element_style.h"
#include "platform/graphics/text_measurer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the label's measuring to the tests.
struct TTestLabel : THtLabel
{
    using THtLabel::DoDrawText;
};

// A label shown offscreen with text measured by the fixed-metric measurer (a 16 px
// font: every character 8 px wide, lines 20 px high).
struct TShownLabel
{
    // The font is set before a test gives a caption, so documents start with the 16 px text that
    // the pixel positions in the tests count on. At (0, 0) the label lies in the upper half of the
    // 600 px screen, where a hint goes below its element.
    TShownLabel()
    {
        Label.SetFont(QStringLiteral("Liberation Sans"), 16);
        Label.move(0, 0);
        Label.show();
    }
    QImage Grab() { return Label.grab().toImage(); }
    // A real mouse move over the label. Sent to it directly: the window system drops a
    // move to the point where the cursor already is.
    void MoveTo(QPoint P)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(Label.mapToGlobal(P)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&Label, &move);
    }
    // The element belongs to the document the label has at the time of the call. A new caption
    // builds another document, so look the element up again after SetCaption. Without a document
    // this fails.
    TElement* ById(const char* Id) { return Label.Doc()->GetElementbyId(QString::fromUtf8(Id)); }

    // Members are built in this order and destroyed in reverse, so the fixed metrics and the
    // screen height are in force for the whole life of the label.
    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight Screen{600};
    TTestLabel Label;
};

// At 8 px a character "link" covers x 0 to 32 and "plain" x 40 to 80. The tests rely on this: (10,
// 10) is on the link and (60, 10) on plain text. Changing the words moves these points.
const QString LinkCaption = QStringLiteral("<a id=a href=\"x.html\" title=\"Go <b>there</b>\">link</a> plain");
const QString LinkStyles = QStringLiteral("a {color:#000000} a:hover {color:#ff0000}");

// Counts nearly red pixels rather than pure red ones, so the blended edges of smoothed glyphs may
// count too. Black, blue and white pixels do not pass.
int CountRed(const QImage& Image)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return count;
}

} // namespace

TEST(HtLabel, AnAutoSizedLabelTakesTheSizeOfItsCaptionMeasuredUnwrapped)
{
    TShownLabel t;
    t.Label.SetWordWrap(true);
    t.Label.SetCaption(u"aaaa bbbb cccc dddd"_qs);
    const int32_t line = t.Label.Doc()->CalcHeight;
    // The 19 characters take 152 px, and the label adds one pixel each way, hence 153 in the
    // rectangle below. Word wrap is on but does not narrow an auto-sized label.
    EXPECT_EQ(t.Label.size(), QSize(19 * 8 + 1, line + 1));
    EXPECT_EQ(t.Label.Doc()->DrawRect, Rect(0, 0, 153, line + 1));

    // An empty caption is measured as a space: never an empty label.
    t.Label.SetCaption(QString());
    EXPECT_EQ(t.Label.LastCaption, u" "_qs);
    EXPECT_EQ(t.Label.size(), QSize(t.Label.Doc()->CalcWidth + 1, t.Label.Doc()->CalcHeight + 1));
    EXPECT_GE(t.Label.width(), 1);
    EXPECT_GE(t.Label.height(), 1);
}

TEST(HtLabel, AFixedLabelMeasuresAtItsOwnWidth)
{
    TShownLabel t;
    t.Label.SetAutoSize(false);
    t.Label.SetWordWrap(true);
    t.Label.resize(80, 100);
    // A single word gives the height of one line, with the extra pixel of the measured rectangle
    // taken off again below.
    t.Label.SetCaption(u"aaaa"_qs);
    TRect R = t.Label.ClientRect();
    t.Label.DoDrawText(R, DT_CALCRECT | DT_WORDBREAK);
    const int32_t line = R.Height() - 1;
    t.Label.SetCaption(u"aaaa bbbb cccc dddd"_qs);
    EXPECT_EQ(t.Label.size(), QSize(80, 100));
    R = t.Label.ClientRect();
    t.Label.DoDrawText(R, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(R.Width(), 81);
    // 80 px hold ten characters: "aaaa bbbb" needs 72 px and fits, a third word would need 112 px.
    // So the caption breaks into two lines, plus the one extra pixel.
    EXPECT_EQ(R.Height(), 2 * line + 1);
    EXPECT_EQ(t.Label.Doc()->DrawRect, R);
}

TEST(HtLabel, WordWrapDecidesTheRootsWhiteSpaceWhenTheDocumentIsBuilt)
{
    TShownLabel t;
    t.Label.SetCaption(u"one"_qs);
    EXPECT_EQ(t.Label.Doc()->Style()->WhiteSpace, wsNowrap);
    t.Label.SetWordWrap(true);
    // The caption has to differ from the last one here, as it is the new caption that builds a
    // document with the new setting.
    t.Label.SetCaption(u"two"_qs);
    EXPECT_EQ(t.Label.Doc()->Style()->WhiteSpace, wsNormal);
}

TEST(HtLabel, ACaptionChangeBuildsANewDocumentThatKeepsAdaptiveZoom)
{
    TShownLabel t;
    t.Label.Styles().SetText(u"b {color:#ff0000}"_qs);
    t.Label.SetCaption(u"<b>one</b>"_qs);
    THtDocument* first = t.Label.Doc();
    // Set on the document itself, not on the label, so the next document can only have it if the
    // label carries it over.
    first->AdaptiveZoom = true;
    // New lines wait for the next build.
    t.Label.Styles().SetText(u"b {color:#0000ff}"_qs);
    EXPECT_GT(CountRed(t.Grab()), 0);

    t.Label.SetCaption(u"<b>two</b>"_qs);
    EXPECT_NE(t.Label.Doc(), first);
    EXPECT_TRUE(t.Label.Doc()->AdaptiveZoom);
    EXPECT_EQ(t.Label.LastCaption, u"<b>two</b>"_qs);
    // The blue rule came in with this build; red pixels would mean that the old lines were still
    // in use.
    EXPECT_EQ(CountRed(t.Grab()), 0);
}

TEST(HtLabel, AFontChangeKeepsTheDocumentAndItsHoverWithTheNewRootFont)
{
    TShownLabel t;
    t.Label.Styles().SetText(LinkStyles);
    t.Label.SetCaption(LinkCaption);
    t.Grab();
    THtDocument* doc = t.Label.Doc();
    t.MoveTo(QPoint(10, 10));
    // The mask drops the top byte, so just the red, green and blue parts are compared.
    ASSERT_EQ(t.ById("a")->Style()->TextColor() & 0xFFFFFF, 0xFF0000u);

    t.Label.SetFont(u"Liberation Serif"_qs, 24);
    EXPECT_EQ(t.Label.Doc(), doc);
    EXPECT_EQ(doc->Style()->FontName, u"Liberation Serif"_qs);
    EXPECT_EQ(doc->Style()->IntFontSize, 24);
    // No mouse move was sent since the font change, so the hover must have survived in the kept
    // document.
    EXPECT_EQ(t.ById("a")->Style()->TextColor() & 0xFFFFFF, 0xFF0000u) << "still hovered";
    EXPECT_EQ(t.Label.height(), doc->CalcHeight + 1);
    EXPECT_GT(doc->CalcHeight, 20) << "the new size is laid out";

    // A family that is not scalable leaves the name; the size follows still.
    t.Label.SetFont(u"No Such Family"_qs, 12);
    EXPECT_EQ(doc->Style()->FontName, u"Liberation Serif"_qs);
    EXPECT_EQ(doc->Style()->IntFontSize, 12);
}

TEST(HtLabel, MouseHoverChangesTheLinkAndAClickReportsIt)
{
    TShownLabel t;
    t.Label.Styles().SetText(LinkStyles);
    t.Label.SetCaption(LinkCaption);
    // Nothing is red before the move, so red pixels counted after it come from the hover rule.
    EXPECT_EQ(CountRed(t.Grab()), 0);
    t.MoveTo(QPoint(10, 10));
    EXPECT_GT(CountRed(t.Grab()), 0);

    TElement* clicked = nullptr;
    t.Label.OnUrlClick = [&](TElement* Sender) { clicked = Sender; };
    QTest::mouseClick(&t.Label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked, t.ById("a"));
    // Reset, or the first click's element would still be here when the second click is checked.
    clicked = nullptr;
    QTest::mouseClick(&t.Label, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicked, nullptr) << "plain text is no link";

    // Leaving the label clears the hover.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&t.Label, &leave);
    EXPECT_EQ(CountRed(t.Grab()), 0);
}

TEST(HtLabel, ALinksTitleShowsAsAHintUnlessOnURLEnterIsAssigned)
{
    TShownLabel t;
    t.Label.SetCaption(LinkCaption);
    t.Grab();
    t.MoveTo(QPoint(10, 10));
    THtBalloonHint& hint = t.Label.HtHint();
    ASSERT_TRUE(hint.ShowingHint());
    EXPECT_EQ(hint.Description(), u"Go <b>there</b>"_qs);
    TElement* a = t.ById("a");
    TPoint expected;
    // The expected point comes from the same function the hint's placing is tested with elsewhere,
    // so this checks which element and position the label passes on, not the arithmetic.
    CalcHintPos(&t.Label, a, a->AbsolutePosition(), expected);
    EXPECT_EQ(hint.HintPoint(), expected);
    EXPECT_TRUE(hint.HintWindow()->isVisible());

    t.MoveTo(QPoint(60, 10));
    EXPECT_FALSE(hint.ShowingHint());
    EXPECT_FALSE(hint.HintWindow()->isVisible());

    QList<TElement*> entered;
    QList<TElement*> exited;
    // The same two moves as before, now with handlers: the title is still there, yet no hint
    // shows. Comparing whole lists also catches a handler called twice.
    t.Label.OnURLEnter = [&](TElement* E) { entered << E; };
    t.Label.OnURLExit = [&](TElement* E) { exited << E; };
    t.MoveTo(QPoint(10, 10));
    t.MoveTo(QPoint(60, 10));
    EXPECT_FALSE(hint.ShowingHint());
    EXPECT_EQ(entered, QList<TElement*>{a});
    EXPECT_EQ(exited, QList<TElement*>{a});
}
