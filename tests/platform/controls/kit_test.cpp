// The kit's form controls: the class tree, the kit's own properties set from text,
// forms with their modal result and close query, masks, the hint window, and the dialog
// service's scripted double.
#include "platform/controls/hint_window.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/editors/check_list_box.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/date_time_picker.h"
#include "platform/editors/edit.h"
#include "platform/editors/mask_edit.h"
#include "platform/editors/memo.h"
#include "platform/forms/button.h"
#include "platform/forms/control_classes.h"
#include "platform/forms/form.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/system/clock.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/label.h"

#include "support/error_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ControlClassTree, FindsClassesInAnyCaseAndAnswersIsAAlongTheParents)
{
    TComponent owner;
    TWinControl* edit = CreateControl(u"tedit"_s, owner);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ClassName(), u"TEdit"_s);

    // The class name, the factory and the parent's name are registered together. The parent is
    // only a name in the registry and need not match the C++ base class, which is what makes the
    // answers below depend on the registered tree.
    RegisterControlClass(u"TKitTestMask"_s, [](TComponent& Owner) { return new TMaskEdit(&Owner); }, u"TCustomEdit"_s);
    // A class registered again without a parent keeps the one it had.
    RegisterControlClass(u"TKitTestMask"_s, [](TComponent& Owner) { return new TMaskEdit(&Owner); });
    // The control goes by the name it was registered under, so the ControlIsA calls on it start
    // from TKitTestMask.
    TWinControl* mask = CreateControl(u"TKITTESTMASK"_s, owner);
    ASSERT_NE(mask, nullptr);

    EXPECT_TRUE(ControlIsA(edit, u"TCustomEdit"_s));
    EXPECT_TRUE(ControlIsA(edit, u"twincontrol"_s));
    EXPECT_TRUE(ControlIsA(mask, u"TCustomEdit"_s));
    // Both classes descend from TCustomEdit, but the walk goes only upwards, so siblings are not
    // each other's kind.
    EXPECT_FALSE(ControlIsA(mask, u"TEdit"_s));
    EXPECT_FALSE(ControlIsA(edit, u"TComboBox"_s));
    EXPECT_FALSE(ControlIsA(nullptr, u"TEdit"_s));
    // A branch of the tree is known but makes nothing.
    EXPECT_TRUE(ControlClassRegistered(u"TCustomEdit"_s));
    // Null here means that the class has no factory, the same answer an unregistered name gets.
    // ControlClassRegistered tells the two apart.
    EXPECT_EQ(CreateControl(u"TCustomEdit"_s, owner), nullptr);
    // A class inherits from itself, and this holds by name alone, ignoring case, even when the
    // registry has never heard of it.
    EXPECT_TRUE(ControlClassInheritsFrom(u"TUnknown"_s, u"tunknown"_s));

    // Two classes naming each other as parents end the walk.
    RegisterControlClass(u"TKitLoopA"_s, nullptr, u"TKitLoopB"_s);
    RegisterControlClass(u"TKitLoopB"_s, nullptr, u"TKitLoopA"_s);
    // The walk goes from A to B and back to A without meeting TEdit. It has to notice the
    // repetition, or this call would never return.
    EXPECT_FALSE(ControlClassInheritsFrom(u"TKitLoopA"_s, u"TEdit"_s));
}

// Base is the palette role a text field paints its background with, so this is the colour a user
// sees behind the text.
QColor BaseColor(const TWinControl& Control)
{
    return Control.Widget()->palette().color(QPalette::Base);
}

TEST(KitProperties, SetBoundsColoursFontsAndCharactersFromText)
{
    TEdit edit(nullptr);
    EXPECT_TRUE(edit.WriteProperty(u"left"_s, u"20"_s));
    EXPECT_TRUE(edit.WriteProperty(u"Width"_s, u"200"_s));
    EXPECT_TRUE(edit.WriteProperty(u"Height"_s, u"21"_s));
    // Top was never written and stays 0; writing one side leaves the others alone.
    EXPECT_EQ(edit.BoundsRect(), Bounds(20, 0, 200, 21));

    EXPECT_TRUE(edit.WriteProperty(u"Color"_s, u"clRed"_s));
    // clRed is 0x0000FF with red in the low byte, while QColor takes red first, so the bytes must
    // be swapped on the way.
    EXPECT_EQ(BaseColor(edit), QColor(255, 0, 0));
    EXPECT_TRUE(edit.WriteProperty(u"Color"_s, u"$00FF00"_s)); // 00BBGGRR: green
    EXPECT_EQ(BaseColor(edit), QColor(0, 255, 0));
    EXPECT_TRUE(edit.WriteProperty(u"color"_s, u"clNone"_s)); // no colour keeps the one there
    EXPECT_EQ(BaseColor(edit), QColor(0, 255, 0));

    EXPECT_TRUE(edit.WriteProperty(u"Font.Size"_s, u"14"_s));
    EXPECT_EQ(edit.LineEdit()->font().pointSize(), 14);
    // A set is written as identifiers in brackets, separated by commas, and replaces the style as
    // a whole.
    EXPECT_TRUE(edit.WriteProperty(u"font.style"_s, u"[fsBold, fsItalic]"_s));
    EXPECT_TRUE(edit.LineEdit()->font().bold());
    EXPECT_TRUE(edit.LineEdit()->font().italic());
    EXPECT_TRUE(edit.WriteProperty(u"Font.Color"_s, u"clBlue"_s));
    // The font's colour is no part of a QFont; it ends up in the palette's Text role.
    EXPECT_EQ(edit.LineEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));

    EXPECT_TRUE(edit.WriteProperty(u"PasswordChar"_s, u"*abc"_s)); // the first character
    EXPECT_EQ(edit.LineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit.WriteProperty(u"Hint"_s, u"Имя"_s));
    EXPECT_EQ(edit.Hint(), u"Имя"_s);
    EXPECT_EQ(edit.LineEdit()->toolTip(), u"Имя"_s);
    EXPECT_TRUE(edit.WriteProperty(u"ReadOnly"_s, u"1"_s));
    EXPECT_TRUE(edit.ReadOnly());
    EXPECT_TRUE(edit.WriteProperty(u"Enabled"_s, u"False"_s)); // a Qt property
    EXPECT_FALSE(edit.LineEdit()->isEnabled());
    EXPECT_TRUE(edit.WriteProperty(u"MaxLength"_s, u"0"_s)); // no limit
    // 32767 is QLineEdit's own default, used here for "no limit".
    EXPECT_EQ(edit.LineEdit()->maxLength(), 32767);
}

// WriteProperty fails in two ways that callers must keep apart: false means the control has no
// such property, an exception means the property exists but the text does not convert.
TEST(KitProperties, IgnoreWhatTheControlHasNotAndRaiseForTextsThatDoNotConvert)
{
    TEdit edit(nullptr);
    EXPECT_FALSE(edit.WriteProperty(u"Bogus"_s, u"1"_s));
    EXPECT_FALSE(edit.WriteProperty(u"Font.Bogus"_s, u"1"_s));
    // The part before the dot is checked as well: "Border" is no group of this control, so its
    // "Size" is not taken for the font's.
    EXPECT_FALSE(edit.WriteProperty(u"Border.Size"_s, u"1"_s));
    EXPECT_TRUE(edit.HasProperty(u"font.size"_s));
    EXPECT_TRUE(edit.HasProperty(u"TabOrder"_s));
    EXPECT_FALSE(edit.HasProperty(u"Checked"_s));

    EXPECT_EQ(ErrorText([&] { edit.WriteProperty(u"Width"_s, u"wide"_s); }), u"'wide' is not a valid integer value"_s);
    EXPECT_EQ(ErrorText([&] { edit.WriteProperty(u"ReadOnly"_s, u"maybe"_s); }),
              u"'maybe' is not a valid boolean value"_s);
    EXPECT_EQ(ErrorText([&] { edit.WriteProperty(u"Font.Style"_s, u"[fsHeavy]"_s); }), u"Invalid property value"_s);
    // Only the fact that something is raised matters here, not the wording, so the text is
    // compared with the result for no error.
    EXPECT_NE(ErrorText([&] { edit.WriteProperty(u"Color"_s, u"clMauve"_s); }), u"(no error)"_s);
    // A Qt property whose text does not convert.
    EXPECT_EQ(ErrorText([&] { edit.WriteProperty(u"cursorPosition"_s, u"x"_s); }),
              u"'x' is not a valid integer value"_s);
    // The lenient form reports the same as false.
    EXPECT_FALSE(edit.SetPropertyText(u"Width"_s, u"wide"_s));
    // The refused text has not disturbed the width, which still agrees with the widget's.
    EXPECT_EQ(edit.Width(), edit.LineEdit()->width());
}

TEST(KitProperties, TakeEnumerationAndSetIdentifiersOfEachClass)
{
    TComboBox combo(nullptr);
    // Enumeration values are matched by identifier in any case, as the second write in capitals
    // shows.
    EXPECT_TRUE(combo.WriteProperty(u"Style"_s, u"csDropDown"_s));
    EXPECT_TRUE(combo.ComboBox()->isEditable());
    EXPECT_TRUE(combo.WriteProperty(u"style"_s, u"CSDROPDOWNLIST"_s));
    EXPECT_FALSE(combo.ComboBox()->isEditable());

    TCheckBox check(nullptr);
    EXPECT_TRUE(check.WriteProperty(u"Checked"_s, u"1"_s));
    EXPECT_TRUE(check.Checked());
    EXPECT_TRUE(check.WriteProperty(u"State"_s, u"cbGrayed"_s));
    EXPECT_EQ(check.State(), cbGrayed);
    EXPECT_TRUE(check.WriteProperty(u"Caption"_s, u"Да"_s));
    EXPECT_EQ(check.Caption(), u"Да"_s);

    TButton button(nullptr);
    // The modal result is accepted by its constant's name, though it is kept as a number.
    EXPECT_TRUE(button.WriteProperty(u"ModalResult"_s, u"mrYes"_s));
    EXPECT_EQ(button.ModalResult(), mrYes);

    TForm form(nullptr);
    EXPECT_TRUE(form.WriteProperty(u"BorderStyle"_s, u"bsDialog"_s));
    EXPECT_EQ(form.BorderStyle(), TForm::bsDialog);
    EXPECT_TRUE(form.WriteProperty(u"Caption"_s, u"Окно"_s));
    EXPECT_EQ(form.windowTitle(), u"Окно"_s);

    TLabel label(nullptr);
    EXPECT_TRUE(label.WriteProperty(u"Caption"_s, u"Имя"_s));
    EXPECT_TRUE(label.WriteProperty(u"Color"_s, u"clInfoBk"_s));
    EXPECT_EQ(label.Caption(), u"Имя"_s);
    EXPECT_EQ(label.Color(), clInfoBk);
}

TEST(KitProperties, TabOrderChainsTheSiblingsFocus)
{
    TForm form;
    TEdit* edits[3] = {new TEdit(&form), new TEdit(&form), new TEdit(&form)};
    for (TEdit* edit : edits)
        edit->SetParent(&form);
    // The edits are created in the order 0, 1, 2 and given the places 2, 0, 1, so the focus must
    // run edits[1], edits[2], edits[0]. The places are assigned one by one, so the chain has to be
    // put right after each write, not only at creation.
    edits[0]->SetPropertyText(u"TabOrder"_s, u"2"_s);
    edits[1]->SetPropertyText(u"TabOrder"_s, u"0"_s);
    edits[2]->SetPropertyText(u"TabOrder"_s, u"1"_s);
    EXPECT_EQ(edits[1]->Widget()->nextInFocusChain(), edits[2]->Widget());
    EXPECT_EQ(edits[2]->Widget()->nextInFocusChain(), edits[0]->Widget());
    EXPECT_EQ(edits[0]->TabOrder(), 2);
}

TEST(Forms, WidthAndHeightAreTheOuterSize)
{
    TForm form(nullptr);
    // Before the form is shown its frame is not known yet, but Width and Height must already
    // report the outer size that was asked for.
    form.SetBounds(10, 20, 360, 130);
    EXPECT_EQ(form.Width(), 360);
    EXPECT_EQ(form.Height(), 130);
    form.show();
    // The frame arrives with events from the window system, so they have to be handled before the
    // outer size can be measured.
    QApplication::processEvents();
    // Framed by the window system, the form keeps its outer size.
    EXPECT_EQ(form.frameGeometry().size(), QSize(360, 130));
    EXPECT_EQ(form.Width(), 360);
    EXPECT_EQ(form.Height(), 130);
    // With the frame now known, the client area is what remains after the frame is taken off, so
    // the outer size is exact at once.
    form.SetBounds(10, 20, 400, 200);
    EXPECT_EQ(form.frameGeometry().size(), QSize(400, 200));
}

TEST(Forms, AClientSizeStaysAsGivenWhenTheFormIsFramed)
{
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    form.CenterOn(nullptr); // the same outer size again changes nothing
    form.show();
    QApplication::processEvents();
    // QWidget's size() leaves out the frame, whereas the form's Width and Height include it. The
    // two therefore agree only on a platform without frames.
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(form.Width(), form.frameGeometry().width());
    EXPECT_EQ(form.Height(), form.frameGeometry().height());
    // Not a strict comparison, because a platform may draw no frame at all.
    EXPECT_GE(form.Width(), 300);

    // A side given an outer size afterwards gives way to the frame; the other keeps the
    // client size.
    TForm grown(nullptr);
    grown.SetClientSize(300, 200);
    grown.SetHeight(260);
    grown.show();
    QApplication::processEvents();
    // width() is the client side and frameGeometry() the outer one: the width stays 300 inside the
    // frame, while 260 is the height with the frame included.
    EXPECT_EQ(grown.width(), 300);
    EXPECT_EQ(grown.frameGeometry().height(), 260);
}

TEST(Forms, AModalResultClosesOnlyWhenTheCloseQueryAgrees)
{
    TForm form(nullptr);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetModalResult(mrOk);
    int asked = 0;
    form.OnCloseQuery = [&](TObjectBase* Sender, bool& CanClose) {
        EXPECT_EQ(Sender, &form);
        EXPECT_EQ(form.ModalResult(), mrOk); // set before the question
        // The first question gives 1 > 1, a refusal; the second gives 2 > 1 and lets the form
        // close.
        CanClose = ++asked > 1;
    };
    int32_t afterRefusal = -1;
    bool visibleAfterRefusal = false;
    // ShowModal does not return until the form closes, so the clicks are queued beforehand and run
    // inside its event loop. The values are stored there and checked after it returns.
    QTimer::singleShot(0, &form, [&] {
        ok->click();
        // A refusal must reset the result to mrNone, since a result left at mrOk would stand for
        // an answer the form has not accepted.
        afterRefusal = form.ModalResult();
        visibleAfterRefusal = form.isVisible();
        ok->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(afterRefusal, mrNone);
    EXPECT_TRUE(visibleAfterRefusal);
    EXPECT_FALSE(form.isVisible());

    // Escape is a cancel; the close query hears it too.
    form.OnCloseQuery = nullptr;
    // The same form is shown a second time. Its earlier query handler had to go first, as it
    // expects mrOk and Escape asks with mrCancel.
    QTimer::singleShot(0, &form, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(EditMasks, TranslateThePlatformsPictureOntoQtInputMasks)
{
    // A mask has up to three fields: the picture, whether literals are kept in the text ("0" for
    // no), and the blank character. With the last two missing, literals are kept and the blank is
    // "_", as for "00:00".
    const struct
    {
        QString Mask, InputMask;
        bool SaveLiterals;
    } cases[] = {
        {u"!99/99/0000;1;_"_s, u"00.00.9999;_"_s, true},
        {u"LlAaCc09#;0;*"_s, u"AaNnXx90#;*"_s, false},
        {u">LL<ll<>L"_s, u">AA<aa!A;_"_s, true},
        {u"\\A\\;9"_s, u"\\A\\;0;_"_s, true},
        {u"00:00"_s, u"99:99;_"_s, true},
        {u""_s, u""_s, true},
    };
    // The digits trade places: the kit's 0 is a required digit, which Qt writes 9, and its 9 is an
    // optional one, which Qt writes 0. So 99/99/0000 becomes 00.00.9999, with the date separator
    // in place of the slash. "<>" ends a change of case and becomes Qt's "!", while a leading "!"
    // is dropped.
    for (const auto& c : cases) {
        const TEditMaskInfo info = TranslateEditMask(c.Mask);
        EXPECT_EQ(info.InputMask, c.InputMask) << c.Mask.toStdString();
        EXPECT_EQ(info.SaveLiterals, c.SaveLiterals) << c.Mask.toStdString();
    }
    // One flag for each position of the edited text. In 00.00.9999 the dots stand at positions 2
    // and 5, counted from 0, and the list has 10 entries.
    EXPECT_EQ(TranslateEditMask(u"!99/99/0000;1;_"_s).Literal,
              (std::vector<bool>{false, false, true, false, false, true, false, false, false, false}));
}

TEST(EditMasks, AMaskedEditReadsAsThePlatformsText)
{
    TMaskEdit edit(nullptr);
    edit.SetPropertyText(u"EditMask"_s, u"!99/99/0000;1;_"_s);
    // Unfilled positions read as blanks, not as the "_" on the screen, and the kept literals stay
    // between them, so even an empty date has 10 characters.
    EXPECT_EQ(edit.Text(), u"  .  .    "_s);
    edit.SetText(u"05.03.2024"_s);
    EXPECT_EQ(edit.Text(), u"05.03.2024"_s);

    // With literals not kept, the text goes in and comes out as the 8 digits alone, though the
    // dots are still displayed.
    edit.SetEditMask(u"!99/99/0000;0;_"_s);
    edit.SetText(u"05032024"_s);
    EXPECT_EQ(edit.Text(), u"05032024"_s);
    // An empty mask lifts the restriction, so letters are taken again.
    edit.SetEditMask(QString());
    edit.SetText(u"free"_s);
    EXPECT_EQ(edit.Text(), u"free"_s);
}

TEST(HintWindows, ShowTheirTextAtTheRectangleOnTheInfoBackground)
{
    THintWindow hint;
    EXPECT_FALSE(hint.isVisible());
    const TRect needed = hint.CalcHintRect(200, u"Пожалуйста заполните поле Имя, и ещё очень длинное пояснение"_s);
    // The width passed in limits the text; up to 10 pixels more are allowed for the space around
    // it.
    EXPECT_LE(needed.Width(), 210);
    EXPECT_GT(needed.Height(), QFontMetrics(hint.font()).height()); // wrapped onto lines

    hint.ActivateHint(Rect(100, 50, 300, 90), u"Текст"_s);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.Caption(), u"Текст"_s);
    // The rectangle is given by its edges and taken as it is, here 200 by 40, without being fitted
    // to the text.
    EXPECT_EQ(hint.BoundsRect(), Rect(100, 50, 300, 90));
    const QImage picture = hint.grab().toImage();
    // A system colour has to be resolved through the palette first. The result has red in the low
    // byte, which is why the comparison shifts by 0, 8 and 16.
    const uint32_t infoBk = ColorToRGB(clInfoBk, ControlPalette(&hint));
    // Four pixels in from the right and bottom edges, so that the background is sampled and not
    // the outermost line.
    EXPECT_EQ(picture.pixelColor(picture.width() - 4, picture.height() - 4),
              QColor(int(infoBk & 0xFF), int((infoBk >> 8) & 0xFF), int((infoBk >> 16) & 0xFF)));
    hint.ReleaseHandle();
    EXPECT_FALSE(hint.isVisible());
}

TEST(KitControls, MemoCheckListAndPickerKeepTheirValues)
{
    TMemo memo(nullptr);
    memo.SetPropertyText(u"Lines"_s, u"a\r\nb\r\n"_s);
    // The final line break closes the line "b" and does not start an empty third one.
    EXPECT_EQ(memo.Lines(), (QStringList{u"a"_s, u"b"_s}));
    memo.SetMaxLength(2);
    memo.SetText(u"abcdef"_s);
    // The limit also cuts a text set by the program, not only what is typed.
    EXPECT_EQ(memo.Text(), u"ab"_s);

    TCheckListBox list(nullptr);
    int clicks = 0;
    list.OnClickCheck = [&](TObjectBase*) { ++clicks; };
    list.SetItemsText(u"one\ntwo\nthree"_s);
    list.SetChecked(1, true);
    list.SetChecked(7, true); // outside: nothing
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Checked(1));
    EXPECT_FALSE(list.Checked(7));
    EXPECT_EQ(clicks, 0); // set by the program, not clicked
    // Changing the item in the Qt widget stands in for a user's click. SetChecked must keep its
    // own change from reaching the handler, otherwise the count would already be 1 before this
    // line.
    list.ListWidget()->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(clicks, 1);
    list.SetItemIndex(5);
    // An index outside the list, here 5 with 3 items, leaves nothing selected.
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetPropertyText(u"ItemIndex"_s, u"2"_s);
    EXPECT_EQ(list.ItemIndex(), 2);

    // Fixes the current time for the rest of the test. It has to exist before the picker, which
    // takes today's date when it is created.
    const ScopedNowDateTime now(EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    TDateTimePicker picker(nullptr);
    EXPECT_EQ(picker.Date(), EncodeDate(2024, 3, 5)); // today, without the time
    EXPECT_TRUE(picker.WriteProperty(u"Date"_s, u"10.03.2024"_s));
    EXPECT_EQ(picker.Date(), EncodeDate(2024, 3, 10));
    EXPECT_TRUE(picker.WriteProperty(u"Kind"_s, u"dtkTime"_s));
    EXPECT_EQ(picker.Kind(), TDateTimePicker::dtkTime);
    // The kind decides what the Qt editor shows, so switching to time replaces the date format.
    EXPECT_EQ(picker.DateEdit()->displayFormat(), u"HH:mm:ss"_s);
    EXPECT_NE(ErrorText([&] { picker.WriteProperty(u"Date"_s, u"tomorrow"_s); }), u"(no error)"_s);
}

TEST(KeyPressFilter, ReportsCharactersAndSwallowsWhatTheHandlerCancels)
{
    TEdit edit(nullptr);
    QString seen;
    // The key is passed by reference, and a null character handed back cancels it.
    edit.OnKeyPress = [&](TObjectBase* Sender, QChar& Key) {
        EXPECT_EQ(Sender, &edit);
        seen += Key;
        if (Key == u'x')
            Key = QChar();
    };
    for (const QString& text : {u"a"_s, u"x"_s, u"b"_s}) {
        // The key code is 0 and only the text is filled in, so the report must go by the character
        // and not by the code.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(edit.LineEdit(), &key);
    }
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier); // no character: not reported
    QApplication::sendEvent(edit.LineEdit(), &arrow);
    // "x" is seen but not entered: the handler is called before the edit gets the key, so the log
    // reads "axb" and the text "ab".
    EXPECT_EQ(seen, u"axb"_s);
    EXPECT_EQ(edit.Text(), u"ab"_s);
}

TEST(ScriptedDialogs, AnswerMessageBoxesAndFormsWithoutWaiting)
{
    TScriptedDialogs dialogs;
    // Each message box uses up one result. Once they run out the answer is mrCancel, so an
    // unplanned question cannot leave the test waiting.
    dialogs.Results = {mrYes};
    EXPECT_EQ(dialogs.MessageDlg(u"Удалить?"_s, mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo)), mrYes);
    EXPECT_EQ(dialogs.MessageDlg(u"Готово"_s, mtInformation, MsgDlgButton(mbOK)), mrCancel); // none left
    TForm form(nullptr);
    form.SetCaption(u"Форма"_s);
    // The form is only logged and not opened; it too draws on the results, which are used up by
    // now.
    EXPECT_EQ(dialogs.ShowModal(form), mrCancel);
    dialogs.Answers = {u"/tmp/out.txt"_s};
    // An index into the list of encodings offered, so 1 picks UNICODE.
    dialogs.SaveEncoding = 1;
    QString chosen;
    int32_t encoding = 0;
    EXPECT_TRUE(dialogs.SaveTextFile(u"out.txt"_s, {u"ANSI"_s, u"UNICODE"_s}, chosen, encoding));
    EXPECT_EQ(chosen, u"/tmp/out.txt"_s);
    EXPECT_EQ(encoding, 1);
    // The single answer went to the call before, so this one behaves like a cancelled dialog.
    EXPECT_FALSE(dialogs.SaveTextFile(u"out.txt"_s, {u"ANSI"_s}, chosen, encoding));
    dialogs.Beep();
    // Calls are logged in order whether they were answered or not, which is why the cancelled save
    // is here too.
    EXPECT_EQ(dialogs.Log, (QStringList{u"Confirmation: Удалить?"_s, u"Information: Готово"_s, u"ShowModal: Форма"_s,
                                        u"SaveTextFile: out.txt|ANSI,UNICODE"_s, u"SaveTextFile: out.txt|ANSI"_s,
                                        u"Beep"_s}));
}

} // namespace
