/*
 * Drives TRunScenForm against local SOAP test servers and checks what it sends, what it shows and
 * when it stops polling. Most tests call Execute and FormShow and then Timer1Timer by hand, so no
 * test has to wait for the timer. The first tick uploads the source file, if the parameters name
 * one, and starts the scenario; later ticks ask for the current task and for new log lines.
 * Answers are set by method name before a tick, and the recorded requests are compared after it.
 * An error ends in a red log line and a stopped timer.
 */
#include "Libs/scenarios/run_scen_form.h"

#include "Libs/inspector/nodescope.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/modal_result.h"
#include "platform/controls/panel.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/button.h"
#include "platform/system/clipboard.h"
#include "platform/system/translation.h"
#include "platform/widgets/label.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"
#include "support/test_app_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace framework;

namespace {

// Params holds its values as attributes and their schema as a child element. The inspector needs
// that child, while the parameter string sent to the server is built from the attributes alone.
const QString ScenarioXML = QStringLiteral(
    "<Scenario startdate=\"01.01.2015\" enddate=\"31.01.2015\" filepath=\"/srv/in\">"
    "<Params a=\"1\" b=\"2\">"
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Params\">"
    "<xs:complexType><xs:attribute name=\"a\" type=\"xs:string\"/><xs:attribute name=\"b\" type=\"xs:string\"/>"
    "</xs:complexType></xs:element></xs:schema>"
    "</Params></Scenario>");

// A scenario server whose answers a test sets by method name; its calls are recorded.
class TScenarioServer
{
public:
    TScenarioServer()
        : Server([this](const TRecordedRequest& request) {
              const TSOAPRequest call = ReadSOAPRequest(request);
              // The handler and Answer() share fAnswers, so both hold fMutex while they touch it.
              // The request is decoded before the lock, as it belongs to this call alone.
              std::lock_guard lock(fMutex);
              const auto answer = fAnswers.find(call.Method);
              // A method without an answer gets a SOAP fault, so an unexpected call shows up as an
              // error in the form.
              if (answer == fAnswers.end())
                  return SOAPReply(SOAPEnvelope(QStringLiteral(
                      "<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>unknown</faultstring></SOAP-ENV:Fault>")));
              return SOAPReply(SOAPReturn(call.Method, answer->second));
          })
    {
    }
    // An answer stays in force for every later call of the method until it is set again.
    void Answer(const QString& Method, const QString& Text)
    {
        std::lock_guard lock(fMutex);
        fAnswers[Method] = Text;
    }
    // Decodes the server's recorded requests anew on each call, in the order recorded, so index 0
    // is the first request of the test.
    std::vector<TSOAPRequest> Calls() const
    {
        std::vector<TSOAPRequest> calls;
        for (const TRecordedRequest& r : Server.Requests())
            calls.push_back(ReadSOAPRequest(r));
        return calls;
    }
    QStringList Methods() const
    {
        QStringList methods;
        for (const TSOAPRequest& c : Calls())
            methods << c.Method;
        return methods;
    }

    TSOAPTestServer Server;

private:
    std::mutex fMutex;
    std::map<QString, QString> fAnswers;
};

class RunScenFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppServer = &App;
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The scripted service returns mrOk from Execute without running the form, unless a test
        // sets RunForms.
        dialogs->Results << mrOk;
        // The raw pointer is taken before the move, since the dialog service owns the object
        // afterwards.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        Scenario = std::make_unique<TXMLNode>(ScenarioXML);
        // Defaults for an idle run: scenario id 42, no current task, and a log counter of 0 with
        // no lines after it.
        Scen.Answer(QStringLiteral("RUNSCENARIO"), QStringLiteral("42"));
        Scen.Answer(QStringLiteral("GETSCENARIOCURRENTTASK"), QStringLiteral("0"));
        Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("0"));
        // Made last, when the application server and the dialog service are already in place.
        Form = std::make_unique<TRunScenForm>();
    }
    void TearDown() override
    {
        // The form goes first, while the globals it may use are still set. They are then cleared
        // because AppServer points into this fixture, and the port is put back because the upload
        // tests change it.
        Form.reset();
        SetDialogService(nullptr);
        AppServer = nullptr;
        ScenarioUploadPort = 2500;
    }
    void Execute(bool ShowTime = false)
    {
        EXPECT_EQ(Form->Execute(Scen.Server.Address(), Scenario.get(), ShowTime), mrOk);
        // The scripted dialog does not show the form, so the show handler, which starts the timer,
        // is called by hand.
        Form->FormShow();
    }
    // Returns the lines as stored, with their colour tags, not as they are drawn.
    QStringList Log() const
    {
        QStringList lines;
        for (int32_t i = 0; i < Form->LogList->Items().Count(); ++i)
            lines << Form->LogList->Items().Strings(i);
        return lines;
    }

    TTestAppServer App;
    TScenarioServer Scen;
    TScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<TXMLNode> Scenario;
    std::unique_ptr<TRunScenForm> Form;
};

TEST_F(RunScenFormTest, FirstTickStartsTheRunAndLaterTicksPoll)
{
    Execute();
    EXPECT_EQ(Form->slPeriod->Caption(), QStringLiteral("с 01.01.2015 по 31.01.2015"));
    EXPECT_TRUE(Form->Started);
    EXPECT_TRUE(Form->Timer1->isActive());

    Form->Timer1Timer();
    ASSERT_EQ(Scen.Methods(), QStringList{QStringLiteral("RUNSCENARIO")});
    const TSOAPRequest run = Scen.Calls()[0];
    ASSERT_EQ(run.Params.size(), 4);
    // The arguments go by position: the whole scenario, the start date in ISO form, the attributes
    // of Params as "name=value;" pairs, and the user's id.
    EXPECT_EQ(run.Params[0], Scenario->Code());
    EXPECT_EQ(run.Params[1], QStringLiteral("2015-01-01T00:00:00"));
    EXPECT_EQ(run.Params[2], QStringLiteral("a=1;b=2;"));
    EXPECT_EQ(run.Params[3], App.UserID);
    // Looks at the raw body, because Calls() returns requests already decoded and would not show
    // the packing.
    EXPECT_TRUE(Scen.Server.Requests()[0].Body.startsWith("$ZIP$"));
    EXPECT_EQ(Form->ScID, 42);
    EXPECT_TRUE(Form->Running);
    EXPECT_TRUE(Form->Timer1->isActive());
    // The inspector shows the parameters read-only, on a schema of its own.
    EXPECT_EQ(Form->Props->CurNode(), Scenario->Nodes().NodebyName(QStringLiteral("Params")));
    EXPECT_TRUE(Form->Props->ReadOnly());
    EXPECT_NE(Form->Props->Schema(), nullptr);
    EXPECT_GT(Form->Props->PropCount(), 0);

    Scen.Answer(QStringLiteral("GETSCENARIOCURRENTTASK"), QStringLiteral("T1"));
    Scen.Answer(QStringLiteral("GETRUNNINGTASKINFO"), QStringLiteral("<task name=\"Загрузка\" count=\"15\"/>"));
    // The text up to the first \r is the new log counter, and each further part is a line. A dated
    // line loses its date and time, and its "[1]" turns into four spaces; "-" and "plain" have no
    // such prefix and stay as they are.
    Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("3\r01.01.15 10:00:00 [1]Начало\r-\rplain"));
    Form->Timer1Timer();
    EXPECT_EQ(Form->slTaskName->Caption(), QStringLiteral("Загрузка"));
    EXPECT_EQ(Form->slProcessed->Caption(), QStringLiteral("15"));
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("    Начало"), QStringLiteral("-"), QStringLiteral("plain")}));
    EXPECT_EQ(Form->LastLogCounter, 3);
    // The newest line is selected, index 2 of three.
    EXPECT_EQ(Form->LogList->ItemIndex(), 2);
    EXPECT_FALSE(Form->Errors);

    // A task "0" clears the name only; no task info is asked for.
    Scen.Answer(QStringLiteral("GETSCENARIOCURRENTTASK"), QStringLiteral("0"));
    // A line tagged red sets Errors, although the poll itself went well.
    Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("5\r<c:red>Ошибка"));
    Form->Timer1Timer();
    EXPECT_EQ(Form->slTaskName->Caption(), QString());
    // Only a task info answer changes the count, and none was asked for, so the old 15 stays.
    EXPECT_EQ(Form->slProcessed->Caption(), QStringLiteral("15"));
    EXPECT_EQ(Form->LogList->ItemIndex(), 3);
    EXPECT_TRUE(Form->Errors);

    const std::vector<TSOAPRequest> calls = Scen.Calls();
    // One call for the start, three for the poll with a task, two for the poll without.
    ASSERT_EQ(calls.size(), 6u);
    const QStringList expected{QStringLiteral("RUNSCENARIO"),           QStringLiteral("GETSCENARIOCURRENTTASK"),
                               QStringLiteral("GETRUNNINGTASKINFO"),    QStringLiteral("GETSCENARIOLOG"),
                               QStringLiteral("GETSCENARIOCURRENTTASK"), QStringLiteral("GETSCENARIOLOG")};
    EXPECT_EQ(Scen.Methods().mid(0, 4), expected.mid(0, 4));
    EXPECT_EQ(calls[1].Params, QStringList{QStringLiteral("42")});
    EXPECT_EQ(calls[2].Params, QStringList{QStringLiteral("T1")});
    EXPECT_EQ(calls[3].Params, (QStringList{QStringLiteral("42"), QStringLiteral("0")}));
    EXPECT_EQ(Scen.Methods().mid(4), expected.mid(4));
    // The counter from the previous answer is sent back, 0 at first and then 3, so the server can
    // tell which lines the form already has.
    EXPECT_EQ(calls[5].Params, (QStringList{QStringLiteral("42"), QStringLiteral("3")}));
}

TEST_F(RunScenFormTest, ScenarioWithoutParamChildrenLeavesTheInspectorEmpty)
{
    // Params has no child element and so no schema. The run starts all the same and still sends
    // the attribute.
    Scenario = std::make_unique<TXMLNode>(QStringLiteral("<Scenario startdate=\"01.01.2015\"><Params a=\"1\"/></Scenario>"));
    Execute();
    Form->Timer1Timer();
    EXPECT_TRUE(Form->Running);
    EXPECT_EQ(Form->Props->CurNode() == Scenario->Nodes().NodebyName(QStringLiteral("Params")), false);
    EXPECT_EQ(Scen.Calls()[0].Params[2], QStringLiteral("a=1;"));
}

TEST_F(RunScenFormTest, ShowTimeKeepsTheTimeGrey)
{
    Execute(true);
    Form->Timer1Timer();
    Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("1\r01.01.15 10:00:00 [2]x"));
    Form->Timer1Timer();
    // With ShowTime the time is kept and the date dropped. The text turns black again after the
    // grey time, and "[2]" indents by seven spaces.
    EXPECT_EQ(Log(), QStringList{QStringLiteral("<c:silver>10:00:00<c:black>       x")});
}

// Bad answers of the remote server: the poll stops with a red line, and odd task info is
// ignored.
TEST_F(RunScenFormTest, LogCounterThatIsNoNumberStopsPolling)
{
    Execute();
    Form->Timer1Timer();
    Scen.Answer(QStringLiteral("GETSCENARIOCURRENTTASK"), QStringLiteral("T1"));
    Scen.Answer(QStringLiteral("GETRUNNINGTASKINFO"), QStringLiteral("not xml at all <"));
    Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("many\rline"));
    Form->Timer1Timer();
    // One line only: the unreadable task info adds none, and the red one comes from the counter
    // "many".
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("<c:red>")));
    EXPECT_TRUE(Form->Errors);
    EXPECT_FALSE(Form->Timer1->isActive());
    // A later showing does not start it again.
    Form->FormShow();
    EXPECT_FALSE(Form->Timer1->isActive());
}

TEST_F(RunScenFormTest, OddLogLineDoesNotStopPolling)
{
    Execute();
    Form->Timer1Timer();
    // The date and time take 17 characters. Cutting them from the first line leaves " [2x", whose
    // bracket never closes; the second has only 11 characters, so nothing is left of it.
    Scen.Answer(QStringLiteral("GETSCENARIOLOG"), QStringLiteral("2\r01.01.15 10:00:00 [2x\r01.01.15 10"));
    Form->Timer1Timer();
    EXPECT_EQ(Log(), (QStringList{QStringLiteral(" [2x"), QString()}));
    EXPECT_TRUE(Form->Timer1->isActive());
    EXPECT_FALSE(Form->Errors);
}

TEST_F(RunScenFormTest, RefusedConnectionGivesARedLineAndNoPolling)
{
    const TRefusingPort refusing;
    // Calls the form directly because the helper always uses the address of Scen.
    Form->Execute(refusing.Address(), Scenario.get(), false);
    Form->FormShow();
    Form->Timer1Timer();
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("<c:red>")));
    // The tag "<c:red>" is 7 characters long, so a longer line proves that some message follows
    // it.
    EXPECT_GT(Log()[0].size(), 7);
    EXPECT_FALSE(Form->Running);
    EXPECT_FALSE(Form->Timer1->isActive());
}

// Adds what an upload needs: an application server that hands out the password, a file service
// behind its own port, and a local file to send.
class RunScenUploadTest : public RunScenFormTest
{
protected:
    void SetUp() override
    {
        // Has to run first, as it makes the scenario that is changed below.
        RunScenFormTest::SetUp();
        App.UseSOAPClient(Own.Server.Address());
        Own.Answer(QStringLiteral("GETSERVERPASSWORD"), QStringLiteral("secret"));
        // The form finds the file service by this global port; the inherited TearDown restores it.
        ScenarioUploadPort = Files.Port();
        // A failed ASSERT here ends SetUp, and Google Test then skips the test body.
        ASSERT_TRUE(Local.isValid());
        LocalFile = Local.filePath(QStringLiteral("in.csv"));
        QFile f(LocalFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a;b\n1;2\n");
        f.close();
        // This attribute is what makes the first tick upload; the other tests lack it and go
        // straight to the run.
        Scenario->Nodes().NodebyName(QStringLiteral("Params"))->SetAttr(QStringLiteral("SOURCE_FILE"), LocalFile);
        // The file service's names are relative to its folder.
        ASSERT_TRUE(QDir(FileService.Folder()).mkdir(QStringLiteral("in")));
        Scenario->SetAttr(QStringLiteral("filepath"), QStringLiteral("in"));
    }

    TScenarioServer Own;
    TSOAPFileService FileService;
    // Declared after FileService, which its handler uses, so the service exists before the server
    // and outlives it.
    TSOAPTestServer Files{[this](const TRecordedRequest& r) { return FileService.Answer(r); }};
    QTemporaryDir Local;
    QString LocalFile;
};

TEST_F(RunScenUploadTest, SourceFileIsUploadedBeforeTheRun)
{
    Execute();
    Form->Timer1Timer();
    // The folder comes from the scenario's filepath and the name from the local file.
    const QString target = QStringLiteral("in/in.csv");
    ASSERT_EQ(Own.Methods(), QStringList{QStringLiteral("GETSERVERPASSWORD")});
    EXPECT_EQ(Own.Calls()[0].Params, (QStringList{App.UserLogin, App.UserKey}));
    QFile uploaded(FileService.Folder() + u'/' + target);
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), QByteArray("a;b\n1;2\n"));
    // The upload connection carries the password the application server gave.
    ASSERT_FALSE(Files.Requests().empty());
    // Basic authentication with an empty user name, hence the colon right before the password.
    EXPECT_EQ(Files.Requests()[0].Header("Authorization"), "Basic " + QByteArray(":secret").toBase64());
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("Передача файла <b>%1</b> на сервер в каталог %2")
                                      .arg(LocalFile, QStringLiteral("in")),
                                  QStringLiteral("<c:green>Файл передан"), QStringLiteral("-")}));
    ASSERT_EQ(Scen.Methods(), QStringList{QStringLiteral("RUNSCENARIO")});
    // Both the scenario text and the parameter string must carry the path on the server, since the
    // local path means nothing there.
    EXPECT_TRUE(Scen.Calls()[0].Params[0].contains(QStringLiteral("SOURCE_FILE=\"%1\"").arg(target)));
    EXPECT_TRUE(Scen.Calls()[0].Params[2].contains(QStringLiteral("SOURCE_FILE=%1;").arg(target)));
    EXPECT_TRUE(Form->Running);
}

TEST_F(RunScenUploadTest, TheUploadLineIsTranslatedBeforeTheNamesGoIn)
{
    // The lookup knows only the pattern with its %s marks. If the file name went in before the
    // translation, the text would not match and would stay untranslated.
    SetTranslationLookup([](const QString& text) {
        return text == QStringLiteral("Передача файла <b>%s</b> на сервер в каталог %s")
                   ? QStringLiteral("Sending <b>%s</b> to %s")
                   : text;
    });
    Execute();
    Form->Timer1Timer();
    // Reset before the ASSERT, which could leave the test early and let the lookup reach later
    // tests.
    SetTranslationLookup({});
    ASSERT_FALSE(Log().isEmpty());
    EXPECT_EQ(Log()[0], QStringLiteral("Sending <b>%1</b> to in").arg(LocalFile));
}

TEST_F(RunScenUploadTest, RefusedUploadStopsBeforeTheRun)
{
    FileService.FailWrites = true;
    Execute();
    Form->Timer1Timer();
    // At least the line announcing the upload and the red failure line.
    ASSERT_GE(Log().size(), 2);
    EXPECT_EQ(Log().last(), QStringLiteral("<c:red>Не удалось передать файл"));
    EXPECT_TRUE(Form->Errors);
    // No run may start, because the scenario would name a file that never arrived.
    EXPECT_TRUE(Scen.Methods().isEmpty());
    EXPECT_FALSE(Form->Timer1->isActive());
}

TEST_F(RunScenFormTest, LogListShowsColourSpansWhileKeepingTheLines)
{
    Form->AddLogLine(QStringLiteral("<c:red>Ошибка <b>x</b>"));
    // The colour tag has no closing partner, so its span runs to the end of the line. Only the
    // drawn markup changes; the stored string keeps the tag.
    EXPECT_EQ(Form->LogList->ItemMarkup(0), QStringLiteral("<span style=\"color:red\">Ошибка <b>x</b></span>"));
    EXPECT_EQ(Form->LogList->Items().Strings(0), QStringLiteral("<c:red>Ошибка <b>x</b>"));
    EXPECT_NE(Form->LogList->GetItemDoc(0), nullptr);
}

TEST_F(RunScenFormTest, CopyPutsTheLinesAsWrittenOnTheClipboard)
{
    Form->AddLogLine(QStringLiteral("<c:green>Файл передан"));
    Form->AddLogLine(QStringLiteral("-"));
    QTest::mouseClick(Form->Button1, Qt::LeftButton);
    // Lines are joined by a line feed, with none after the last, and the tags stay in.
    EXPECT_EQ(ClipboardText(), QStringLiteral("<c:green>Файл передан\n-"));
}

TEST_F(RunScenFormTest, PanelsKeepTheirPlaces)
{
    EXPECT_EQ(Form->Caption(), QStringLiteral("Выполнение сценария"));
    EXPECT_EQ(Form->width(), 899);
    EXPECT_EQ(Form->height(), 609);
    // The corners are left, top, right and bottom: Panel1 is the lowest strip, from 568 to 609.
    EXPECT_EQ(Form->Panel1->BoundsRect(), Rect(0, 609 - 41, 899, 609));
    EXPECT_EQ(Form->Panel3->BoundsRect(), Rect(899 - 264, 0, 899, 41));
    EXPECT_EQ(Form->Panel2->BoundsRect(), Rect(0, 0, 899, 73));
    EXPECT_EQ(Form->Props->BoundsRect(), Rect(899 - 451, 0, 899, 73));
    // The log takes what the strips leave, from 73 down to 568.
    EXPECT_EQ(Form->LogList->BoundsRect(), Rect(0, 73, 899, 609 - 41));
    EXPECT_EQ(Form->Props->Color(), TColor(16775673));
    EXPECT_EQ(Form->Timer1->interval(), 500);
    EXPECT_FALSE(Form->Timer1->isActive());
    EXPECT_TRUE(Form->CloseBtn->Default());

    // Shown, the client area keeps its size whatever the window's frame; a new size
    // lays the form out again.
    Form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->size(), QSize(899, 609));
    EXPECT_EQ(Form->Panel1->BoundsRect(), Rect(0, 609 - 41, 899, 609));
    Form->resize(1000, 700);
    // Checked right after the resize, with no events processed in between. The strips keep their
    // heights and the log takes up the difference, now reaching from 73 to 659.
    EXPECT_EQ(Form->LogList->BoundsRect(), Rect(0, 73, 1000, 700 - 41));
    EXPECT_EQ(Form->Panel3->BoundsRect(), Rect(1000 - 264, 0, 1000, 41));
}

TEST_F(RunScenFormTest, CloseButtonClosesWithResultOne)
{
    // Here the form really runs, so showing it starts the timer without a call to FormShow.
    Dialogs->RunForms = true;
    // Queued before Execute, which does not return until the form closes; the click is delivered
    // once the form's event loop runs.
    QTimer::singleShot(0, Form.get(), [this] { QTest::mouseClick(Form->CloseBtn, Qt::LeftButton); });
    EXPECT_EQ(Form->Execute(Scen.Server.Address(), Scenario.get(), false), 1);
    // Showing started the timer; the first tick's start ran or waits, either way no hang.
    EXPECT_TRUE(Form->Started);
}

} // namespace
