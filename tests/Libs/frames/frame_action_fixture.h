#pragma once

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/model/model_actions.h"
#include "Libs/model/model_classes.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_registries.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "support/gui_frame_host.h"
#include "support/test_app_server.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

// What the tests of frame actions share: an application server that records the calls
// a frame makes of it, the scripted dialog service, actions built in place, and the
// script function "probe"(name, value) through which a script shows a test what it
// sees: texts as they are, object handles as the objects they name.
namespace frame_actions {

// The values the last scripts probed, by name; objects as their address.
struct TProbed
{
    QString Text;
    const TObjectBase* Object = nullptr;
    bool IsObject = false;
};
inline std::map<QString, TProbed>& Probes()
{
    static std::map<QString, TProbed> probes;
    return probes;
}

inline void ProbeFunction(framework::TParser& Parser, const QString& Name, framework::TVariantParams* Params,
                          int32_t ParamCount, framework::TScriptValue& Result)
{
    if (Name != QLatin1String("probe") || !Params || ParamCount < 2)
        return;
    const framework::TScriptValue& value = (*Params)[1];
    TProbed probe;
    probe.Text = framework::ValueToText(value);
    // An integer that names no object is a number.
    if (value.Kind() == framework::vkInteger) {
        try {
            probe.Object = Parser.ObjectOf(value);
            probe.IsObject = true;
        } catch (const Exception&) {
        }
    }
    Probes()[framework::ValueToText((*Params)[0])] = probe;
    Result = framework::TScriptValue(0);
}

// What the script function "fire"() does: the test's own step, run in the middle of a
// script (an editor event, a look at the cursor).
inline std::function<void()>& Fired()
{
    static std::function<void()> fired;
    return fired;
}

inline void FireFunction(framework::TParser&, const QString& Name, framework::TVariantParams*, int32_t,
                         framework::TScriptValue& Result)
{
    if (Name != QLatin1String("fire"))
        return;
    if (Fired())
        Fired()();
    Result = framework::TScriptValue(0);
}

// Scripted dialogs that let the test act while a form is shown (edit what it shows).
class TActingDialogs : public TScriptedDialogs
{
public:
    std::function<void(TForm&)> WhileShown;
    int32_t ShowModal(TForm& Form) override
    {
        if (WhileShown)
            WhileShown(Form);
        return TScriptedDialogs::ShowModal(Form);
    }
};

// The application server of these tests: its progress, printing, documents and
// navigation written to Calls; PrintFails makes the second print raise.
class TRecordingAppServer : public TTestAppServer
{
public:
    using TTestAppServer::TTestAppServer;

    QStringList Calls;
    bool PrintFails = false;
    std::unique_ptr<TXMLNode> Schema = TXMLNode::CreateDoc(QStringLiteral("<GLOBAL/>"));

    void StartProgress(const QString& Caption, int32_t Count) override
    {
        Calls << QStringLiteral("StartProgress(%1,%2)").arg(Caption).arg(Count);
    }
    void StepProgress(int32_t Position) override { Calls << QStringLiteral("StepProgress(%1)").arg(Position); }
    void EndProgress() override { Calls << QStringLiteral("EndProgress"); }
    TXMLNode* GlobalSchema() override { return Schema.get(); }
    void PrintText(const QString& Text) override
    {
        if (PrintFails && Calls.filter(QStringLiteral("PrintText")).size() == 1)
            throw Exception(QStringLiteral("printer jammed"));
        Calls << QStringLiteral("PrintText(%1)").arg(Text);
    }
    void GotoObject(const QString& A, const QString& B) override { Calls << QStringLiteral("GotoObject(%1,%2)").arg(A, B); }
    void MakeDocument(int32_t DocumentID, TXMLNode* Row, QString& Text, int32_t Reserved1, int32_t Reserved2,
                      QString& Text2, TDateTime StartDate, TDateTime EndDate) override
    {
        Text = QStringLiteral("doc%1:%2").arg(DocumentID).arg(Row ? Row->GetAttr(QStringLiteral("ID")) : QStringLiteral("nil"));
        Calls << QStringLiteral("MakeDocument(%1,%2,%3,%4,%5,%6)")
                     .arg(Text)
                     .arg(Reserved1)
                     .arg(Reserved2)
                     .arg(&Text == &Text2 ? QStringLiteral("same") : QStringLiteral("other"))
                     .arg(StartDate)
                     .arg(EndDate);
    }
    void ShowDocument(const QString& Text, const QString& Caption) override
    {
        Calls << QStringLiteral("ShowDocument(%1,%2)").arg(Text, Caption);
    }
};

// The host of gui_frame_host with this server in force, the scripted dialogs, and the
// probe function registered.
class FrameActionsTest : public ::testing::Test
{
protected:
    explicit FrameActionsTest(const QString& Schema = QString()) : Server(Schema)
    {
        framework::AppServer = &Server;
        auto dialogs = std::make_unique<TActingDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        framework::RegisterFunctionHandler(&ProbeFunction);
        framework::RegisterFunctionHandler(&FireFunction);
        Probes().clear();
        Fired() = nullptr;
    }
    ~FrameActionsTest() override
    {
        Fired() = nullptr;
        SetDialogService(nullptr);
        framework::AppServer = nullptr;
    }

    // An action of class ClassID whose operation is named Operation.
    static std::unique_ptr<framework::TXAction> Action(const QString& GUIScript, const QString& Script = QString(),
                                                       const QString& Schema = QString(), int32_t ClassID = 0,
                                                       const QString& Operation = QStringLiteral("DoIt"))
    {
        auto action = std::make_unique<framework::TXAction>();
        action->GUIScript = GUIScript;
        action->Script = Script;
        action->Schema = Schema;
        action->ClassID = ClassID;
        action->Operation = std::make_unique<framework::TXOperation>();
        action->Operation->Name = Operation;
        return action;
    }

    // A data class of the host's model.
    framework::TXClass* AddClass(int32_t ID, const QString& Name, const QString& Table,
                                 const QString& Dictionary = QString())
    {
        auto dataClass = std::make_unique<framework::TXClass>(ID, Host.Model.get());
        dataClass->Name = Name;
        dataClass->Table = Table;
        dataClass->Dictionary = Dictionary;
        return Host.Model->Classes.Add(std::move(dataClass));
    }

    // Probes by name.
    static const TProbed& Probe(const QString& Name) { return Probes()[Name]; }

    gui_frame_host::TGUIFrameHost Host;
    TRecordingAppServer Server;
    TActingDialogs* Dialogs = nullptr;
};

} // namespace frame_actions
