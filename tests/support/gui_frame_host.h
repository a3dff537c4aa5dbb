#pragma once

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/panel/ht_panel.h"
#include "html/controls/panel/templated_doc.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "platform/forms/button.h"
#include "platform/forms/page_control.h"
#include "platform/menus/action_list.h"
#include "platform/runtime/conversions.h"
#include "platform/widgets/smart_tabs.h"
#include "support/fixture_provider.h"
#include "support/test_app_server.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// What the GUI frame tests share: host frame classes registered for the test's life, a
// fixture provider with frame-class rows, a view that makes GUI frames, an application
// server whose design mode a test switches, and the host's window. Every call a host
// frame receives through its interfaces is written to one log, as "<name>: <call>", so a
// test sees the order across frames.
namespace gui_frame_host {

inline QStringList& CallLog()
{
    static QStringList log;
    return log;
}

// The text of a record in the log: its ID, or "nil".
inline QString RecordText(const TXMLNode* Record)
{
    return Record ? Record->GetAttr(QStringLiteral("ID")) : QStringLiteral("nil");
}

// A host frame with one named component of each kind a loader drives, a button (no
// loader) and an action list, all placed on it. It implements the first interface
// always and the second one when WithHost.
class TRecordingFrame : public TFrame, public framework::IXFrame2
{
public:
    explicit TRecordingFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        Add(new framework::TVXMLTree(this, this), "Grid");
        Add(new TPageControl(this, this), "Pages");
        Add(new TrkSmartTabs(this, this), "Tabs");
        Add(new framework::TNodescope(this, this), "Props");
        Add(new THtTemplatePanel(this, this), "Html");
        Add(new TPanel(this, this), "Side");
        Add(new THtPanel(this, this), "Info");
        Add(new THtListBox(this, this), "Log");
        Add(new TButton(this, this), "Button");
        (new TActionList(this))->SetName(QStringLiteral("Actions"));
    }

    void ClearMaster(TXMLNode* Data) override { Record(QStringLiteral("ClearMaster(%1)").arg(RecordText(Data))); }
    void MasterChanged(TXMLNode* MasterData, TDateTime StartDate, TDateTime EndDate) override
    {
        Record(QStringLiteral("MasterChanged(%1,%2,%3)").arg(RecordText(MasterData)).arg(StartDate).arg(EndDate));
    }
    void GetPeriod(TDateTime& StartDate, TDateTime& EndDate) override
    {
        Record(QStringLiteral("GetPeriod"));
        StartDate = EndDate = 0;
    }
    void SetXFrame(framework::TGUIFrame* Frame) override
    {
        XFrame = Frame;
        Record(QStringLiteral("SetXFrame"));
    }
    void FocusFrame() override { Record(QStringLiteral("FocusFrame")); }
    void Reload(const QString& ID) override { Record(QStringLiteral("Reload(%1)").arg(ID)); }
    bool Locate(const QString& FieldName, const QString& Value) override
    {
        Record(QStringLiteral("Locate(%1=%2)").arg(FieldName, Value));
        return Value == QStringLiteral("found");
    }
    void SetCondition(const QString& Name, const QString& Value) override
    {
        Record(QStringLiteral("SetCondition(%1=%2)").arg(Name, Value));
    }

    TComponentRef<framework::TGUIFrame> XFrame;

protected:
    void Record(const QString& Call) { CallLog() << Name() + QStringLiteral(": ") + Call; }

private:
    void Add(TWinControl* Control, const char* Name) { Control->SetName(QString::fromLatin1(Name)); }
};

// The full host frame: both interfaces.
class TTestGUIFrame : public TRecordingFrame, public framework::IXFrameHost
{
public:
    using TRecordingFrame::TRecordingFrame;

    void Init(TObjectBase* A, TObjectBase* B, framework::TAccessRights Access) override
    {
        Record(QStringLiteral("Init(%1,%2,%3)")
                   .arg(A ? QStringLiteral("obj") : QStringLiteral("nil"), B ? QStringLiteral("obj") : QStringLiteral("nil"))
                   .arg(Access.Bits));
    }
    void CloseFrame() override { Record(QStringLiteral("CloseFrame")); }
    void DefaultDescription(QString& XML) override { XML = QStringLiteral("<F/>"); }
};

inline const QString FullClass = QStringLiteral("TTestGUIFrame");
inline const QString PlainClass = QStringLiteral("TPlainFrame");
inline const QString Domain = QStringLiteral("main");

// Clients describes every component of the host frame, one element naming none, and two
// nested frames of class Card (one on the panel, besides its loader, one on the button);
// each Card holds a nested frame of the full base class on its button.
inline const QString FrameClassRows = QStringLiteral(R"(<ROWDATA>
  <R ID="21" NAME="Clients" CAPTION="Clients" BASECLASS="TTestGUIFrame">
    <Grid TYPE="Tree"/><Pages/><Tabs/><Props/><Html/>
    <Side TYPE="Panel"><FRAME CLASS="Card" NAME="SideCard"/></Side>
    <Info/><Log/>
    <Nobody><FRAME CLASS="Card" NAME="Lost"/></Nobody>
    <Button><FRAME CLASS="Card" NAME="Nested"/></Button>
  </R>
  <R ID="22" NAME="Card" CAPTION="Card" BASECLASS="TTestGUIFrame"><Button><FRAME CLASS="TTestGUIFrame" NAME="Leaf"/></Button></R>
  <R ID="23" NAME="Plain" CAPTION="Plain" BASECLASS="TPlainFrame"/>
</ROWDATA>)");

// The test's application server: design mode as the test sets it, and the designer's
// calls recorded with the answer the test chose.
class TFrameAppServer : public TTestAppServer
{
public:
    bool Design = false;
    bool EditAnswer = false;
    QStringList Edits;

    bool DesignMode() override { return Design; }
    bool EditComponent(TComponent* Component, const QString& Name, framework::TXFrame* Frame, TXMLNode* Data) override
    {
        Edits << QStringList{Component ? Component->Name() : QStringLiteral("nil"), Name,
                             Frame ? Frame->Name() : QStringLiteral("nil"), Data ? Data->Name : QStringLiteral("nil")}
                     .join(u'|');
        return EditAnswer;
    }
};

// Registers a host frame class for the host's life.
template <class T>
class TRegisteredFrameClass
{
public:
    TRegisteredFrameClass(const QString& Name, const QString& Caption) : fName(Name)
    {
        auto desc = std::make_unique<framework::TBaseClassDesc>();
        desc->C = {Name, [](TComponent& Owner) -> TWinControl* { return new T(&Owner); }};
        desc->Caption = Caption;
        framework::BaseFrameClasses().Add(std::move(desc));
    }
    ~TRegisteredFrameClass() { framework::BaseFrameClasses().Remove(fName); }
    TRegisteredFrameClass(const TRegisteredFrameClass&) = delete;
    TRegisteredFrameClass& operator=(const TRegisteredFrameClass&) = delete;

private:
    QString fName;
};

// The host's side: base classes, provider, model, a view of GUI frames, the server
// (assigned as AppServer for the host's life) and the window APP that owns the frames.
struct TGUIFrameHost
{
    TGUIFrameHost()
    {
        CallLog().clear();
        Window.SetName(QStringLiteral("APP"));
        Window.resize(800, 600);
        Provider.SetRows(QStringLiteral("FRAMECLASSES"), FrameClassRows, {Domain});
        Model = std::make_unique<framework::TXModel>(&Provider);
        View = std::make_unique<framework::TXView>(Model.get(), framework::CXFrame::Of<framework::TGUIFrame>(), Domain);
        framework::AppServer = &Server;
    }
    ~TGUIFrameHost() { framework::AppServer = nullptr; }

    // A description row for a frame; kept by the host as long as the frame lives.
    TXMLNode* Row(const QString& Xml)
    {
        Rows.push_back(TXMLNode::CreateDoc(Xml));
        return Rows.back().get();
    }
    // A GUI frame of the class made by the view for the window.
    framework::TGUIFrame* Make(const QString& FrameClass, const QString& RowXml = QString())
    {
        return static_cast<framework::TGUIFrame*>(
            View->CreateXFrame(FrameClass, &Window, RowXml.isEmpty() ? nullptr : Row(RowXml)));
    }
    // The host frame of Frame as the test's class.
    static TRecordingFrame* HostOf(const framework::TGUIFrame* Frame)
    {
        return dynamic_cast<TRecordingFrame*>(Frame->FrameComponent.get());
    }

    TRegisteredFrameClass<TTestGUIFrame> FullFrame{FullClass, QStringLiteral("Full frame")};
    TRegisteredFrameClass<TRecordingFrame> PlainFrame{PlainClass, QStringLiteral("Plain frame")};
    TFixtureProvider Provider;
    std::unique_ptr<framework::TXModel> Model;
    std::unique_ptr<framework::TXView> View;
    TFrameAppServer Server;
    std::vector<std::unique_ptr<TXMLNode>> Rows;
    // Declared last, so the frames and host frames it owns end before the rows and the view.
    TPanel Window;
};

} // namespace gui_frame_host
