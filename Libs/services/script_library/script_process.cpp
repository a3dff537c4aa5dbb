/*
 * Starts outside programs for scripts, either waiting for them to end or letting them run on. The
 * functions that take a command line split it, treat the first part as the program and ask
 * RequireProgram before anything starts. ExecuteAndWait keeps the program as its own child process
 * and judges it by how it exits; the other functions detach it and learn only whether it started.
 */
#include "Libs/services/script_library/script_process.h"

#include "Libs/services/script_library/script_host_policy.h"
#include "platform/runtime/exception.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

namespace framework {

namespace {

// The program and its arguments; an empty command line raises.
QStringList Split(const QString& CommandLine)
{
    QStringList parts = QProcess::splitCommand(CommandLine);
    // Callers take the first part off the list straight away, so the list must not be empty.
    if (parts.isEmpty() || parts.first().isEmpty())
        throw Exception(QStringLiteral("No program to start in the command line \"%1\"").arg(CommandLine));
    return parts;
}

// The application's visible windows, hidden while a program runs in front of them.
QWidgetList HideWindows()
{
    QWidgetList hidden;
    // Without a QApplication there are no widgets to ask for.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return hidden;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            window->showMinimized();
            window->hide();
            hidden << window;
        }
    return hidden;
}

void ShowWindows(const QWidgetList& windows)
{
    for (QWidget* window : windows) {
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

} // namespace

bool ExecuteAndWait(const QString& CommandLine, bool HideApplication)
{
    QStringList parts = Split(CommandLine);
    const QString program = parts.takeFirst();
    RequireProgram(program);
    QProcess process;
    // The program's output goes straight to this process's own output and error streams.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, parts);
    if (!process.waitForStarted(-1))
        throw Exception(QStringLiteral("Cannot start \"%1\": %2").arg(program, process.errorString()));
    // Windows are hidden only after a successful start, so the exception above leaves them on
    // screen.
    const QWidgetList hidden = HideApplication ? HideWindows() : QWidgetList();
    if (HideApplication) {
        process.waitForFinished(-1);
    } else {
        // Polls every 100 ms and handles the window messages in between; the program
        // ends with the application.
        while (!process.waitForFinished(100)) {
            // waitForFinished also returns false for a process that has already ended; without
            // this test the loop would not stop.
            if (process.state() == QProcess::NotRunning)
                break;
            if (QCoreApplication::closingDown()) {
                process.kill();
                process.waitForFinished(-1);
                break;
            }
            QCoreApplication::processEvents();
        }
    }
    ShowWindows(hidden);
    // A crash counts as failure, whatever exit code comes with it.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool ExecuteAndNoWait(const QString& CommandLine, bool HideApplication)
{
    QStringList parts = Split(CommandLine);
    const QString program = parts.takeFirst();
    RequireProgram(program);
    if (!QProcess::startDetached(program, parts))
        throw Exception(QStringLiteral("Cannot start \"%1\"").arg(program));
    if (HideApplication)
        HideWindows();
    return true;
}

int32_t WinExec(const QString& CommandLine)
{
    QStringList parts = Split(CommandLine);
    const QString program = parts.takeFirst();
    RequireProgram(program);
    // A failed start is answered with 2, but an empty command line or a refused program still
    // raises.
    return QProcess::startDetached(program, parts) ? 33 : 2;
}

int32_t ShellExecute(const QString&, const QString& File, const QString&)
{
    const QString opener = QStringLiteral("xdg-open");
    RequireProgram(opener);
    // File travels as one argument, so spaces in it do not split it.
    return QProcess::startDetached(opener, {File}) ? 42 : 2;
}

} // namespace framework
