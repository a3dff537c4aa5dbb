// The native edit of a text input and the list of a select on a shown panel follow their
// element: hidden by a script, a class or the host (on the element or a box around it),
// they take no click, no focus and no typing, and they come back in place with it.
#include "html/controls/support/panel_test_util.h"
#include "html/engine/document/document.h"
#include "html/engine/forms/input_element.h"
#include "html/engine/forms/select_element.h"
#include "platform/components/application_errors.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/edit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows "hide" and "show" 30 px high whose click scripts come from the case, then the box
// with the input and the select.
struct TInputsPanel : TShownPanel
{
    TInputsPanel(const char* HideScript, const char* ShowScript)
        : fPrevious(SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; }))
    {
        Panel.Styles().SetText(u"body {margin:0} #hide, #show {height:30px} .gone {display:none}"_qs);
        Show(QStringLiteral("<div id=hide onclick=\"%1\">hide</div><div id=show onclick=\"%2\">show</div>"
                            "<div id=box><input id=t type=text name=t><select id=s><option>a</select></div>")
                 .arg(QString::fromUtf8(HideScript), QString::fromUtf8(ShowScript)));
        Panel.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Panel));
    }
    ~TInputsPanel() { SetApplicationErrorHandler(fPrevious); }

    TElement* ById(const char* Id) const { return Panel.Doc()->GetElementbyId(QString::fromUtf8(Id)); }
    TInputElement* Input() const { return dynamic_cast<TInputElement*>(ById("t")); }
    QLineEdit* Edit() const { return Input()->Edit()->LineEdit(); }
    QWidget* List() const { return dynamic_cast<TSelectElement*>(ById("s"))->Combo()->Widget(); }

    // A click where the user sees the row, then the paint that shows what it changed.
    void ClickRow(int Y)
    {
        QTest::mouseClick(Panel.Viewport(), Qt::LeftButton, {}, QPoint(100, Y));
        Grab();
    }
    // A click at P of the client area on whatever the user sees there, then typing.
    void ClickAndType(QPoint P, const QString& Text)
    {
        QWidget* under = Panel.Viewport()->childAt(P);
        QWidget* target = under ? under : Panel.Viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(Panel.Viewport(), P));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClicks(focused ? focused : Panel.Viewport(), Text);
    }

    QStringList Errors;

private:
    TApplicationErrorHandler fPrevious;
};

struct THideCase
{
    const char* Name;
    const char* HideScript; // the "hide" row's click; empty: the host hides the box
    const char* ShowScript;
};

void PrintTo(const THideCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class HiddenInputs : public testing::TestWithParam<THideCase>
{
};

TEST_P(HiddenInputs, TakeNoTypingAndComeBackWithTheirElement)
{
    const THideCase& c = GetParam();
    TInputsPanel t(c.HideScript, c.ShowScript);
    QLineEdit* edit = t.Edit();
    const QPoint at = edit->geometry().center();
    const QRect place = edit->geometry();
    ASSERT_TRUE(edit->isVisible());
    ASSERT_TRUE(t.List()->isVisible());
    t.ClickAndType(at, u"ab"_qs);
    ASSERT_EQ(t.Input()->Value(), u"ab"_qs) << "the shown edit takes typing";

    if (*c.HideScript) {
        t.ClickRow(15);
    } else {
        t.ById("box")->AddCSS(u"display:none"_qs);
        t.Grab();
    }
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(t.List()->isVisible());
    EXPECT_NE(QApplication::focusWidget(), edit);
    t.ClickAndType(at, u"cd"_qs);
    EXPECT_EQ(t.Input()->Value(), u"ab"_qs) << "typing reached the hidden edit";

    if (*c.HideScript) {
        t.ClickRow(45);
    } else {
        t.ById("box")->AddCSS(u"display:block"_qs);
        t.Grab();
    }
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(t.List()->isVisible());
    EXPECT_EQ(edit->geometry(), place);
    t.ClickAndType(at, u"e"_qs);
    EXPECT_EQ(t.Input()->Value(), u"abe"_qs);
    EXPECT_EQ(t.Panel.Doc()->FormValues(), QStringList{u"t=abe"_qs});
    EXPECT_TRUE(t.Errors.isEmpty()) << t.Errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Panel, HiddenInputs,
    testing::Values(
        THideCase{"BoxByScript", "document.getelementbyid('box').css('display:none')",
                  "document.getelementbyid('box').css('display:block')"},
        THideCase{"ItselfByScript", "document.getelementbyid('t').css('display:none'); "
                                    "document.getelementbyid('s').css('display:none')",
                  "document.getelementbyid('t').css('display:inline-block'); "
                  "document.getelementbyid('s').css('display:inline-block')"},
        THideCase{"BoxByClass", "document.getelementbyid('box').addclass('gone')",
                  "document.getelementbyid('box').removeclass('gone')"},
        THideCase{"BoxByTheHost", "", ""}),
    [](const testing::TestParamInfo<THideCase>& Info) { return std::string(Info.param.Name); });

} // namespace
