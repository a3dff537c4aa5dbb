#pragma once

#include "html/controls/lists/ht_list_box.h"
#include "platform/forms/form.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTimer;
class TButton;
class TLabel;
class TPanel;
class TXMLNode;

namespace framework {

class TNodescope;
class TSOAPClient;

// The port of the server's file service, on the application server's host, that a
// scenario's source file is uploaded to. Tests point it at their own server.
extern int32_t ScenarioUploadPort;

// The scenario's log: each item is a line as the server's log gave it (markup
// included); it is shown with its colour tags turned into spans.
class TScenarioLogList : public THtListBox
{
public:
    using THtListBox::THtListBox;
    QString ItemMarkup(int32_t Index) const override;
};

// Starts a scenario (a batch job the scenario server runs, described by an XML node) and
// follows it: shows its parameters read-only, uploads its source file first when it
// names one, starts the run, then polls the server twice a second for the current task
// and new log lines. All of it runs on the window thread in the timer's ticks; each
// remote call blocks the window until it answers or the client's time-out passes.
//
// An error in the start or in the log poll is written as a red line and stops the timer
// for good; the form stays open with its log. Closing the form does not stop the
// scenario on the server.
class TRunScenForm : public TForm
{
public:
    explicit TRunScenForm(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TRunScenForm() override;

    // Connection: the scenario server's address ("host:port/path"). ASN is the scenario
    // node (not owned; it must outlive the form): attributes "startdate" and "enddate"
    // ("dd.mm.yyyy") and "filepath", a child "Params" whose attributes are the parameter
    // values and whose first child element, when present, is their schema; "SOURCE_FILE"
    // of Params names a local file to upload first. Shows the form through the dialog
    // service and gives its modal result.
    int32_t Execute(const QString& Connection, TXMLNode* ASN, bool AShowTime);

    // On the first showing only: starts the timer.
    void FormShow();
    // The first tick starts the run, every later one polls.
    void Timer1Timer();
    // Puts the log's lines, one per line and markup included, on the clipboard.
    void Button1Click();
    // Frees the scenario server's client.
    void FormDestroy();
    // Appends a line to the log; a red line ("<c:red>") sets Errors.
    void AddLogLine(const QString& Line);

    // The components, in the order they were laid out.
    TPanel* Panel1 = nullptr;
    TPanel* Panel3 = nullptr;
    TButton* CloseBtn = nullptr;
    TButton* Button1 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* slPeriod = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* slTaskName = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* slProcessed = nullptr;
    TNodescope* Props = nullptr;
    TScenarioLogList* LogList = nullptr;
    QTimer* Timer1 = nullptr;

    std::unique_ptr<TSOAPClient> SC;
    int32_t ScID = 0;
    int32_t LastLogCounter = 0;
    bool Errors = false;
    bool Started = false;
    bool ShowTime = false;
    TXMLNode* SN = nullptr;
    bool Running = false;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void StartScenario();
    void UploadSourceFile(TXMLNode& Params);
    void ReadCurrentTask();
    void ReadLog();
    // Places the panels, the inspector and the log for the client size.
    void AlignControls();
    // Paints the form now and lets pending window messages run.
    void ShowProgress();

    // The schema copy Props shows; freed only after Props is gone.
    std::unique_ptr<TXMLNode> fPropsSchema;
};

} // namespace framework
