/*
 * Runs one scenario on the application server and shows its progress in a modal window. Execute
 * keeps the scenario node, creates the SOAP client and blocks in the dialog; showing the window
 * starts a timer. The first tick starts the run, and later ticks poll the current task and the
 * log. Running tells these two stages apart, and LastLogCounter carries the log position from one
 * poll to the next. A failure while starting or reading the log is shown as a red line and ends
 * the polling.
 */
#include "Libs/scenarios/run_scen_form.h"

#include "Libs/inspector/nodescope.h"
#include "Libs/scenarios/scenario_log.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/text/address_routines.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/modal_result.h"
#include "platform/components/strings_property.h"
#include "platform/controls/panel.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/button.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/clipboard.h"
#include "platform/system/translation.h"
#include "platform/widgets/label.h"

#include <QCoreApplication>
#include <QTimer>

namespace framework {

// Takes the place of the port in the server's address when a source file is sent. It is a
// variable, so another port can be set before a run.
int32_t ScenarioUploadPort = 2500;

namespace {

constexpr int32_t ClientWidth = 899;
constexpr int32_t ClientHeight = 609;
constexpr int32_t BottomBarHeight = 41;
constexpr int32_t ButtonsWidth = 264;
constexpr int32_t TopBarHeight = 73;
constexpr int32_t PropsWidth = 451;
constexpr TColor PropsColor = 16775673;
// In milliseconds: about two polls a second.
constexpr int32_t TimerInterval = 500;
constexpr int32_t SOAPTimeOut = 60000;

// What the inspector shows until the run hands it the parameters' own schema.
const char PlaceholderSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "<xs:element name=\"Params\"/>\n"
    "</xs:schema>";

TXMLNode* ChildNamed(TXMLNode& Node, const QString& Name)
{
    const TXMLNodeList* nodes = Node.NodesIfAny();
    return nodes ? nodes->NodebyName(Name) : nullptr;
}

// The first child element: the parameters' schema when Params has one.
TXMLNode* FirstElement(TXMLNode& Node)
{
    const TXMLNodeList* nodes = Node.NodesIfAny();
    if (nodes)
        for (int i = 0; i < nodes->Count(); ++i)
            if (nodes->Nodes(i)->NodeType == ntNode)
                return nodes->Nodes(i);
    return nullptr;
}

TLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const QString& Caption, int32_t Left,
                  int32_t Top, bool Bold)
{
    auto* label = new TLabel(Owner);
    label->SetName(QString::fromLatin1(Name));
    label->SetParent(Parent);
    label->SetCaption(Caption);
    label->SetLeft(Left);
    label->SetTop(Top);
    if (Bold)
        label->WriteProperty(QStringLiteral("Font.Style"), QStringLiteral("[fsBold]"));
    return label;
}

} // namespace

// The list stores the raw lines and converts them only for display, so copying and the search for
// red lines work on the stored text.
QString TScenarioLogList::ItemMarkup(int32_t Index) const
{
    return ScenarioLogMarkup(THtListBox::ItemMarkup(Index));
}

TRunScenForm::TRunScenForm(TComponent* AOwner, QWidget* Parent) : TForm(AOwner, Parent)
{
    SetName(QStringLiteral("RunScenForm"));
    SetCaption(QStringLiteral("Выполнение сценария"));

    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->SetParent(this);
    Panel3 = new TPanel(this);
    Panel3->SetName(QStringLiteral("Panel3"));
    Panel3->SetParent(Panel1);
    CloseBtn = new TButton(this);
    CloseBtn->SetName(QStringLiteral("CloseBtn"));
    CloseBtn->SetParent(Panel3);
    CloseBtn->SetCaption(QStringLiteral("Закрыть"));
    CloseBtn->SetDefault(true);
    CloseBtn->SetModalResult(mrOk);
    // With a panel 264 wide this button spans 164 to 254 and the copy button 64 to 154, which
    // leaves gaps of 10.
    CloseBtn->SetBounds(ButtonsWidth - 100, 8, 90, 25);
    Button1 = new TButton(this);
    Button1->SetName(QStringLiteral("Button1"));
    Button1->SetParent(Panel3);
    Button1->SetCaption(QStringLiteral("Копировать"));
    Button1->SetBounds(ButtonsWidth - 200, 8, 90, 25);
    Button1->OnClick = [this](TObjectBase*) { Button1Click(); };

    Panel2 = new TPanel(this);
    Panel2->SetName(QStringLiteral("Panel2"));
    Panel2->SetParent(this);
    Label2 = MakeLabel(this, Panel2, "Label2", QStringLiteral("Период"), 8, 8, false);
    slPeriod = MakeLabel(this, Panel2, "slPeriod", QString(), 150, 8, true);
    Label3 = MakeLabel(this, Panel2, "Label3", QStringLiteral("Выполняется задача:"), 8, 28, false);
    slTaskName = MakeLabel(this, Panel2, "slTaskName", QString(), 150, 28, true);
    Label6 = MakeLabel(this, Panel2, "Label6", QStringLiteral("Обработано, записей:"), 8, 48, false);
    slProcessed = MakeLabel(this, Panel2, "slProcessed", QString(), 150, 48, true);
    Props = new TNodescope(this);
    Props->SetName(QStringLiteral("Props"));
    Props->SetParent(Panel2);
    Props->SetReadOnly(true);
    Props->SetColor(PropsColor);
    TStrings schema;
    schema.SetText(QString::fromUtf8(PlaceholderSchema));
    Props->SetSchemaText(schema);

    LogList = new TScenarioLogList(this);
    LogList->SetName(QStringLiteral("LogList"));
    LogList->SetParent(this);
    LogList->Loaded();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerInterval);
    // Naming the form as the context ends the connection together with the form.
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    SetClientSize(ClientWidth, ClientHeight);
    AlignControls();
    CenterOn(nullptr);
}

TRunScenForm::~TRunScenForm()
{
    // Stopped before the client is released, so that no tick can poll through a null SC.
    Timer1->stop();
    FormDestroy();
    // The inspector goes before the schema copy it shows.
    delete Props;
    Props = nullptr;
    fPropsSchema.reset();
}

// ASN must not be null and must stay alive until the dialog closes: the form keeps only the
// pointer and reads it again when the run starts. The node may also come back changed, because an
// upload rewrites SOURCE_FILE in its parameters.
int32_t TRunScenForm::Execute(const QString& Connection, TXMLNode* ASN, bool AShowTime)
{
    SN = ASN;
    ShowTime = AShowTime;
    SC = std::make_unique<TSOAPClient>(Connection, true, SOAPTimeOut);
    slPeriod->SetCaption(QStringLiteral("с ") + SN->GetAttr(QStringLiteral("startdate")) + QStringLiteral(" по ") +
                         SN->GetAttr(QStringLiteral("enddate")));
    return DialogService().ShowModal(*this);
}

void TRunScenForm::FormShow()
{
    // A window can receive more than one show event. Without this check a later one would restart
    // the timer after an error had stopped it.
    if (Started)
        return;
    Started = true;
    // The run itself begins with the first tick, half a second later, when the window is already
    // up.
    Timer1->start();
}

void TRunScenForm::showEvent(QShowEvent* Event)
{
    TForm::showEvent(Event);
    FormShow();
}

void TRunScenForm::resizeEvent(QResizeEvent* Event)
{
    TForm::resizeEvent(Event);
    AlignControls();
}

void TRunScenForm::AlignControls()
{
    // Panel1 is created first and LogList last of the controls placed here, so these two tell
    // whether the form is built.
    if (!Panel1 || !LogList)
        return;
    const int32_t w = width();
    const int32_t h = height();
    Panel1->SetBounds(0, h - BottomBarHeight, w, BottomBarHeight);
    Panel3->SetBounds(w - ButtonsWidth, 0, ButtonsWidth, BottomBarHeight);
    Panel2->SetBounds(0, 0, w, TopBarHeight);
    if (Props)
        Props->SetBounds(w - PropsWidth, 0, PropsWidth, TopBarHeight);
    // At the initial height of 609 the list gets 609 - 73 - 41 = 495. Below 114 the difference
    // would be negative and is held at zero.
    LogList->SetBounds(0, TopBarHeight, w, std::max(0, h - TopBarHeight - BottomBarHeight));
}

void TRunScenForm::Timer1Timer()
{
    try {
        // Running turns true only once the server has answered with a scenario number, so the
        // polls below have a ScID to ask about.
        if (!Running)
            StartScenario();
        else {
            ReadCurrentTask();
            ReadLog();
        }
    } catch (const std::exception& e) {
        // Start and log poll end here: the error is shown and the timer stays off.
        Timer1->stop();
        // The platform's own exceptions carry their message as a QString; the text of others is
        // read as UTF-8. The red mark also makes AddLogLine set Errors.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        AddLogLine(QStringLiteral("<c:red>") + (ex ? ex->Message() : QString::fromUtf8(e.what())));
    }
}

void TRunScenForm::StartScenario()
{
    // The upload below processes pending events while Running is still false. A tick arriving then
    // would enter this method again and start the scenario twice, so the timer rests until the
    // server has answered.
    Timer1->stop();
    if (!SN || !SC)
        throw Exception(QStringLiteral("No scenario to run"));
    TXMLNode* params = ChildNamed(*SN, QStringLiteral("Params"));
    if (params && params->Count() > 0) {
        if (TXMLNode* schema = FirstElement(*params)) {
            // The inspector shows a copy that the form owns in fPropsSchema, while the values
            // below come from the caller's own Params node.
            auto copy = std::make_unique<TXMLNode>();
            copy->Assign(*schema);
            // The new schema is set while the old copy still exists; after the swap the old one
            // sits in the local variable and is freed at the end of this block.
            Props->SetSchema(copy.get());
            // The inspector's old schema, if it was an earlier copy, goes after the switch.
            std::swap(fPropsSchema, copy);
            Props->SetCurNode(params);
        }
    }
    // Has to precede the call: the upload replaces the local path in Params with the path on the
    // server, and both the node text and the parameter list sent below must carry the new one.
    if (params && !params->GetAttr(QStringLiteral("SOURCE_FILE")).isEmpty())
        UploadSourceFile(*params);

    TScriptValue result;
    SC->SOAPCall(QStringLiteral("runscenario"),
                 {SN->Code(), TScriptValue::Date(SN->GetDate(QStringLiteral("startdate"))),
                  params ? ScenarioParamList(*params) : QString(), CheckedAppServer(AppServer).UserID},
                 result);
    // An answer such as " 42 " gives 42. One that is no number raises here, so Running stays
    // false, the timer stays off and the error reaches the log.
    ScID = StrToInt(ValueToText(result).trimmed());
    Running = true;
    Timer1->start();
}

// Uses two clients: the application server's own one fetches the password, and a temporary one
// sends the file with it to the same address on the upload port. The temporary client ends with
// its block.
void TRunScenForm::UploadSourceFile(TXMLNode& Params)
{
    TAppServer& server = CheckedAppServer(AppServer);
    TSOAPClient* own = server.SOAPClient();
    if (!own)
        throw Exception(QStringLiteral("The application server has no SOAP client"));
    TScriptValue password;
    own->SOAPCall(QStringLiteral("GetServerPassword"), {server.UserLogin, server.UserKey}, password);

    const QString local = Params.GetAttr(QStringLiteral("SOURCE_FILE"));
    const QString filePath = SN->GetAttr(QStringLiteral("filepath"));
    const QString target = ScenarioUploadTarget(filePath, local);
    {
        TSOAPClient upload(SetURLPort(own->Connect, ScenarioUploadPort), true, SOAPTimeOut);
        upload.Password = ValueToText(password);
        AddLogLine(::Format(TranslateText(QStringLiteral("Передача файла <b>%s</b> на сервер в каталог %s")), {local, filePath}));
        ShowProgress();
        // A refusal by the file service and a transfer that broke off are one failure
        // for the user: the file is not there.
        bool sent = false;
        try {
            sent = upload.UploadFile(local, target, nullptr);
        } catch (const std::exception&) {
        }
        // Passes through StartScenario to the timer handler, so the scenario is not started
        // without its file.
        if (!sent)
            throw Exception(QStringLiteral("Не удалось передать файл"));
    }
    AddLogLine(QStringLiteral("<c:green>Файл передан"));
    AddLogLine(QStringLiteral("-"));
    ShowProgress();
    // Changed only after a successful transfer; a failed one leaves the local path in the node.
    Params.SetAttr(QStringLiteral("SOURCE_FILE"), target);
}

void TRunScenForm::ShowProgress()
{
    // The transfer blocks the event loop, so without this the lines just added would not appear
    // until it ended.
    repaint();
    QCoreApplication::processEvents();
}

void TRunScenForm::ReadCurrentTask()
{
    // The task shown is a courtesy: whatever goes wrong reading it leaves it as it was.
    try {
        // Takes two calls: the first gives the number of the running task, the second its details
        // as XML.
        TScriptValue result;
        SC->SOAPCall(QStringLiteral("getscenariocurrenttask"), {ScID}, result);
        const QString task = ValueToText(result).trimmed();
        // The answer "0" clears the task name, while the count of processed records stays on view.
        if (task == QLatin1String("0")) {
            slTaskName->SetCaption(QString());
            return;
        }
        SC->SOAPCall(QStringLiteral("getrunningtaskinfo"), {task}, result);
        const QString info = ValueToText(result);
        // A blank answer has no XML to parse, so both labels keep their last values.
        if (info.trimmed().isEmpty())
            return;
        TXMLNode node(info);
        slTaskName->SetCaption(node.GetAttr(QStringLiteral("name")));
        slProcessed->SetCaption(node.GetAttr(QStringLiteral("count")));
    } catch (const std::exception&) {
    }
}

void TRunScenForm::ReadLog()
{
    TScriptValue result;
    SC->SOAPCall(QStringLiteral("getscenariolog"), {ScID, LastLogCounter}, result);
    const TScenarioLogBatch batch = ParseScenarioLog(ValueToText(result), ShowTime);
    // Stored before the check for lines, so an answer that brings none still moves the position
    // on.
    LastLogCounter = batch.Counter;
    if (batch.Lines.isEmpty())
        return;
    // Holds back painting so that a long batch is drawn once, not line by line.
    LogList->setUpdatesEnabled(false);
    for (const QString& line : batch.Lines)
        AddLogLine(line);
    LogList->setUpdatesEnabled(true);
    // Selects the newest line. A poll without new lines returns earlier and leaves the user's
    // selection alone.
    LogList->SetItemIndex(LogList->Items().Count() - 1);
}

void TRunScenForm::Button1Click()
{
    QStringList lines;
    // Copies the stored lines, so marks such as "<c:green>" are part of the copied text.
    for (int32_t i = 0; i < LogList->Items().Count(); ++i)
        lines << LogList->Items().Strings(i);
    SetClipboardText(lines.join(u'\n'));
}

void TRunScenForm::FormDestroy()
{
    // Harmless when Execute was never called, since resetting an empty pointer does nothing.
    SC.reset();
}

void TRunScenForm::AddLogLine(const QString& Line)
{
    LogList->Items().Add(Line);
    // Lines from the server's log and from this form both pass here. Nothing in these methods
    // clears the flag, so one red line marks the whole run.
    if (Line.contains(QLatin1String("<c:red>")))
        Errors = true;
}

} // namespace framework
