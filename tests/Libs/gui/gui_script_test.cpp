// The GUI script functions and methods as scripts call them: message boxes, the date
// range, dictionaries, notifications, the save dialog and the server's services.
#include "Libs/gui/gui_script_handlers.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/script_library/script_standard.h"
#include "Libs/services/server/app_server.h"
#include "html/controls/notification/notify_window.h"
#include "platform/components/modal_result.h"
#include "platform/controls/win_control.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/control_classes.h"
#include "platform/runtime/date_time.h"
#include "platform/system/clock.h"

#include "Libs/services/support/script_run.h"
#include "support/notify_windows.h"
#include "support/null_app_server.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the requested name back with a prefix, so a test can see that the script's argument
// arrived unchanged.
class TServiceServer : public TNullAppServer
{
public:
    QString GetService(const QString& Name) override { return u"service:"_s + Name; }
};

class GUIScripts : public ::testing::Test
{
protected:
    // The plain pointer is taken before the move, because the dialog service becomes the owner and
    // the tests still need to set answers and read the log. AppServer is a global that points at a
    // member of this fixture.
    void SetUp() override
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        AppServer = &Server;
    }
    // Puts the globals back for the next test. AppServer has to be cleared before Server is
    // destroyed with the fixture, and side effects are switched on again because one test turns
    // them off.
    void TearDown() override
    {
        AppServer = nullptr;
        SetScriptSideEffects(true);
        SetDialogService(nullptr);
    }

    // Runs the script and gives its variable x.
    TScriptValue X(const QString& Script)
    {
        auto parser = Compiled(Script);
        // The variable has to be set before Run, or the script would not find server. The fixture
        // owns Server, so it is lent to the parser's object list, not handed over.
        parser->SetVariable(u"server"_s, TScriptValue(parser->Objects.Borrow(&Server)));
        parser->Run();
        return Var(*parser, u"x"_s);
    }

    TScriptedDialogs* Dialogs = nullptr;
    TServiceServer Server;
};

// The answers are used up in order, one for each box. messagedlgc turns Yes or No into true or
// false, while the other two give the button's number. With several arguments the first is a
// format: %s and %d become файл and 3. A single argument is not formatted, so the bare % in "50%?"
// does no harm.
TEST_F(GUIScripts, MessageBoxesShowTheirTextAndAnswerTheirResult)
{
    Dialogs->Results = {mrYes, mrNo, mrOk, mrOk};
    EXPECT_EQ(X(u"x := messagedlgc('Удалить %s, всего %d?', 'файл', 3);"_s), TScriptValue(true));
    EXPECT_EQ(X(u"x := messagedlgc('Готово на 50%?');"_s), TScriptValue(false)); // one argument: as it is
    EXPECT_EQ(X(u"x := messagedlgi('Сохранено');"_s), TScriptValue(int32_t(mrOk)));
    EXPECT_EQ(X(u"x := messagedlge('Ошибка');"_s), TScriptValue(int32_t(mrOk)));
    EXPECT_EQ(Dialogs->Log, (QStringList{u"Confirmation: Удалить файл, всего 3?"_s, u"Confirmation: Готово на 50%?"_s,
                                         u"Information: Сохранено"_s, u"Error: Ошибка"_s}));
}

// With side effects off, each call has to fail with an error that names the function, before a
// dialog opens. The empty log at the end proves the second part.
TEST_F(GUIScripts, DialogsNeedScriptsWithSideEffects)
{
    SetScriptSideEffects(false);
    const struct
    {
        QString Script, Name;
    } cases[] = {
        {u"x := messagedlgc('a');"_s, u"messagedlgc"_s},
        {u"x := messagedlgi('a');"_s, u"messagedlgi"_s},
        {u"x := inputdaterange('a', 0, 0);"_s, u"inputdaterange"_s},
        {u"x := notify('a');"_s, u"notify"_s},
        {u"x := savetextfiledialog('a.txt');"_s, u"savetextfiledialog"_s},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(RunError(c.Script).contains(c.Name + u" is not available"_s)) << c.Script.toStdString();
    EXPECT_TRUE(Dialogs->Log.isEmpty());
}

TEST_F(GUIScripts, InputDateRangeAndTheSaveDialogAnswerTexts)
{
    // Fixes the current time, because a date of 0 means today: two zeros give 05.03.2024 at both
    // ends. The second call passes real dates but is cancelled, and so answers an empty text.
    const ScopedNowDateTime now(EncodeDate(2024, 3, 5));
    Dialogs->Results = {mrOk, mrCancel};
    EXPECT_EQ(X(u"x := inputdaterange('Период', 0, 0);"_s), TScriptValue(u"05.03.2024;05.03.2024"_s));
    EXPECT_EQ(X(u"x := inputdaterange('Период', '01.02.2024', '29.02.2024');"_s), TScriptValue(u""_s));

    // One answer for two calls: the first gets the path, the second finds none left and counts as
    // cancelled.
    Dialogs->Answers = {u"/tmp/report.txt"_s};
    EXPECT_EQ(X(u"x := savetextfiledialog('report.txt');"_s), TScriptValue(u"/tmp/report.txt"_s));
    EXPECT_EQ(X(u"x := savetextfiledialog('report.txt');"_s), TScriptValue(u""_s)); // cancelled
    // The first two log entries belong to the date range dialogs above, so the comparison starts
    // at the third.
    EXPECT_EQ(Dialogs->Log.mid(2), (QStringList{u"SaveTextFile: report.txt|ANSI,UNICODE"_s,
                                                u"SaveTextFile: report.txt|ANSI,UNICODE"_s}));
}

// The script passes the name in lower case while the key is in upper case, so the lookup must not
// depend on case. SIZES shows that the rest of the cache survives.
TEST_F(GUIScripts, RefreshDictionaryDropsTheCachedDictionary)
{
    Server.Dictionaries[u"COLOURS"_s] = std::make_shared<TObjectBase>();
    Server.Dictionaries[u"SIZES"_s] = std::make_shared<TObjectBase>();
    EXPECT_EQ(X(u"x := refreshdictionary('colours');"_s), TScriptValue(int32_t(0)));
    EXPECT_FALSE(Server.Dictionaries.contains(u"COLOURS"_s));
    EXPECT_TRUE(Server.Dictionaries.contains(u"SIZES"_s));
}

TEST_F(GUIScripts, NotifyShowsTheNotificationWindowAt600By150)
{
    EXPECT_EQ(X(u"x := notify('<b>Готово</b>');"_s), TScriptValue(int32_t(0)));
    const std::vector<THtNotifyWindow*> windows = ShownNotifyWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->size(), QSize(600, 150));
    EXPECT_EQ(windows.front()->HTML, u"<b>Готово</b>"_s);
    EXPECT_EQ(windows.front()->ShowTime, 2000);
    // The window outlives the script that opened it. Deleting it here keeps it out of the list
    // that ShownNotifyWindows gives to later tests.
    delete windows.front();
}

TEST_F(GUIScripts, TheServerGivesItsServicesAndOtherNamesStayUnhandled)
{
    EXPECT_EQ(X(u"x := server.getservice('mail');"_s), TScriptValue(u"service:mail"_s));
    // Starts as Null, so that any value written by a handler would show. Both handlers leave the
    // result alone for a name they don't know, and the last call shows that getservice also
    // depends on the object: a plain TObjectBase does not have it.
    TScriptValue result = TScriptValue::Null();
    TParser parser(u""_s);
    GUIScriptFunctions(parser, u"nosuchfunction"_s, nullptr, 0, result);
    EXPECT_TRUE(result.IsNull());
    TVariantParams params;
    GUIScriptMethods(parser, &Server, u"nosuchmethod"_s, params, 0, result);
    EXPECT_TRUE(result.IsNull());
    TObjectBase other;
    GUIScriptMethods(parser, &other, u"getservice"_s, params, 0, result);
    EXPECT_TRUE(result.IsNull());
}

} // namespace

namespace {

TEST(GUIControlClasses, TheTwelveClassesAreRegisteredWithTheirParents)
{
    const struct
    {
        QString Name, Ancestor;
    } classes[] = {
        {u"TForm"_s, u"TWinControl"_s},         {u"TLabel"_s, u"TWinControl"_s},
        {u"TEdit"_s, u"TCustomEdit"_s},         {u"TButton"_s, u"TWinControl"_s},
        {u"TMemo"_s, u"TCustomEdit"_s},         {u"TCheckBox"_s, u"TWinControl"_s},
        {u"TListBox"_s, u"TCustomListBox"_s},   {u"TComboBox"_s, u"TWinControl"_s},
        {u"TCheckListBox"_s, u"TCustomListBox"_s}, {u"TPanel"_s, u"TWinControl"_s},
        {u"TMaskEdit"_s, u"TCustomEdit"_s},     {u"TDateTimePicker"_s, u"TWinControl"_s},
    };
    TComponent owner;
    for (const auto& c : classes) {
        // Asked for in lower case, while ClassName has to answer in the registered spelling, so
        // creation by name ignores case.
        TWinControl* control = CreateControl(c.Name.toLower(), owner);
        ASSERT_NE(control, nullptr) << c.Name.toStdString();
        EXPECT_EQ(control->ClassName(), c.Name);
        EXPECT_TRUE(ControlIsA(control, c.Ancestor)) << c.Name.toStdString();
        EXPECT_NE(control->Widget(), nullptr);
    }
    // TMaskEdit and TEdit both descend from TCustomEdit but not from each other, and the two list
    // boxes are siblings in the same way. Code that tests for TEdit will not match a mask edit.
    EXPECT_FALSE(ControlClassInheritsFrom(u"TMaskEdit"_s, u"TEdit"_s));
    EXPECT_FALSE(ControlClassInheritsFrom(u"TCheckListBox"_s, u"TListBox"_s));

    // Scripts make them by name too.
    auto parser = Ran(u"x := TDateTimePicker.Create();"_s);
    // The variable x holds a number under which the parser's object list keeps the component, so
    // the parser has to stay alive while made is used.
    auto* made = dynamic_cast<TScriptComponent*>(parser->Objects.Find(ValueToInteger(Var(*parser, u"x"_s))));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Control()->ClassName(), u"TDateTimePicker"_s);
}

} // namespace
