// The HTML check box and radio button: the caption document in its wrapper, drawn off
// screen beside the glyph, its :checked state, the mouse on it and the HTML hint.
#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_radio_button.h"

#include "html/controls/support/screen_test_util.h"
#include "html/engine/style/element_style.h"
#include "platform/graphics/text_measurer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <type_traits>

namespace button_test {

namespace {

// Left undefined, so a button type without its own values does not compile. The rectangles hold
// for a button of 120 x 24 only: the check box's caption is (21, 3, Width - 1, Height - 1), which
// gives (21, 3, 119, 23), and the radio button's is (20, 0, Width, Height).
template <class B>
struct TTraits;
template <>
struct TTraits<THtCheckBox>
{
    static TRect Caption() { return Rect(21, 3, 119, 23); }
    static QString Class() { return u"checkbox"_qs; }
};
template <>
struct TTraits<THtRadioButton>
{
    static TRect Caption() { return Rect(20, 0, 120, 24); }
    static QString Class() { return u"radio"_qs; }
};

// Written without an alpha byte, because CountRgb masks that byte out of the pixels before it
// compares.
const QRgb ParentColor = 0x00FF00;

// A button of 120 x 24 on a parent of a plain green background, shown offscreen, with
// text measured by the fixed-metric measurer (a 16 px font: every character 8 px wide).
template <class B>
struct TShownButton
{
    TShownButton()
    {
        Parent.resize(200, 60);
        QPalette p = Parent.palette();
        p.setColor(QPalette::Window, QColor::fromRgb(ParentColor));
        Parent.setPalette(p);
        Button.SetFont(u"Liberation Sans"_qs, 16);
        // The caption rectangles in TTraits are worked out for this size; change both together.
        Button.setGeometry(0, 0, 120, 24);
        Parent.show();
    }
    QImage Grab() { return Button.grab().toImage(); }
    void MoveTo(QPoint P)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(P), QPointF(Button.mapToGlobal(P)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&Button, &move);
    }
    void Enter()
    {
        // The point (30, 10) lies within the caption of both button types, whose captions start at
        // x 21 and 20.
        QEnterEvent enter(QPointF(30, 10), QPointF(30, 10), QPointF(Button.mapToGlobal(QPoint(30, 10))));
        QApplication::sendEvent(&Button, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&Button, &leave);
    }
    // A point of the caption, away from the glyph.
    QPoint InCaption(int Dx = 4) const
    {
        // With the default Dx of 4 this is (25, 11) for the check box and (24, 8) for the radio
        // button.
        const TRect R = TTraits<B>::Caption();
        return QPoint(R.Left + Dx, R.Top + 8);
    }

    TScopedTextMeasurer Measurer{std::make_shared<TFixedTextMeasurer>()};
    TScopedScreenHeight Screen{600};
    // Declared before Button, so that Button is destroyed first and leaves its parent's list of
    // children. In the other order Parent's destructor would try to delete a member.
    QWidget Parent;
    B Button{nullptr, &Parent};
};

// Counts exact matches only, so blended glyph edges are left out. Color must have a zero top byte
// or nothing matches, and Area must lie within the image, as it is not clipped.
int CountRgb(const QImage& Image, QRgb Color, QRect Area = QRect())
{
    // A default QRect stands for the whole image. QRect's bottom() and right() are the last row
    // and column inside it, hence the inclusive loops below.
    if (Area.isNull())
        Area = Image.rect();
    int count = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            count += (Image.pixel(x, y) & 0xFFFFFF) == Color;
    return count;
}

TStrings Lines(const QString& Text)
{
    TStrings lines;
    lines.SetText(Text);
    return lines;
}

} // namespace

template <class B>
class HtButton : public testing::Test
{
};
using ButtonTypes = testing::Types<THtCheckBox, THtRadioButton>;
// Each TYPED_TEST below runs once per type in the list, with the type as TypeParam; what differs
// between the two comes from TTraits or an if constexpr.
TYPED_TEST_SUITE(HtButton, ButtonTypes);

TYPED_TEST(HtButton, TheCaptionIsDrawnInItsRectangleInsideTheWrapper)
{
    TShownButton<TypeParam> t;
    t.Button.SetCaption(u"a <b>bold</b> caption"_qs);
    // Setting a caption builds nothing yet, which is why the tests paint with Grab before they
    // look at the document or move the mouse over it.
    EXPECT_EQ(t.Button.Doc(), nullptr) << "built at the first paint";
    const QImage image = t.Grab();
    THtDocument* doc = t.Button.Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->DrawRect, TTraits<TypeParam>::Caption());
    EXPECT_EQ(doc->GetInnerHTML(),
              u"<div class=\""_qs + TTraits<TypeParam>::Class() + u"\">a <b>bold</b> caption</div>"_qs);
    EXPECT_EQ(t.Button.LastCaption(), u"a <b>bold</b> caption"_qs);
    EXPECT_EQ(doc->Style()->WhiteSpace, wsNowrap);
    EXPECT_LT(CountRgb(image, ParentColor, QRect(0, 0, 16, 16)), 16 * 16) << "a glyph is drawn";

    // The same caption keeps its document; a new one with WordWrap builds a wrapping one.
    t.Button.SetWordWrap(true);
    t.Grab();
    EXPECT_EQ(t.Button.Doc(), doc);
    t.Button.SetCaption(u"other"_qs);
    t.Grab();
    EXPECT_NE(t.Button.Doc(), nullptr);
    EXPECT_EQ(t.Button.Doc()->Style()->WhiteSpace, wsNormal);
}

TYPED_TEST(HtButton, CheckedStylingFollowsTheStateFromTheStartAndAfterARealClick)
{
    TShownButton<TypeParam> t;
    t.Button.SetStyles(Lines(u"div:checked {background:#ff0000}"_qs));
    t.Button.SetCaption(u"caption"_qs);
    t.Button.SetChecked(true);
    // The wrapper's background fills the caption's line.
    const int line = 60 * 16;
    // The bound of 960 pixels is a loose one: the check box's caption rectangle is 98 x 20, or
    // 1960 pixels, and the radio button's is larger. That leaves room for the pixels the text
    // covers.
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), line) << "created checked";
    // From here on the document exists, so the change of state has to reach it, not just the next
    // build.
    t.Button.SetChecked(false);
    EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0);
    QTest::mouseClick(&t.Button, Qt::LeftButton, {}, t.InCaption(40));
    EXPECT_TRUE(t.Button.Checked());
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), line);
    // Only the check box is clicked off again. Its third click checks it once more, so both types
    // are checked when the caption changes below.
    if constexpr (std::is_same_v<TypeParam, THtCheckBox>) {
        QTest::mouseClick(&t.Button, Qt::LeftButton, {}, t.InCaption(40));
        EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0) << "a second click unchecks the box";
        QTest::mouseClick(&t.Button, Qt::LeftButton, {}, t.InCaption(40));
    }

    // A caption changed while checked starts checked too.
    t.Button.SetCaption(u"new caption"_qs);
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), line);
}

TYPED_TEST(HtButton, ACaptionLinkHoversUnderThePointer)
{
    TShownButton<TypeParam> t;
    t.Button.SetStyles(Lines(u"a {color:#000000} a:hover {color:#ff0000}"_qs));
    t.Button.SetCaption(u"<a href=\"x.html\">link</a> text"_qs);
    EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0);
    // The link's four characters take the first 32 px of the caption, so 2 is on it, while the 36
    // used further down falls in the space after it.
    t.MoveTo(t.InCaption(2));
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), 0);
    t.Leave();
    EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0);
    t.MoveTo(t.InCaption(4 * 8 + 4));
    EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0) << "right of the link";
}

TYPED_TEST(HtButton, TheHTMLHintShowsItsFirstTextWhileTheMouseIsOver)
{
    TShownButton<TypeParam> t;
    t.Button.SetCaption(u"caption"_qs);
    t.Grab();
    t.Enter();
    EXPECT_EQ(t.Button.BHint(), nullptr) << "no hint without a text";
    // Ends this visit, so that the next Enter is a new one and looks for a text again.
    t.Leave();

    t.Button.HTMLHint().SetText(u"<b>first</b>"_qs);
    t.Enter();
    THtBalloonHint* hint = t.Button.BHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ShowingHint());
    // Trimmed because the text comes from a list of lines and may carry a line end.
    EXPECT_EQ(hint->Description().trimmed(), u"<b>first</b>"_qs);
    t.Leave();
    EXPECT_FALSE(hint->ShowingHint());

    t.Button.HTMLHint().SetText(u"second"_qs);
    t.Enter();
    EXPECT_TRUE(hint->ShowingHint());
    EXPECT_EQ(hint->Description().trimmed(), u"<b>first</b>"_qs) << "taken at the first showing only";
    t.Leave();
}

TYPED_TEST(HtButton, TransparentLetsTheParentsBackgroundShowThroughTheCaption)
{
    for (const bool transparent : {false, true}) {
        TShownButton<TypeParam> t;
        // Platform colours keep red in the low byte, while the pixels of a QImage keep it in the
        // high one of the three, so the same red is 0xFF0000 below.
        t.Button.SetColor(0x0000FF); // red as a platform colour
        t.Button.SetTransparent(transparent);
        t.Button.SetCaption(u"x"_qs);
        const QImage image = t.Grab();
        const TRect R = TTraits<TypeParam>::Caption();
        // Leaves out the one 8 px character at the left and a small margin on the other sides. For
        // the check box this is 74 x 16 at (41, 5), where each pixel must have the expected
        // colour.
        const QRect blank(R.Left + 20, R.Top + 2, R.Width() - 24, R.Height() - 4);
        EXPECT_EQ(CountRgb(image, transparent ? ParentColor : 0xFF0000, blank), blank.width() * blank.height())
            << transparent;
        // Columns 16 to 19 lie between the glyph's square and the caption. They stay green in both
        // passes, as the button's own colour fills only the caption.
        EXPECT_EQ(CountRgb(image, ParentColor, QRect(16, 0, 4, 24)), 4 * 24) << "the parent's background beside";
    }
}

TYPED_TEST(HtButton, TheFocusRectangleIsDrawnWhenTheButtonHasTheFocus)
{
    TShownButton<TypeParam> t;
    t.Button.SetCaption(u"x"_qs);
    const QRgb frame = QApplication::palette().color(QPalette::Shadow).rgb() & 0xFFFFFF;
    const QRect top(20, 0, 100, 1);
    EXPECT_EQ(CountRgb(t.Grab(), frame, top), 0);
    // A widget gets the focus only in the active window; otherwise Qt just remembers the request
    // and hasFocus stays false.
    t.Parent.activateWindow();
    QApplication::setActiveWindow(&t.Parent);
    t.Button.setFocus();
    ASSERT_TRUE(t.Button.hasFocus());
    // A dotted line: one pixel in three.
    EXPECT_GE(CountRgb(t.Grab(), frame, top), 30);
}

TEST(HtRadioButton, CheckingASiblingClearsTheFirstOnesCheckedStyling)
{
    TShownButton<THtRadioButton> t;
    // Sharing the parent is what makes the two exclude each other. Created after t, it is also
    // destroyed before the parent.
    THtRadioButton second(nullptr, &t.Parent);
    second.setGeometry(0, 30, 120, 24);
    // The parent is already visible, and a child added to it then stays hidden until it is shown
    // itself.
    second.show();
    for (THtRadioButton* b : {&t.Button, &second}) {
        b->SetStyles(Lines(u"div:checked {background:#ff0000}"_qs));
        b->SetCaption(u"caption"_qs);
    }
    t.Button.SetChecked(true);
    EXPECT_GT(CountRgb(t.Grab(), 0xFF0000), 0);
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(60, 12));
    ASSERT_TRUE(second.Checked());
    EXPECT_FALSE(t.Button.Checked());
    // The first button got no event of its own: the click on its sibling must have updated its
    // document too.
    EXPECT_EQ(CountRgb(t.Grab(), 0xFF0000), 0);
    EXPECT_GT(CountRgb(second.grab().toImage(), 0xFF0000), 0);
}

} // namespace button_test
