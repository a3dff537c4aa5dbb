// Dialogs built from XML descriptions: their layout, their errors, the values they write
// back in the real modal loop, the required fields and key filters, the date-range
// dialog, properties set by name, and the dictionary selectors of the application server.
#include "Libs/gui/dictionary_selector.h"
#include "Libs/gui/xml_form.h"
#include "Libs/services/script/script_value.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/editors/check_list_box.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/date_time_picker.h"
#include "platform/editors/edit.h"
#include "platform/editors/memo.h"
#include "platform/forms/button.h"
#include "platform/runtime/date_time.h"
#include "platform/system/clock.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"

#include "support/error_text.h"
#include "support/null_app_server.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// Installs the scripted dialogs for one test and puts Qt's back after it.
class XMLForms : public ::testing::Test
{
protected:
    // The dialog service takes ownership, so the raw pointer has to be taken before the move.
    void SetUp() override
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
    }
    void TearDown() override { SetDialogService(nullptr); }

    // Runs the form in its real modal loop; Steps act on it once it shows.
    int32_t RunModal(TXMLForm& Form, std::function<void()> Steps)
    {
        // With RunForms set, ShowModal runs a real event loop instead of taking a prepared answer
        // from Results.
        Dialogs->RunForms = true;
        // The timer is started before ShowModal blocks and fires once its loop runs. Steps must
        // end by closing the form, or ShowModal does not return. With the form as context, the
        // call is dropped if the form is destroyed first.
        QTimer::singleShot(0, Form.Form, [Steps = std::move(Steps)] { Steps(); });
        return Form.ShowModal();
    }

    // Gives null both for an unknown name and for a component of another type. Tests that use the
    // result unchecked rely on the description naming that component.
    template <class T>
    static T* Find(const TXMLForm& Form, const QString& Name)
    {
        return dynamic_cast<T*>(Form.Form->FindComponent(Name));
    }

    // Not owned; valid only between SetUp and TearDown.
    TScriptedDialogs* Dialogs = nullptr;
};

TEST_F(XMLForms, ADialogStyleDescriptionLaysOutItsEditLabelAndButtons)
{
    const auto form = TXMLForm::CreateStr(
        u"<form caption=\"Ввод\" dialogstyle=\"1\"><edit name=\"e1\" label=\"Имя\" width=\"200\" height=\"21\"/></form>"_s,
        nullptr);
    auto* edit = Find<TEdit>(*form, u"e1"_s);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->BoundsRect(), Bounds(20, 35, 200, 21));
    EXPECT_EQ(form->Form->Width(), 360);
    EXPECT_EQ(form->Form->Height(), 130);
    EXPECT_EQ(form->Form->Caption(), u"Ввод"_s);
    EXPECT_EQ(form->Form->ActiveControl(), edit);

    auto* ok = Find<TButton>(*form, u"OkBtn"_s);
    auto* cancel = Find<TButton>(*form, u"CancelBtn"_s);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->BoundsRect(), Bounds(255, 16, 75, 24));
    EXPECT_EQ(cancel->BoundsRect(), Bounds(255, 50, 75, 24));
    EXPECT_EQ(ok->Caption(), u"OK"_s);
    EXPECT_EQ(cancel->Caption(), u"Отмена"_s);
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(cancel->ModalResult(), mrCancel);
    EXPECT_TRUE(ok->Default());

    // The label attribute makes a separate component, named after the edit with "Label" added, and
    // also fills the edit's hint.
    auto* label = Find<TLabel>(*form, u"e1Label"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), u"Имя"_s);
    EXPECT_EQ(label->Left(), 20);
    // The label's bottom ends 5 pixels above the edit. Its top depends on the font, so it is
    // worked out from the font height.
    EXPECT_EQ(label->Top(), 35 - label->FontHeight() - 5);
    EXPECT_EQ(edit->Hint(), u"Имя"_s);
    // The extents follow from the edit's bounds: 20 + 200 = 220 on the right and 35 + 21 = 56 at
    // the bottom.
    EXPECT_EQ(form->MaxRight, 220);
    EXPECT_EQ(form->MaxBottom, 56);
    EXPECT_EQ(form->LastBottom, 56);
    EXPECT_TRUE(form->FreeXML);

    // AsXML gives the same numbers as attributes with upper-case names.
    const std::unique_ptr<TXMLNode> fields = form->AsXML(u"xmlform"_s);
    EXPECT_EQ(fields->GetAttr(u"MAXRIGHT"_s), u"220"_s);
    EXPECT_EQ(fields->GetAttr(u"LASTBOTTOM"_s), u"56"_s);
}

TEST_F(XMLForms, ADescriptionWithoutDialogStyleHasNoButtonsAndKeepsItsSize)
{
    const auto form = TXMLForm::CreateStr(u"<form width=\"500\" height=\"300\"><edit name=\"e\"/></form>"_s, nullptr);
    EXPECT_EQ(Find<TButton>(*form, u"OkBtn"_s), nullptr);
    EXPECT_EQ(Find<TButton>(*form, u"CancelBtn"_s), nullptr);
    EXPECT_EQ(form->Form->Width(), 500);
    EXPECT_EQ(form->Form->Height(), 300);
}

TEST_F(XMLForms, BadDescriptionsRaiseAndLeaveNothingBehind)
{
    // An empty Error means that only the "TEdit.name: " prefix is compared, because the rest of
    // the text is the component's own.
    const struct
    {
        QString Xml, Error;
    } cases[] = {
        {u"<form><foo/></form>"_s, u"Класс foo не найден"_s},
        {u"<form><edit width=\"wide\"/></form>"_s, u"TEdit.width: 'wide' is not a valid integer value"_s},
        {u"<form><checkbox checked=\"maybe\"/></form>"_s, u"TCheckBox.checked: 'maybe' is not a valid boolean value"_s},
        {u"<form><edit name=\"1x\"/></form>"_s, u""_s}, // the component's own message, prefixed
    };
    for (const auto& c : cases) {
        const QString error = ErrorText([&] { TXMLForm::CreateStr(c.Xml, nullptr); });
        if (c.Error.isEmpty())
            EXPECT_TRUE(error.startsWith(u"TEdit.name: "_s)) << error.toStdString();
        else
            EXPECT_EQ(error, c.Error);
    }
    // For broken XML any error will do; the parser's wording is not fixed here. ErrorText gives
    // "(no error)" when nothing is thrown.
    EXPECT_NE(ErrorText([] { TXMLForm::CreateStr(u"<form><edit"_s, nullptr); }), u"(no error)"_s);

    // A root that is no form goes to the owner: a failure takes back all it made there.
    TForm owner;
    EXPECT_EQ(ErrorText([&] {
                  // The unknown class comes last on purpose of the check: by then the panel, a
                  // labelled edit and a nameless edit precede it, so there is something to take
                  // back.
                  TXMLForm::CreateStr(u"<panel><edit label=\"a\" name=\"e\"/><edit/><bar/></panel>"_s, &owner);
              }),
              u"Класс bar не найден"_s);
    // Both lists are checked, since a widget could leave the owner's components and still remain
    // its Qt child.
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());
}

TEST_F(XMLForms, ItemsAndIndexesComeFromTheirAttributes)
{
    // Line breaks are written as character references because XML turns a literal line break in an
    // attribute into a space. Attributes are applied in the order they are written, which is why m
    // keeps its text and m2, named after its text, loses it.
    const auto form = TXMLForm::CreateStr(
        u"<form><combobox name=\"c1\" text=\"p&#13;&#10;q\" itemindex=\"1\"/>"
        u"<combobox name=\"c2\" text=\"p\" itemindex=\"5\"/>"
        u"<memo name=\"m\" text=\"a&#10;b\"/><memo text=\"lost\" name=\"m2\"/>"
        u"<listbox name=\"l\" text=\"x&#10;y\" itemindex=\"1\"/><checklistbox name=\"k\" text=\"u&#10;v&#10;w\"/></form>"_s,
        nullptr);
    // A carriage return with a line feed separates items just as a single line feed does, leaving
    // no stray character in "p".
    EXPECT_EQ(Find<TComboBox>(*form, u"c1"_s)->Items(), (QStringList{u"p"_s, u"q"_s}));
    EXPECT_EQ(Find<TComboBox>(*form, u"c1"_s)->ItemIndex(), 1);
    EXPECT_EQ(Find<TComboBox>(*form, u"c2"_s)->ItemIndex(), -1); // past the items: none
    EXPECT_EQ(Find<TMemo>(*form, u"m"_s)->Lines(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(Find<TMemo>(*form, u"m2"_s)->Text(), u""_s); // the name empties it again
    EXPECT_EQ(Find<TListBox>(*form, u"l"_s)->Items().Count(), 2);
    EXPECT_EQ(Find<TListBox>(*form, u"l"_s)->ItemIndex(), -1); // only combo boxes take an index
    EXPECT_EQ(Find<TCheckListBox>(*form, u"k"_s)->Count(), 3);
}

// Shared by the modal tests below. It holds one component for each way of writing a value, and c2
// and cb2 leave out their state so that the written defaults can be seen.
constexpr char16_t Questionnaire[] =
    u"<form caption=\"Анкета\" dialogstyle=\"1\">"
    u"<edit name=\"e1\" label=\"Имя\" required=\"1\"/>"
    u"<memo name=\"m1\" text=\"a&#10;b\"/>"
    u"<datetimepicker name=\"d1\" date=\"05.03.2024\"/>"
    u"<checkbox name=\"c1\" checked=\"1\" caption=\"Да\"/>"
    u"<checkbox name=\"c2\" caption=\"Нет\"/>"
    u"<listbox name=\"l1\" text=\"x&#10;y\"/>"
    u"<combobox name=\"cb1\" text=\"p&#10;q\" itemindex=\"1\"/>"
    u"<combobox name=\"cb2\" text=\"p&#10;q\"/>"
    u"</form>";

TEST_F(XMLForms, OkWritesEveryNamedValueBackIntoTheDescription)
{
    const auto form = TXMLForm::CreateStr(QString::fromUtf16(Questionnaire), nullptr);
    // The steps go through real key and mouse events, so the values are written by the closing of
    // the dialog and not by a direct call.
    const int32_t result = RunModal(*form, [&] {
        QTest::keyClicks(Find<TEdit>(*form, u"e1"_s)->LineEdit(), u"Bob"_s);
        Find<TListBox>(*form, u"l1"_s)->SetItemIndex(1);
        QTest::mouseClick(Find<TButton>(*form, u"OkBtn"_s), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    // The values land as attributes on the description's root, each named after its component.
    const TXMLNode& values = *form->XMLForm;
    EXPECT_EQ(values.GetAttr(u"e1"_s), u"Bob"_s);
    // Memo lines are joined by a single line feed.
    EXPECT_EQ(values.GetAttr(u"m1"_s), u"a\nb"_s);
    EXPECT_EQ(values.GetAttr(u"d1"_s), u"05.03.2024"_s);
    EXPECT_EQ(values.GetAttr(u"c1"_s), u"1"_s);
    // Check boxes write 1 or 0, so an unchecked box is written too.
    EXPECT_EQ(values.GetAttr(u"c2"_s), u"0"_s);
    // Lists write the index of the chosen item, not its text, and -1 when nothing is chosen, as
    // for cb2.
    EXPECT_EQ(values.GetAttr(u"l1"_s), u"1"_s);
    EXPECT_EQ(values.GetAttr(u"cb1"_s), u"1"_s);
    EXPECT_EQ(values.GetAttr(u"cb2"_s), u"-1"_s);
    // GetAttr gives an empty string for an attribute that is not there.
    EXPECT_EQ(values.GetAttr(u"e1Label"_s), u""_s); // labels and buttons write nothing
    EXPECT_EQ(values.GetAttr(u"OkBtn"_s), u""_s);
}

TEST_F(XMLForms, CancelWritesNothing)
{
    const auto form = TXMLForm::CreateStr(QString::fromUtf16(Questionnaire), nullptr);
    const int32_t result = RunModal(*form, [&] {
        QTest::keyClicks(Find<TEdit>(*form, u"e1"_s)->LineEdit(), u"Bob"_s);
        QTest::mouseClick(Find<TButton>(*form, u"CancelBtn"_s), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(form->XMLForm->GetAttr(u"e1"_s), u""_s);
    // OK would have written "0" for this unchecked box, so the empty string shows that nothing was
    // written.
    EXPECT_EQ(form->XMLForm->GetAttr(u"c2"_s), u""_s);
}

TEST_F(XMLForms, ABlankRequiredEditKeepsTheDialogOpenWithAHintBesideIt)
{
    const auto form = TXMLForm::CreateStr(QString::fromUtf16(Questionnaire), nullptr);
    auto* edit = Find<TEdit>(*form, u"e1"_s);
    int asked = 0;
    // Agrees every time, so only the built-in check can hold the dialog open; the count shows when
    // this handler is reached.
    form->fOnCloseQuery = [&](TObjectBase*, bool& CanClose) {
        ++asked;
        CanClose = true;
    };
    // The starting values are ones that fail the checks below, so steps that never ran cannot pass
    // unnoticed.
    bool openAfterBlank = false;
    int askedAfterBlank = -1;
    QString hint;
    QRect hintBounds;
    QPoint editRight;
    bool focused = false;
    // The state after the first click is copied into locals, because by the time RunModal returns
    // the dialog has closed and the hint may be gone.
    const int32_t result = RunModal(*form, [&] {
        // Three spaces count as blank: the check looks past white space.
        QTest::keyClicks(edit->LineEdit(), u"   "_s);
        QTest::mouseClick(Find<TButton>(*form, u"OkBtn"_s), Qt::LeftButton);
        openAfterBlank = form->Form->isVisible();
        askedAfterBlank = asked;
        hint = form->HintWindow->isVisible() ? form->HintWindow->Caption() : QString();
        hintBounds = form->HintWindow->geometry();
        editRight = edit->LineEdit()->mapToGlobal(QPoint(edit->LineEdit()->width(), 0));
        // The application has no focus widget while none of its windows is active, so the form's
        // own focus widget is accepted as well.
        focused = QApplication::focusWidget() == edit->LineEdit() || form->Form->focusWidget() == edit->LineEdit();
        // The dialog must still be usable after the refusal. The text is added behind the spaces,
        // and the second click closes it.
        QTest::keyClicks(edit->LineEdit(), u"Bob"_s);
        QTest::mouseClick(Find<TButton>(*form, u"OkBtn"_s), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterBlank);
    EXPECT_EQ(askedAfterBlank, 0); // the user's check only after the built-in one passes
    EXPECT_EQ(hint, u"Пожалуйста заполните поле Имя"_s);
    // The hint's top left corner meets the edit's top right corner, both in screen coordinates.
    EXPECT_EQ(hintBounds.topLeft(), editRight);
    EXPECT_LE(hintBounds.width(), 210);
    EXPECT_TRUE(focused);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(asked, 1);
    // The spaces matter only to the required check; the value is written back untrimmed.
    EXPECT_EQ(form->XMLForm->GetAttr(u"e1"_s), u"   Bob"_s);
}

TEST_F(XMLForms, TheUsersCloseQueryCanRefuseToo)
{
    const auto form = TXMLForm::CreateStr(u"<form dialogstyle=\"1\"><edit name=\"e\"/></form>"_s, nullptr);
    int asked = 0;
    // The first call compares 1 > 1 and refuses, the second 2 > 1 and agrees. So the first click
    // leaves the dialog open for the second.
    form->fOnCloseQuery = [&](TObjectBase*, bool& CanClose) { CanClose = ++asked > 1; };
    const int32_t result = RunModal(*form, [&] {
        QTest::mouseClick(Find<TButton>(*form, u"OkBtn"_s), Qt::LeftButton);
        QTest::mouseClick(Find<TButton>(*form, u"OkBtn"_s), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(asked, 2);
}

TEST_F(XMLForms, NumberEditsRefuseOtherPrintableKeysWithABeepAndAHint)
{
    const auto form = TXMLForm::CreateStr(
        u"<form dialogstyle=\"1\"><edit name=\"i\" datatype=\"integer\"/><edit name=\"f\" datatype=\"float\"/>"
        u"<edit name=\"t\"/></form>"_s,
        nullptr);
    QLineEdit* integer = Find<TEdit>(*form, u"i"_s)->LineEdit();
    QLineEdit* number = Find<TEdit>(*form, u"f"_s)->LineEdit();
    QLineEdit* text = Find<TEdit>(*form, u"t"_s)->LineEdit();
    QString integerHint, floatHint;
    QStringList log;
    const int32_t result = RunModal(*form, [&] {
        // The minus and the space are refused, giving two beeps; the digits pass.
        QTest::keyClicks(integer, u"1-2 3"_s);
        integerHint = form->HintWindow->Caption();
        // Only the x is refused, giving the third beep. Comma and point both pass, even together,
        // so the filter judges single keys and not whether the whole text is a number.
        QTest::keyClicks(number, u"1,5.x"_s);
        floatHint = form->HintWindow->Caption();
        // An edit without a datatype takes any key, so this adds no beep.
        QTest::keyClicks(text, u"a-b x"_s);
        // Editing keys pass without a beep.
        log = Dialogs->Log;
        QTest::keyClick(integer, Qt::Key_Backspace);
        QTest::keyClick(integer, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(integer, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(integer, Qt::Key_Return); // presses OK
    });
    EXPECT_EQ(integerHint, u"Поле может содержать только целое число"_s);
    EXPECT_EQ(floatHint, u"Поле может содержать только число"_s);
    EXPECT_EQ(log.count(u"Beep"_s), 3);
    EXPECT_EQ(Dialogs->Log.count(u"Beep"_s), 3);
    EXPECT_FALSE(form->HintWindow->isVisible());
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form->XMLForm->GetAttr(u"f"_s), u"1,5."_s);
    EXPECT_EQ(form->XMLForm->GetAttr(u"t"_s), u"a-b x"_s);
    EXPECT_EQ(text->text(), u"a-b x"_s);
}

TEST_F(XMLForms, InputDateRangeGivesBothDatesOnOkAndNothingOnCancel)
{
    // Fixes the current time so that "today" is known. The 9:15 must not show up in the result,
    // which holds dates only.
    const ScopedNowDateTime now(EncodeDateTime(2024, 3, 5, 9, 15, 0, 0));
    // RunForms is not set here, so each ShowModal takes the next answer from this list: OK, OK,
    // then Cancel.
    Dialogs->Results = {mrOk, mrOk, mrCancel};
    // A zero date stands for today, in both places.
    EXPECT_EQ(InputDateRange(u"Период"_s, 0, 0), u"05.03.2024;05.03.2024"_s);
    EXPECT_EQ(InputDateRange(u"Период"_s, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31)), u"01.01.2024;31.01.2024"_s);
    // Cancel gives an empty string, which a caller can tell from a range.
    EXPECT_EQ(InputDateRange(u"Период"_s, 0, 0), u""_s);
    EXPECT_EQ(Dialogs->Log.value(0), u"ShowModal: Период"_s);
}

TEST_F(XMLForms, InputDateRangeRunsItsTwoPickersInTheModalLoop)
{
    const ScopedNowDateTime now(EncodeDate(2024, 3, 5));
    Dialogs->RunForms = true;
    // InputDateRange makes its own form and does not return until it closes, so the test has to
    // find the window among the top-level ones from inside the loop.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm*>(window); form && form->isVisible()) {
                auto* to = dynamic_cast<TDateTimePicker*>(form->FindComponent(u"todate"_s));
                auto* label = dynamic_cast<TLabel*>(form->FindComponent(u"todateLabel"_s));
                // The date is set only if the second picker has the expected label; otherwise the
                // result keeps today in both places and the last check fails.
                if (to && label && label->Caption() == u" по "_s)
                    to->SetDate(EncodeDate(2024, 3, 9));
                // Clicked whether or not the label matched, so that the modal loop ends either
                // way.
                QTest::mouseClick(dynamic_cast<TButton*>(form->FindComponent(u"OkBtn"_s)), Qt::LeftButton);
            }
    });
    // The first picker was not touched and keeps today; only the second date changed.
    EXPECT_EQ(InputDateRange(u"Период"_s, 0, 0), u"05.03.2024;09.03.2024"_s);
}

TEST_F(XMLForms, SetFormPropertySetsBooleansCharactersAndDottedNames)
{
    TForm owner;
    auto* check = new TCheckBox(&owner);
    auto* edit = new TEdit(&owner);
    // Starts with a text so that the checks can see it replaced by the integer 0.
    TScriptValue result(u"stale"_s);
    SetFormProperty(check, u"Checked"_s, TScriptValue(true), result);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(result.Kind(), vkInteger);
    EXPECT_EQ(result.AsInteger(), 0);
    // Property names match in any letter case, and the text "0" is taken as false.
    SetFormProperty(check, u"checked"_s, TScriptValue(u"0"_s), result);
    EXPECT_FALSE(check->Checked());
    // A longer text is accepted where a single character is expected, and it switches the edit to
    // password display.
    SetFormProperty(edit, u"PasswordChar"_s, TScriptValue(u"#abc"_s), result);
    EXPECT_EQ(edit->LineEdit()->echoMode(), QLineEdit::Password);
    // The part before the dot names an object held by the component, the part after it a property
    // of that object.
    SetFormProperty(edit, u"Font.Size"_s, TScriptValue(int32_t(15)), result);
    EXPECT_EQ(edit->LineEdit()->font().pointSize(), 15);
    SetFormProperty(edit, u"Nothing"_s, TScriptValue(int32_t(1)), result); // ignored
    // An unknown first part of a dotted name is ignored like an unknown property, and so is a null
    // component in the next call.
    SetFormProperty(edit, u"Nothing.Size"_s, TScriptValue(int32_t(1)), result);
    SetFormProperty(nullptr, u"Width"_s, TScriptValue(int32_t(1)), result);
    EXPECT_EQ(result.AsInteger(), 0);
    // Only the name is treated leniently: a known property given a value that does not convert
    // raises an error.
    EXPECT_EQ(ErrorText([&] { SetFormProperty(edit, u"Width"_s, TScriptValue(u"x"_s), result); }),
              u"'x' is not a valid integer value"_s);
}

// A stand-in server: only its selectors matter here.
class TSelectorServer : public TNullAppServer
{
public:
    QString GetService(const QString& Name) override { return u"service:"_s + Name; }
};

// Kept in the server as a plain object and asked for as a selector, so it derives from both.
// FindDictionarySelector has to get from one to the other.
class TColourSelector : public TObjectBase, public IDictionarySelector
{
public:
    QString DisplayText(const QString& Value) override { return u"colour "_s + Value; }
    QString SelectValue(const QString&) override { return u"red"_s; }
};

TEST(DictionarySelectors, AreFoundByKeySharedAndCheckedForTheirKind)
{
    TSelectorServer server;
    server.Selectors[u"colours"_s] = std::make_shared<TColourSelector>();
    server.Selectors[u"plain"_s] = std::make_shared<TObjectBase>();

    std::shared_ptr<IDictionarySelector> selector = FindDictionarySelector(server, u"colours"_s);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->DisplayText(u"1"_s), u"colour 1"_s);
    // Removes both entries, so "colours" is unknown from here on and "plain" has to be added again
    // below.
    server.Selectors.clear(); // the caller's share keeps it alive
    EXPECT_EQ(selector->SelectValue(QString()), u"red"_s);

    // An unknown key gives null without an error, while a known key whose object is no selector
    // raises one.
    EXPECT_EQ(FindDictionarySelector(server, u"colours"_s), nullptr);
    server.Selectors[u"plain"_s] = std::make_shared<TObjectBase>();
    EXPECT_EQ(ErrorText([&] { FindDictionarySelector(server, u"plain"_s); }),
              u"IDictionarySelector interface not supported"_s);
}

} // namespace

namespace {

TEST(XMLFormOwners, ARootThatIsNoFormStaysWithItsOwnerAndForgetsTheFreedObject)
{
    TForm owner;
    TEdit* edit = nullptr;
    {
        // The inner block ends the life of the TXMLForm while the panel and the edit live on with
        // their owner.
        const auto form =
            TXMLForm::CreateStr(u"<panel><edit name=\"n\" datatype=\"integer\"/></panel>"_s, &owner);
        // The root is a panel, so there is no form, and ShowModal answers mrCancel at once.
        EXPECT_EQ(form->Form, nullptr);
        EXPECT_EQ(form->ShowModal(), mrCancel); // nothing to run
        edit = dynamic_cast<TEdit*>(owner.FindComponent(u"n"_s));
        ASSERT_NE(edit, nullptr);
        // The integer filter works without a form too: the x is refused and "1" remains.
        QTest::keyClicks(edit->LineEdit(), u"1x"_s);
        EXPECT_EQ(edit->Text(), u"1"_s);
    }
    // Looks the edit up again before the saved pointer is used, and stops the test if the
    // component is gone or is another one.
    ASSERT_EQ(dynamic_cast<TEdit*>(owner.FindComponent(u"n"_s)), edit);
    // The tag is back at 0, so nothing set on the edit for the freed object remains there.
    EXPECT_EQ(edit->Tag(), 0);
    // The same key that was refused above now gets through, turning "1" into "1x". A key handler
    // still bound to the freed object would be called here.
    QTest::keyClicks(edit->LineEdit(), u"x"_s); // no filter of the freed object any more
    EXPECT_EQ(edit->Text(), u"1x"_s);
}

} // namespace
