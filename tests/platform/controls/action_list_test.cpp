// The kit's actions: shortcuts from text, and running through their list.
#include "platform/components/application_errors.h"
#include "platform/forms/tool_bar.h"
#include "platform/menus/action_list.h"
#include "platform/runtime/exception.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The expected sequences fix how lenient the reader is: surrounding blanks are dropped, so " Alt+X
// " reads as Alt+X, and a key name it does not know gives the empty sequence instead of an error.
TEST(ActionList, TextToShortCutReadsKeyNamesAndRefusesOthers)
{
    const struct
    {
        const char* Text;
        QKeySequence Expected;
    } cases[] = {
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"F5", QKeySequence(Qt::Key_F5)},
        {"Shift+Ctrl+Del", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete)},
        {" Alt+X ", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"", QKeySequence()},
        {"Ctrl+Nothing", QKeySequence()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.Text)), c.Expected);
    }
}

TEST(ActionList, AShortcutRunsTheActionOfAShownEnabledButtonUnlessTheListIsSuspended)
{
    QWidget window;
    TActionList list;
    auto* action = new TAction(&list);
    int runs = 0;
    // The third run throws. The runs are counted as key press 1, direct Execute 2 and key press 3,
    // so an extra run earlier in the test would move the exception to a place with no handler
    // installed.
    action->OnExecute = [&](TObjectBase* Sender) {
        EXPECT_EQ(Sender, action);
        if (++runs == 3)
            throw Exception(QStringLiteral("broken"));
    };
    action->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+K")));
    auto* button = new TToolButton(nullptr, &window);
    button->SetAction(action);
    EXPECT_EQ(button->Action(), action);
    EXPECT_EQ(list.ActionCount(), 1);
    EXPECT_EQ(list.Actions(0), action);
    EXPECT_EQ(action->ActionList(), &list);
    window.show();
    // Qt matches a window's shortcuts only while that window is active, so this has to come before
    // the first key click.
    QApplication::setActiveWindow(&window);

    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    button->SetEnabled(false);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    button->SetEnabled(true);
    list.SetState(asSuspended);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    // A suspended list stops a direct Execute as well as the shortcut, and the false result says
    // that nothing ran.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(runs, 1);
    list.SetState(asNormal);
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(runs, 2);

    // What the action raises goes to the application's handler.
    QString reported;
    const TApplicationErrorHandler previous = SetApplicationErrorHandler([&](const QString& M) { reported = M; });
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    // The handler captures a local string by reference, so the previous one is put back before the
    // test ends.
    SetApplicationErrorHandler(previous);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(reported, QStringLiteral("broken"));

    // A freed action leaves its list and its button.
    delete action;
    EXPECT_EQ(list.ActionCount(), 0);
    EXPECT_EQ(button->Action(), nullptr);
    EXPECT_TRUE(button->actions().isEmpty());
}

} // namespace
