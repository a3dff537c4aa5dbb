// Scenarios started from a frame: the description asked of the server, its period and
// subject, the user's confirmation, the parameters, the description stored back, and
// the runner form's address.
#include "Libs/frames/frame/frame_scenarios.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/scenarios/run_scen_form.h"
#include "Libs/services/soap/soap_client.h"
#include "html/controls/common/input_state.h"
#include "platform/components/modal_result.h"
#include "platform/system/clock.h"
#include "support/error_text.h"
#include "support/qstring_print.h"
#include "support/soap_answers.h"

#include "frame_action_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

using namespace framework;
using namespace frame_actions;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the runner form was given.
struct TRunSeen
{
    // Stays empty when the form was destroyed without having been given a client.
    QString Address;
    QString Description;
    // Counts destroyed forms, so 0 means that no runner form came and went.
    int32_t Runs = 0;
};

// A runner form that notes its address and description when it goes.
class TNotingRunScenForm : public TRunScenForm
{
public:
    // The form keeps only a reference, so the TRunSeen passed in has to outlive it; the fixture
    // passes its own member.
    explicit TNotingRunScenForm(TRunSeen& Seen) : fSeen(Seen) {}
    ~TNotingRunScenForm() override
    {
        // Noting in the destructor catches the values the form ended with, whatever order they
        // were set in. Tests read them after ExecuteScenario returns, when the form is already
        // gone.
        ++fSeen.Runs;
        fSeen.Address = SC ? SC->Connect : QString();
        fSeen.Description = SN ? SN->Code() : QString();
    }

private:
    TRunSeen& fSeen;
};

// Runs scenarios against a local SOAP server, with a noting runner form in place of the usual one.
// Each test sets the server's answer with Describe, queues the dialog results, executes, and then
// checks the dialog log, the server's calls and Seen.
class ScenariosTest : public FrameActionsTest
{
protected:
    // The handler uses Description and fMutex, which are declared after Soap and so constructed
    // later. No request may be sent before the constructor body starts.
    ScenariosTest()
        : Soap([this](const TRecordedRequest& request) {
              const TSOAPRequest call = ReadSOAPRequest(request);
              // Describe takes the same mutex, so a request is answered from a whole description
              // and not from one being replaced.
              std::lock_guard lock(fMutex);
              // The test is for a null string, not an empty one: Describe(QString()) selects the
              // fault below, while an empty but non-null text would be returned as an answer.
              if (call.Method.compare(QLatin1String("selectobject"), Qt::CaseInsensitive) == 0 && !Description.isNull())
                  return SOAPReply(SOAPReturn(call.Method, Description));
              // Storing succeeds whatever is sent. Tests that care about the stored text read it
              // from the recorded request.
              if (call.Method.compare(QLatin1String("updateobject"), Qt::CaseInsensitive) == 0)
                  return SOAPReply(SOAPReturn(call.Method, u"1"_s));
              return SOAPReply(SOAPEnvelope(
                  u"<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>no scenario</faultstring></SOAP-ENV:Fault>"_s));
          })
    {
        Server.UseSOAPClient(Soap.Address());
        // The factory is reached through a reference shared beyond this fixture, so the old one is
        // kept here and put back by the destructor; otherwise later tests would call a lambda
        // holding a dead fixture.
        fPreviousFactory = RunScenFormFactory();
        RunScenFormFactory() = [this] { return std::make_unique<TNotingRunScenForm>(Seen); };
        frame = Host.Make(u"Clients"_s);
    }
    ~ScenariosTest() override
    {
        RunScenFormFactory() = fPreviousFactory;
        // Undoes the held Shift that a test may have set, so that it doesn't turn later runs into
        // test mode.
        SetInputState(TInputState());
    }

    // Sets what the next selectobject call returns; a null string makes the server answer with a
    // fault.
    void Describe(const QString& Xml)
    {
        std::lock_guard lock(fMutex);
        Description = Xml;
    }
    // The methods and parameters of the calls the server got, "method(p0|p1|...)".
    QStringList SoapCalls() const
    {
        QStringList calls;
        for (const TRecordedRequest& r : Soap.Requests()) {
            const TSOAPRequest call = ReadSOAPRequest(r);
            // Lowering the method name makes comparisons independent of its case: a call with the
            // single parameter 7 becomes "selectobject(7)". A '|' inside a parameter is not
            // escaped.
            calls << call.Method.toLower() + u'(' + call.Params.join(u'|') + u')';
        }
        return calls;
    }
    // The description the runner form got.
    std::unique_ptr<TXMLNode> RunDescription() const { return TXMLNode::CreateDoc(Seen.Description); }
    // Returns the question of the first confirmation in the log, or a null string if none was
    // asked. Tests that run more than once clear the log first, or they would read the earlier
    // question.
    QString Confirmation() const
    {
        const QStringList asked = Dialogs->Log.filter(u"Confirmation: "_s);
        // "Confirmation: " is 14 characters long, so mid(14) leaves just the question.
        return asked.isEmpty() ? QString() : asked.first().mid(14);
    }
    // Executes scenario 7 for 1 to 31 March 2026. Tests of other matters use period 8, which keeps
    // these dates and leaves them out of the question.
    void Execute(TXMLNode* Row, bool TestMode = false, const QStringList& Extra = {})
    {
        frame->ExecuteScenario(7, Row, TestMode, Extra, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    }

    TSOAPTestServer Soap;
    QString Description;
    TRunSeen Seen;
    TGUIFrame* frame = nullptr;

private:
    std::mutex fMutex;
    TRunScenFormFactory fPreviousFactory;
};

TEST_F(ScenariosTest, ThePeriodCodeMovesTheDates)
{
    // The clock stands in May and the period passed is March, so a date in April shows that the
    // code computed it. Code 5 gives the clock's day, 20.05.2026, without its time.
    ScopedNowDateTime now(EncodeDateTime(2026, 5, 20, 15, 30, 0, 0));
    struct
    {
        const char* period;
        const char* start;
        const char* end;
        const char* dates; // what the confirmation says of them
    } const cases[] = {
        {"2", "01.04.2026", "30.04.2026", " c 01.04.2026 по 30.04.2026"},
        {"3", "01.03.2026", "01.03.2026", " c 01.03.2026 по 01.03.2026"},
        {"4", "01.04.2026", "01.04.2026", " c 01.04.2026 по 01.04.2026"},
        {"5", "20.05.2026", "20.05.2026", " c 20.05.2026 по 20.05.2026"},
        {"1", "01.03.2026", "31.03.2026", " c 01.03.2026 по 31.03.2026"},
        {"8", "01.03.2026", "31.03.2026", ""},
    };
    for (const auto& c : cases) {
        Describe(u"<S name=\"Сверка\" period=\"%1\"/>"_s.arg(QString::fromLatin1(c.period)));
        Dialogs->Log.clear();
        // The results are used up in order: mrYes answers the confirmation, mrOk closes the runner
        // form.
        Dialogs->Results = {mrYes, mrOk};
        Execute(nullptr);
        // For code 8 the dates part is empty, and the question is just "Выполнить сценарий
        // 'Сверка'?".
        EXPECT_EQ(Confirmation(), u"Выполнить сценарий 'Сверка'"_s + QString::fromUtf8(c.dates) + u'?') << c.period;
        const auto run = RunDescription();
        EXPECT_EQ(run->GetAttr(u"startdate"_s), QString::fromLatin1(c.start)) << c.period;
        EXPECT_EQ(run->GetAttr(u"enddate"_s), QString::fromLatin1(c.end)) << c.period;
        EXPECT_EQ(run->GetAttr(u"id"_s), u"7") << c.period;
    }
}

TEST_F(ScenariosTest, TheSubjectAndTestModeAreNamedAndStoredWithTheRun)
{
    // The row carries both keys, so the subject named depends on the customers attribute alone: 0
    // names the customer, 2 the account, 1 neither.
    auto row = TXMLNode::CreateDoc(u"<R ACCOUNT_ID=\"A-1\" CUST_ID=\"15\"/>"_s);
    struct
    {
        const char* attributes;
        bool testMode;
        const char* subject;
        // Test mode can come from the description's silent="true" or from the TestMode argument;
        // both end as silent="1" in the run.
        const char* silent;
    } const cases[] = {
        {"customers=\"0\"", false, " по абоненту 15", ""},
        {"customers=\"2\"", false, " по лицевому счету 'A-1'", ""},
        {"customers=\"1\" silent=\"true\"", false, " в тестовом режиме", "1"},
        {"customers=\"0\"", true, " по абоненту 15 в тестовом режиме", "1"},
    };
    for (const auto& c : cases) {
        Describe(u"<S name=\"N\" period=\"8\" %1/>"_s.arg(QString::fromLatin1(c.attributes)));
        Dialogs->Log.clear();
        Dialogs->Results = {mrYes, mrOk};
        Execute(row.get(), c.testMode);
        EXPECT_EQ(Confirmation(), u"Выполнить сценарий 'N'"_s + QString::fromUtf8(c.subject) + u'?') << c.attributes;
        const auto run = RunDescription();
        // Both keys are stored with the run even when the question names only one of them or none.
        EXPECT_EQ(run->GetAttr(u"cust_id"_s), u"15") << c.attributes;
        EXPECT_EQ(run->GetAttr(u"account_id"_s), u"A-1") << c.attributes;
        // A missing attribute and an empty one both pass here, since QString compares null and
        // empty as equal.
        EXPECT_EQ(run->GetAttr(u"silent"_s), QString::fromLatin1(c.silent).isEmpty() ? QString() : u"1"_s)
            << c.attributes;
    }
}

TEST_F(ScenariosTest, ParametersGoToTheServerBeforeTheRunnerStartsAtTheScenarioPort)
{
    Describe(u"<S name=\"N\" period=\"8\" customers=\"0\"/>"_s);
    auto row = TXMLNode::CreateDoc(u"<R CUST_ID=\"15\"/>"_s);
    Dialogs->Results = {mrYes, mrOk};
    // "MODE=full=yes" is split at its first '=' only, giving MODE the value "full=yes". The entry
    // without '=' must not stop the run.
    Execute(row.get(), false, {u"MODE=full=yes"_s, u"LIMIT=5"_s, u"nothing"_s});

    const QStringList calls = SoapCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], u"selectobject(7)");
    // An assertion, because the next line cuts the text by the length of this prefix.
    ASSERT_TRUE(calls[1].startsWith(u"updateobject(7|N|"_s));
    // "updateobject(7|N|" takes 17 characters and chopped(1) drops the closing bracket, which
    // leaves the description's XML.
    auto stored = TXMLNode::CreateDoc(calls[1].mid(17).chopped(1));
    // The description had no Params node, so it was created to hold the customer and the extra
    // parameters.
    TXMLNode* params = stored->Nodes().NodebyName(u"Params"_s);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->GetAttr(u"SELECTED_CUSTOMER"_s), u"15");
    EXPECT_EQ(params->GetAttr(u"MODE"_s), u"full=yes");
    EXPECT_EQ(params->GetAttr(u"LIMIT"_s), u"5");
    // The description goes to the server before the run's own attributes are added.
    EXPECT_EQ(stored->GetAttr(u"startdate"_s), QString());
    EXPECT_EQ(Seen.Runs, 1);
    // The host is that of the test server; its own port is replaced by 2505.
    EXPECT_EQ(Seen.Address, u"127.0.0.1:2505");
}

TEST_F(ScenariosTest, AnswerNoOrAMissingAccountStopsBeforeTheDescriptionIsStored)
{
    Describe(u"<S name=\"N\" period=\"8\"/>"_s);
    // One result is enough, since after a No neither the editor nor the runner form is shown.
    Dialogs->Results = {mrNo};
    Execute(nullptr);
    EXPECT_EQ(SoapCalls(), QStringList{u"selectobject(7)"_s});
    EXPECT_EQ(Seen.Runs, 0);

    Describe(u"<S name=\"N\" period=\"8\" customers=\"2\"/>"_s);
    // With customers="2" the run needs an account, and this row has only a customer.
    auto row = TXMLNode::CreateDoc(u"<R CUST_ID=\"15\"/>"_s);
    Dialogs->Log.clear();
    EXPECT_EQ(ErrorText([&] { Execute(row.get()); }), u"Выберите лицевой счет");
    // The missing account is found before the user is asked anything. The log was cleared above,
    // so the first half's question doesn't count here.
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    EXPECT_EQ(Seen.Runs, 0);
}

TEST_F(ScenariosTest, AFaultOrAnAnswerThatIsNoDescriptionStopsTheRunWithAnError)
{
    Describe(QString()); // the server answers a fault
    // The fault's own text reaches the caller in the exception.
    EXPECT_THAT(ErrorText([&] { Execute(nullptr); }).toStdString(), ::testing::HasSubstr("no scenario"));
    Describe(u"not a description"_s);
    EXPECT_EQ(ErrorText([&] { Execute(nullptr); }), u"Сервер не вернул описание сценария 7");
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    EXPECT_EQ(SoapCalls().filter(u"updateobject"_s).size(), 0);
}

TEST_F(ScenariosTest, AParameterSchemaIsEditedFirstAndItsCancelStopsTheRun)
{
    // The xsd:element inside Params is what makes the parameter editor open before the run; the
    // descriptions in the other tests carry no schema.
    Describe(u"<S name=\"N\" period=\"8\" customers=\"0\"><Params A=\"1\">"
             "<xsd:element name=\"Params\"><xsd:complexType>"
             "<xsd:attribute name=\"A\" type=\"xsd:string\"/><xsd:attribute name=\"SELECTED_CUSTOMER\" type=\"xsd:string\"/>"
             "</xsd:complexType></xsd:element></Params></S>"_s);
    auto row = TXMLNode::CreateDoc(u"<R CUST_ID=\"15\"/>"_s);
    // The editor comes after the confirmation, so mrCancel is the editor's answer.
    Dialogs->Results = {mrYes, mrCancel};
    Execute(row.get());
    EXPECT_EQ(Dialogs->Log.filter(u"ShowModal"_s), QStringList{u"ShowModal: Параметры сценария"_s});
    EXPECT_EQ(SoapCalls().filter(u"updateobject"_s).size(), 0);
    EXPECT_EQ(Seen.Runs, 0);

    // OK: the customer chosen in the editor is the run's customer.
    Dialogs->WhileShown = [](TForm& Form) {
        // The callback may be given other forms too, such as the runner form; the cast limits the
        // change to the editor.
        if (auto* editor = dynamic_cast<TXSDEditor*>(&Form))
            editor->Node->SetAttr(u"SELECTED_CUSTOMER"_s, u"99"_s);
    };
    // Three dialogs this time: the confirmation, the editor and the runner form.
    Dialogs->Results = {mrYes, mrOk, mrOk};
    Execute(row.get());
    // Requests add up over the whole test, so 1 also shows that the cancelled run stored nothing.
    EXPECT_EQ(SoapCalls().filter(u"updateobject"_s).size(), 1);
    // The row says 15 and the editor 99: the customer is taken from the parameters after editing.
    EXPECT_EQ(RunDescription()->GetAttr(u"cust_id"_s), u"99");
}

TEST_F(ScenariosTest, TheScenarioAddressTakesTheServersHostOrLocalhost)
{
    Describe(u"<S name=\"N\" period=\"8\"/>"_s);
    // The host is the text before the colon and counts only from two characters on: "ab:80" keeps
    // "ab", while "a:80", ":80" and an address without a colon fall back to localhost.
    struct
    {
        const char* connect;
        const char* address;
    } const cases[] = {
        {"apps.example:8080/soap", "apps.example:2505"},
        {"ab:80", "ab:2505"},
        {"a:80", "localhost:2505"},
        {":80", "localhost:2505"},
        {"apps.example", "localhost:2505"},
        {"", "localhost:2505"},
    };
    for (const auto& c : cases) {
        // The call goes where the client was made for; Connect is what the address reads.
        Server.SOAPClient()->Connect = QString::fromLatin1(c.connect);
        Dialogs->Results = {mrYes, mrOk};
        Execute(nullptr);
        EXPECT_EQ(Seen.Address, QString::fromLatin1(c.address)) << c.connect;
    }
}

TEST_F(ScenariosTest, FromTheFrameTheRowJoinsMasterAndFocusedRowAndShiftIsTestMode)
{
    frame->Render(&Host.Window, TAccessRights());
    TVXMLTree* grid = frame->FirstGrid();
    grid->LoadfromXML(TXMLNode::CreateDoc(u"<ROWDATA><R ID=\"1\"/><R ID=\"2\" CUST_ID=\"22\"/></ROWDATA>"_s).release(),
                      nullptr);
    // The focused row has a customer but no account.
    grid->SetFocusedNode(grid->VisibleNodes().at(1));
    auto master = TXMLNode::CreateDoc(u"<M CUST_ID=\"11\" ACCOUNT_ID=\"A-9\"/>"_s);
    frame->MasterData = master.get();
    // The third callback answers whether Shift is held.
    SetInputState(TInputState{nullptr, nullptr, [] { return true; }});
    Describe(u"<S name=\"N\" period=\"8\" customers=\"0\"/>"_s);
    Dialogs->Results = {mrYes, mrOk};
    frame->RunScenario(7, u"Run"_s);
    // The focused row's customer 22 wins over the master's 11, while the account, which the row
    // lacks, comes from the master.
    EXPECT_EQ(Confirmation(), u"Выполнить сценарий 'N' по абоненту 22 в тестовом режиме?");
    EXPECT_EQ(RunDescription()->GetAttr(u"account_id"_s), u"A-9");

    // The script function: extra parameter texts, no row.
    SetInputState(TInputState());
    Dialogs->Log.clear();
    Dialogs->Results = {mrYes, mrOk};
    auto action = Action(u"runscenario(7, 'A=1', 'B=2');"_s);
    frame->ExecuteAction(action.get(), nullptr, nullptr, QString());
    // Without a row there is no customer to name, though customers="0" still puts the phrase into
    // the question.
    EXPECT_EQ(Confirmation(), u"Выполнить сценарий 'N' по абоненту ?");
    // The first run stored a description too, so the last call is the script's.
    const QString stored = SoapCalls().filter(u"updateobject"_s).last();
    EXPECT_TRUE(stored.contains(u"A=\"1\" B=\"2\""_s)) << stored.toStdString();
}

} // namespace
