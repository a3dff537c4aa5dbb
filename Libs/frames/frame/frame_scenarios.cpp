/*
 * Starts a scenario from a frame: RunScenario takes the customer data from the master and focused
 * records, RunScenarioScript takes extra parameters from a script. Both read the host frame's
 * period and pass Shift as the test mode to ExecuteScenario. That fetches the scenario's
 * description from the server, works out the period, asks the user, fills in and perhaps edits the
 * parameters, stores the description and opens the run form. The description document carries
 * everything between these steps, so their order matters.
 */
#include "Libs/frames/frame/frame_scenarios.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/scenarios/run_scen_form.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/common/input_state.h"
#include "platform/controls/frame.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/interface_cast.h"
#include "platform/system/clock.h"

#include <cmath>

namespace framework {

namespace {

// The port of the scenario server, on the application server's host.
const QString ScenarioPort = QStringLiteral("2505");

QString DateText(TDateTime Value)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), Value);
}

TDateTime LastDayOfMonth(TDateTime Value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Value, year, month, day);
    // Goes through the calendar, so it handles 28 to 31 days, and leaves out any time of day in
    // Value.
    return EncodeDate(year, month, DaysInMonth(year, month));
}

// The period of the frame's host frame; zero dates without one.
void FramePeriod(const TGUIFrame& Frame, TDateTime& StartDate, TDateTime& EndDate)
{
    StartDate = EndDate = 0;
    if (TFrame* host = Frame.FrameComponent)
        InterfaceCast<IXFrame2>(host).GetPeriod(StartDate, EndDate);
}

// The scenario server's address: the host of the application server's address (what
// stands before its first ":", when that is at least two characters) on the scenario
// port; "localhost" otherwise.
QString ScenarioAddress(const QString& Connect)
{
    const qsizetype colon = Connect.indexOf(u':');
    // The colon stays in the prefix, so the port can be appended directly: "apphost:8080" becomes
    // "apphost:2505". An address without a colon gives "localhost:2505".
    QString prefix = colon >= 2 ? Connect.left(colon + 1) : QStringLiteral("localhost:");
    if (prefix.size() < 3)
        prefix = QStringLiteral("localhost:");
    return prefix + ScenarioPort;
}

TSOAPClient& ScenarioClient()
{
    TSOAPClient* client = CheckedAppServer(AppServer).SOAPClient();
    if (!client)
        throw Exception(QStringLiteral("The application server has no SOAP client"));
    return *client;
}

} // namespace

TRunScenFormFactory& RunScenFormFactory()
{
    // Returned by reference, so assigning to it changes the form that later scenarios open.
    static TRunScenFormFactory factory = [] { return std::make_unique<TRunScenForm>(); };
    return factory;
}

void TGUIFrame::RunScenario(int32_t ScenarioID, const QString&)
{
    TDateTime start = 0, end = 0;
    FramePeriod(*this, start, end);
    // A scratch record: the master's attributes are copied first, then those of the focused row,
    // and neither source is changed. Without a master or focus it stays empty.
    auto row = TXMLNode::CreateDoc(QStringLiteral("<R/>"));
    if (MasterData)
        row->CopyAttributesFrom(*MasterData);
    if (TVXMLTree* grid = FirstGrid())
        if (TVirtualNode* focused = grid->FocusedNode())
            row->CopyAttributesFrom(*grid->XML(focused));
    ExecuteScenario(ScenarioID, row.get(), InputState().ShiftDown(), {}, start, end);
}

void TGUIFrame::RunScenarioScript(TVariantParams& Params, int32_t Count)
{
    if (Count < 1 || Params.empty())
        throw Exception(QStringLiteral("runscenario: не указан сценарий"));
    QStringList extra;
    // Parameter 0 is the scenario; the rest are passed on as text, in the form "name=value" that
    // ExecuteScenario splits.
    for (int32_t i = 1; i < Count && size_t(i) < Params.size(); ++i)
        extra << ValueToText(Params[size_t(i)]);
    TDateTime start = 0, end = 0;
    FramePeriod(*this, start, end);
    // No row is passed, so the customer and account start out empty, and a scenario that needs an
    // account (customers "2") stops with the request to choose one.
    ExecuteScenario(ValueToInteger(Params[0]), nullptr, InputState().ShiftDown(), extra, start, end);
}

void TGUIFrame::ExecuteScenario(int32_t ScenarioID, TXMLNode* Row, bool TestMode, const QStringList& Extra,
                                TDateTime StartDate, TDateTime EndDate)
{
    QString accountID, custID;
    if (Row) {
        accountID = Row->GetAttr(QStringLiteral("ACCOUNT_ID"));
        custID = Row->GetAttr(QStringLiteral("CUST_ID"));
    }
    TSOAPClient& client = ScenarioClient();
    TScriptValue answer;
    client.SOAPCall(QStringLiteral("selectobject"), {TSOAPParam(ScenarioID)}, answer);
    const QString notDescribed = QStringLiteral("Сервер не вернул описание сценария %1").arg(ScenarioID);
    std::unique_ptr<TXMLNode> description;
    try {
        description = TXMLNode::CreateDoc(ValueToText(answer));
    } catch (const Exception&) {
        // An answer that cannot be parsed and one without a root name are reported alike, with the
        // scenario's number.
        throw Exception(notDescribed);
    }
    if (description->Name.isEmpty())
        throw Exception(notDescribed);
    description->SetAttrI(QStringLiteral("id"), ScenarioID);

    // The period codes "current year" and "month to date" are not offered: the codes
    // that would choose them are taken by "today".
    const QString period = description->GetAttr(QStringLiteral("period"));
    if (period == QLatin1String("2")) {
        // StartDate has to be taken from the old EndDate before that is replaced. For a period
        // that ends on 31 January, code "2" gives 1 February to the end of February and code "4"
        // gives 1 February alone. Codes not listed keep the period as passed in.
        StartDate = EndDate + 1;
        EndDate = LastDayOfMonth(StartDate);
    } else if (period == QLatin1String("3")) {
        EndDate = StartDate;
    } else if (period == QLatin1String("4")) {
        StartDate = EndDate + 1;
        EndDate = StartDate;
    } else if (period == QLatin1String("5")) {
        // The whole part of a date value is the day; floor drops the time.
        StartDate = EndDate = std::floor(NowDateTime());
    }

    const QString customers = description->GetAttr(QStringLiteral("customers"));
    QString subject;
    if (customers == QLatin1String("0")) {
        subject = QStringLiteral(" по абоненту ") + custID;
    } else if (customers == QLatin1String("2")) {
        if (accountID.isEmpty())
            throw Exception(QStringLiteral("Выберите лицевой счет"));
        subject = QStringLiteral(" по лицевому счету '") + accountID + u'\'';
    }
    if (period != QLatin1String("8"))
        subject = QStringLiteral(" c ") + DateText(StartDate) + QStringLiteral(" по ") + DateText(EndDate) + subject;
    if (description->GetAttr(QStringLiteral("silent")) == QLatin1String("true"))
        TestMode = true;
    if (TestMode)
        subject += QStringLiteral(" в тестовом режиме");
    const QString name = description->GetAttr(QStringLiteral("name"));
    // A refusal here, or a cancelled editor below, ends before updateobject, so nothing has been
    // stored on the server.
    if (!ConfirmMessage(QStringLiteral("Выполнить сценарий '") + name + u'\'' + subject + u'?'))
        return;

    TXMLNode* params = description->Nodes().GetCreateNode(QStringLiteral("Params"));
    if (customers == QLatin1String("0"))
        params->SetAttr(QStringLiteral("SELECTED_CUSTOMER"), custID);
    for (const QString& text : Extra) {
        const qsizetype equals = text.indexOf(u'=');
        // Split at the first "=", so "A=B=C" sets A to "B=C". Text without "=" or with nothing
        // before it is skipped.
        if (equals > 0)
            params->SetAttr(text.left(equals), text.mid(equals + 1));
    }
    const TXMLNodeList* children = params->NodesIfAny();
    TXMLNode* first = children && children->Count() > 0 ? children->Nodes(0) : nullptr;
    // The first child of Params counts as a schema only when it is an element with children of its
    // own; otherwise the editor is not shown.
    if (first && first->NodeType == ntNode && first->NodesIfAny() && first->NodesIfAny()->Count() > 0) {
        // The editor works on a copy of the schema: a cancel puts Params back as it was,
        // the schema element among its children included.
        auto schema = std::make_unique<TXMLNode>();
        schema->Assign(*first);
        std::unique_ptr<TXSDEditor> editor = TXSDEditor::CreateWithCaption(nullptr, QStringLiteral("Параметры сценария"));
        if (!editor->Run(schema.get(), params, nullptr))
            return;
        if (customers == QLatin1String("0"))
            custID = params->GetAttr(QStringLiteral("SELECTED_CUSTOMER"));
    }

    TScriptValue updated;
    // The text is taken before the customer, account, dates and test flag of this run are set
    // below, so those values are not in what is sent for storing.
    client.SOAPCall(QStringLiteral("updateobject"),
                    {TSOAPParam(ScenarioID), TSOAPParam(name), TSOAPParam(description->Code())}, updated);

    description->SetAttr(QStringLiteral("cust_id"), custID);
    description->SetAttr(QStringLiteral("account_id"), accountID);
    description->SetAttr(QStringLiteral("startdate"), DateText(StartDate));
    description->SetAttr(QStringLiteral("enddate"), DateText(EndDate));
    if (TestMode)
        description->SetAttr(QStringLiteral("silent"), QStringLiteral("1"));

    // The form belongs to this call and is freed when Execute returns; the description, passed as
    // a bare pointer, lives until then too.
    std::unique_ptr<TRunScenForm> form = RunScenFormFactory()();
    form->Execute(ScenarioAddress(client.Connect), description.get(), false);
}

} // namespace framework
