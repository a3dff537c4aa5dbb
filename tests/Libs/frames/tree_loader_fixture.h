#pragma once

// What the grid loader's tests share: a host frame with a grid that has a popup menu, a
// toolbar for it and a search inspector; a GUI frame that records the actions it is
// asked to run; an action class with a dictionary reference; a data class of actions;
// and scripted dialogs.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/toolbar_loader.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/model/model_classes.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/tool_bar.h"
#include "platform/lists/string_list.h"
#include "platform/menus/menus.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace tree_loader_fixture {

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

// An action class of the host: its dictionary reference is the row's DICTIONARY.
class TDictionaryAction : public TXAction
{
public:
    void Load(const TXMLNode& A, int32_t AClass) override
    {
        TXAction::Load(A, AClass);
        fDictionary = A.GetAttr(u"DICTIONARY"_s);
    }
    QString DictionaryReference() const override { return fDictionary; }

private:
    QString fDictionary;
};

// A dictionary of fixed keys and values, in the order given.
class TFixedDictionary : public TObjectBase, public IXDictionary
{
public:
    explicit TFixedDictionary(std::vector<std::pair<QString, QString>> Entries) : fEntries(std::move(Entries)) {}
    QString ValuebyKey(const QString&) override { return QString(); }
    QString KeybyValue(const QString&) override { return QString(); }
    void ValuesToStrings(TStringList& Strings) override
    {
        for (const auto& entry : fEntries)
            Strings.Add(entry.second);
    }
    void KeysToStrings(TStringList& Strings) override
    {
        for (const auto& entry : fEntries)
            Strings.Add(entry.first);
    }
    int32_t GetCount() override { return int32_t(fEntries.size()); }

private:
    std::vector<std::pair<QString, QString>> fEntries;
};

// The host frame: the recording frame's components, a popup menu on its grid, the
// grid's toolbar, and a period of its own.
class TGridHostFrame : public TTestGUIFrame
{
public:
    explicit TGridHostFrame(TComponent* AOwner) : TTestGUIFrame(AOwner)
    {
        auto* grid = static_cast<TVXMLTree*>(FindComponent(u"Grid"_s));
        grid->SetPopupMenu(new TPopupMenu(this));
        (new TToolBar(this, this))->SetName(u"GridToolbar"_s);
    }
    void GetPeriod(TDateTime& StartDate, TDateTime& EndDate) override
    {
        Record(u"GetPeriod"_s);
        StartDate = 45000;
        EndDate = 45031;
    }
};

// A GUI frame that records the actions it runs, as "<operation>|<row ID or nil>|<item
// caption>|<field>|<SubAction>".
class TRecordingGUIFrame : public TGUIFrame
{
public:
    using TGUIFrame::TGUIFrame;
    void ExecuteAction(TXAction* Action, TXMLNode* RecData, TObjectBase* Button, const QString& Field) override
    {
        auto* item = dynamic_cast<TMenuItem*>(Button);
        Executed << QStringList{Action ? Action->Operation->Name : u"nil"_s, RecordText(RecData),
                                item ? item->Caption() : u"nil"_s, Field, SubAction}
                        .join(u'|');
    }
    QStringList Executed;
};

inline const QString GridClass = u"TGridHostFrame"_s;
constexpr int32_t DataClassID = 5;

class TreeLoaderTest : public ::testing::Test
{
protected:
    TreeLoaderTest()
    {
        host.View = std::make_unique<TXView>(host.Model.get(), CXFrame::Of<TRecordingGUIFrame>(), Domain);
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
    }
    ~TreeLoaderTest() override { SetDialogService(nullptr); }

    // A frame of the grid host class described by the frame element's text, rendered.
    TRecordingGUIFrame* Make(const QString& FrameXml)
    {
        auto* frame = static_cast<TRecordingGUIFrame*>(host.Make(GridClass, FrameXml));
        frame->Render(&host.Window, TAccessRights());
        return frame;
    }
    static TTreeLoader* LoaderOf(const TGUIFrame* Frame) { return Frame->FirstTreeLoader(); }
    static TVXMLTree* GridOf(const TGUIFrame* Frame) { return Frame->FirstGrid(); }
    // Loads rows (a ROWDATA text) into the frame's grid, which takes them over.
    static void LoadRows(const TGUIFrame* Frame, const QString& Rows)
    {
        GridOf(Frame)->LoadfromXML(TXMLNode::CreateDoc(Rows).release(), nullptr);
    }
    // The data class DataClassID with actions of the host's class made of the rows.
    TXClass* AddDataClass(const QString& ActionRows)
    {
        host.Model->ActionClassFactory = CXAction::Of<TDictionaryAction>();
        TXClass* dataClass = host.Model->Classes.Add(std::make_unique<TXClass>(DataClassID, host.Model.get()));
        dataClass->LoadActions(TXMLNode::CreateDoc(ActionRows).get());
        return dataClass;
    }

    TGUIFrameHost host;
    TRegisteredFrameClass<TGridHostFrame> gridFrame{GridClass, u"Grid frame"_s};
    TScriptedDialogs* Dialogs = nullptr;
};

} // namespace tree_loader_fixture
