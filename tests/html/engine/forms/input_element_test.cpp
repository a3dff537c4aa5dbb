// Inputs: check boxes drawn and toggled by the engine, text inputs as native edits.
#include "html/engine/support/forms_test_util.h"

#include "html/engine/forms/input_element.h"
#include "platform/editors/edit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks inputs in three settings: laid out without a host, where sizes come from built-in
// defaults; check boxes on a test host, driven by real mouse events and drawn by the engine; and
// text inputs on that host, where a native line edit does the editing. A toggle has to show up in
// the checked attribute, in the style's pseudo class and in its StyleCounter together. For text
// inputs, values must travel both ways between the element and the edit.
TInputElement* Input(const TLaidOutDocument& page, const char* Id)
{
    return dynamic_cast<TInputElement*>(page[Id]);
}

// Type is the whole attribute as written in the tag, such as "type=radio", or empty for an input
// without one.
struct TTypeCase
{
    const char* Type;
    TInputType Expected;
};

class InputType : public testing::TestWithParam<TTypeCase>
{
};

TEST_P(InputType, ComesFromTheTypeAttributeInAnyCase)
{
    TLaidOutDocument page(QStringLiteral("<input id=i %1>").arg(QString::fromUtf8(GetParam().Type)));
    EXPECT_EQ(Input(page, "i")->InputType, GetParam().Expected);
}

// An input is a check box unless its type is one of the text kinds, so a missing type, radio and
// button all give itCheck.
INSTANTIATE_TEST_SUITE_P(Inputs, InputType,
                         testing::Values(TTypeCase{"", itCheck}, TTypeCase{"type=checkbox", itCheck},
                                         TTypeCase{"type=radio", itCheck}, TTypeCase{"type=button", itCheck},
                                         TTypeCase{"type=TEXT", itText}, TTypeCase{"type=email", itText},
                                         TTypeCase{"type=Tel", itText}, TTypeCase{"type=password", itText}));

TEST(Inputs, WithoutAHostACheckBoxIs16PixelsAndATextInput100ByTheFontAnd8)
{
    TLaidOutDocument page(QStringLiteral("<input id=c><input id=t type=TEXT><input id=w type=text style='width:60px'>"
                                         "<input id=z style='zoom:2'>"));
    EXPECT_EQ(Input(page, "c")->ContentWidth, 16);
    EXPECT_EQ(Input(page, "c")->ContentHeight, 16);
    EXPECT_EQ(Input(page, "t")->ContentWidth, 100);
    // The 16 px font + 8 = 24.
    EXPECT_EQ(Input(page, "t")->ContentHeight, 24);
    // The native edit needs a host to sit on; without one the element has none and falls back on
    // the default size.
    EXPECT_EQ(Input(page, "t")->Edit(), nullptr);
    EXPECT_EQ(Input(page, "w")->ContentWidth, 60);
    // The default 16 px are zoomed: 16 * 2 = 32.
    EXPECT_EQ(Input(page, "z")->ContentWidth, 32);
    // The default margins (3 3 3 4) come around the content.
    EXPECT_EQ(page.DocRect("t").Width(), 100);
    // The right margin of 3 and the left one of 4 are added: 100 + 7 = 107.
    EXPECT_EQ(page["t"]->CalcWidth, 107);
}

TEST(Inputs, CheckedNeedsAValue)
{
    // A bare attribute and an empty one both read as an empty value, which counts as unchecked.
    TLaidOutDocument page(QStringLiteral("<input id=a checked=true><input id=b checked><input id=c checked=''>"));
    EXPECT_TRUE(page["a"]->Checked());
    EXPECT_TRUE(page["a"]->Style()->CurrentPC[pcChecked]);
    EXPECT_FALSE(page["b"]->Checked());
    EXPECT_FALSE(page["c"]->Checked());
}

// --- Check boxes driven through the test host ---

TEST(CheckBoxes, ToggleOnAReleaseInsideOnly)
{
    THostedPage page(QStringLiteral("<p>x <input id=c name=c> <span id=away>away</span></p>"));
    TElement* box = page["c"];
    const QPoint inside = page.Center("c");
    const QPoint outside = page.Center("away");
    // Kept for comparison: only the difference matters, as styling may have counted before.
    const int32_t counter = box->Style()->StyleCounter;

    QTest::mousePress(&page.Host, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(box->Checked()); // not on the press
    QTest::mouseRelease(&page.Host, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Style()->CurrentPC[pcChecked]);
    // The state lives in the attribute: "true" when checked, and empty again after switching off.
    EXPECT_EQ(box->GetAttr(u"checked"), u"true");
    EXPECT_EQ(box->Style()->StyleCounter, counter + 1);

    QTest::mousePress(&page.Host, Qt::LeftButton, {}, inside);
    // A release elsewhere gives the click up. The final count of counter + 2 confirms that this
    // pair did not restyle the box either.
    QTest::mouseRelease(&page.Host, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(box->Checked());

    QTest::mouseClick(&page.Host, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(box->Style()->CurrentPC[pcChecked]);
    EXPECT_EQ(box->GetAttr(u"checked"), u"");
    EXPECT_EQ(box->Style()->StyleCounter, counter + 2);
    EXPECT_TRUE(page.Host.LastError.isEmpty()) << page.Host.LastError.toStdString();
}

TEST(CheckBoxes, AClickMarksTheDocumentForRestyling)
{
    THostedPage page(QStringLiteral("<input id=c>"));
    bool ignore = false;
    // Cleared first, so that the mark checked below can only come from the click.
    page.Doc.SetChanged(false);
    // Calls the element directly, past the host; this single call is enough to toggle the box.
    page["c"]->DoMouseDown(0, 0, false, ignore);
    EXPECT_TRUE(page["c"]->Checked());
    EXPECT_TRUE(page.Doc.Changed());
}

TEST(CheckBoxes, ALabelTogglesItsTargetAndAClickOnABoxInsideItsLabelTogglesOnce)
{
    THostedPage page(QStringLiteral("<p><input id=a> <label id=for for=a>for a</label></p>"
                                    "<p><label id=around>around <input id=b></label></p>"));
    QTest::mouseClick(&page.Host, Qt::LeftButton, {}, page.Center("for"));
    EXPECT_TRUE(page["a"]->Checked());
    // The click concerns both the box and the label around it. Toggling for each would leave the
    // box unchecked.
    QTest::mouseClick(&page.Host, Qt::LeftButton, {}, page.Center("b"));
    EXPECT_TRUE(page["b"]->Checked());
    // A label without a for attribute acts on the input inside it, here switching it off again.
    QTest::mouseClick(&page.Host, Qt::LeftButton, {}, page.Center("around"));
    EXPECT_FALSE(page["b"]->Checked());
}

TEST(CheckBoxes, ToggleOnceWhenThePageHasSeveralLayers)
{
    // The document offers a release once per z-index in use.
    THostedPage page(QStringLiteral("<div style='position:relative;z-index:2'>above</div><input id=c>"));
    // Two layers mean two offers of the same release; acting on both would toggle the box twice
    // and leave it unchecked.
    QTest::mouseClick(&page.Host, Qt::LeftButton, {}, page.Center("c"));
    EXPECT_TRUE(page["c"]->Checked());
}

TEST(CheckBoxes, AreDrawnByTheEngineInTheirContentBox)
{
    THostedPage page(QStringLiteral("<div style='background:#ff0000'><input id=c style='opacity:1'></div>"));
    const QImage shown = page.Paint();
    const TRect box = page.ContentBox("c");
    // More than half of the content box must be covered by the drawing, so that little of the red
    // ground is left.
    EXPECT_LT(CountColor(shown, Red, box), box.Width() * box.Height() / 2);
    // Around it is the background.
    EXPECT_EQ(PixelAt(shown, box.Left - 2, box.Top + 8), Red);
    // Opacity is set on the live style and takes effect at the next paint, without parsing or
    // clicking.
    page["c"]->Style()->SetOpacity(0);
    EXPECT_TRUE(AllColor(page.Paint(), Red, box));
}

// --- Text inputs ---

QLineEdit* LineEditOf(const THostedPage& page, const char* Id)
{
    // Null when the input has no native edit, so tests assert the result before using it.
    const TEdit* edit = page.As<TInputElement>(Id)->Edit();
    return edit ? edit->LineEdit() : nullptr;
}

TEST(TextInputs, AreLineEditsOnTheHostSetUpFromTheAttributes)
{
    THostedPage page(QStringLiteral("<p>name <input id=t type=password name=pw placeholder='Your word' maxlength=5 "
                                    "value=abc border=0 style='font-size:20px;width:120px'></p>"));
    QLineEdit* edit = LineEditOf(page, "t");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), &page.Host);
    EXPECT_TRUE(edit->isVisibleTo(&page.Host));
    EXPECT_EQ(edit->placeholderText(), u"Your word");
    EXPECT_EQ(edit->maxLength(), 5);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Only the display is masked; text() still returns the real value.
    EXPECT_EQ(edit->displayText(), u"***");
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->text(), u"abc");
    EXPECT_EQ(edit->font().pixelSize(), 20);

    const TRect box = page.ContentBox("t");
    // The width comes from the style, but the height is the native edit's own, so it is compared
    // with itself.
    EXPECT_EQ(edit->geometry(), QRect(box.Left, box.Top, 120, edit->height()));
    // The layout follows the widget: the element reserves the edit's height and 4 px more.
    EXPECT_EQ(page["t"]->ContentHeight, edit->height() + 4);
}

TEST(TextInputs, ALengthThatIsNoNumberSetsNoLimit)
{
    THostedPage page(QStringLiteral("<input id=t type=text maxlength=ten><input id=u type=text>"));
    QLineEdit* edit = LineEditOf(page, "t");
    ASSERT_NE(edit, nullptr);
    // Compared with an input that has no maxlength, so the test does not depend on Qt's default
    // limit.
    EXPECT_EQ(edit->maxLength(), LineEditOf(page, "u")->maxLength());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(edit->hasFrame());
}

TEST(TextInputs, SitOnTheirBoxWhenTheDocumentIsDrawnAtAnOffset)
{
    THostedPage page(QStringLiteral("<div style='height:30px'></div><p>text <input id=t type=text></p>"));
    QImage image = WhiteImage(500, 400);
    // ContentBox stays in document coordinates, while the native edit has to follow the drawing's
    // origin, here (30, 20).
    DrawOn(page.Doc, image, Rect(30, 20, 430, 320));
    const TRect box = page.ContentBox("t");
    EXPECT_EQ(LineEditOf(page, "t")->pos(), QPoint(box.Left + 30, box.Top + 20));
}

TEST(TextInputs, TypingChangesTheValueAndTheFormValues)
{
    THostedPage page(QStringLiteral("<input id=t type=text name=who value=a><input id=c name=box checked=true>"));
    QLineEdit* edit = LineEditOf(page, "t");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("bc"));
    TInputElement* input = page.As<TInputElement>("t");
    EXPECT_EQ(input->Value(), u"abc");
    // The check box is checked and named but has no value attribute, and it is not listed.
    EXPECT_EQ(page.Doc.FormValues(), QStringList{"who=abc"});
    // The other direction: a value set on the element must reach the edit.
    input->SetValue(QStringLiteral("z"));
    EXPECT_EQ(edit->text(), u"z");
}

} // namespace
