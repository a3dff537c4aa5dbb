// The GUI frame: rendering its host frame, the loaders its description makes, nested
// frames, master-detail notification, activation, closing, data flags and saving.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/log_loader.h"
#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/frames/loaders/pages_loader.h"
#include "Libs/frames/loaders/panel_loaders.h"
#include "Libs/frames/loaders/tabs_loader.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "platform/runtime/interface_cast.h"
#include "support/error_text.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fixture of its own, so the view, window, server and provider inside host start
// anew. Rendering already writes to CallLog(), so a test that checks later calls empties the log
// after Render and before the step it examines.
class GUIFrame : public ::testing::Test
{
protected:
    // The frame's loaders as "<kind>:<component name>", in load order.
    static QStringList LoaderList(const TGUIFrame* Frame)
    {
        // The list keeps the order of Frame->Loaders, so comparing it also checks the order in
        // which the loaders were made.
        QStringList list;
        for (const auto& loader : Frame->Loaders) {
            const TComponentLoader* l = loader.get();
            // The chain stops at the first cast that succeeds. A loader class derived from another
            // one listed here must therefore stand before its base, or it would be shown under the
            // base's kind. A class that none of the casts match shows as "?".
            const char* kind = dynamic_cast<const TTreeLoader*>(l)        ? "Tree"
                               : dynamic_cast<const TPagesLoader*>(l)     ? "Pages"
                               : dynamic_cast<const TTabsLoader*>(l)      ? "Tabs"
                               : dynamic_cast<const TNodescopeLoader*>(l) ? "Nodescope"
                               : dynamic_cast<const THtPanelLoader*>(l)   ? "HtPanel"
                               : dynamic_cast<const TPanelLoader*>(l)     ? "Panel"
                               : dynamic_cast<const TLogLoader*>(l)       ? "Log"
                                                                          : "?";
            // A loader need not have a component yet; it is then listed with the name "nil"
            // instead of the null pointer being followed.
            list << QString::fromLatin1(kind) + u':' + (l->Component ? l->Component->Name() : u"nil"_s);
        }
        return list;
    }

    TGUIFrameHost host;
};

// Follows one Render through: the host frame is made, named, linked to its GUI frame in both
// directions and started, with the nested frames rendered in between.
TEST_F(GUIFrame, RenderMakesNamesLoadsAndStartsTheHostFrame)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    TAccessRights rights;
    // The last number of Init's log entry shows the rights: acView alone gives 1 in the detail
    // test below, and acView with acEdit gives 5 here. The nested frames log 0, so the outer
    // frame's rights are not passed down to them.
    rights.Include(acView).Include(acEdit);
    TFrame* made = frame->Render(&host.Window, rights);

    // The checks below follow this pointer, so a null one has to end the test here.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(frame->FrameComponent.get(), made);
    EXPECT_TRUE(frame->Active());
    // The host frame's name is "APP_" and the frame's own name. A nested frame adds its name to
    // that of the host frame around it, which gives APP_Clients_SideCard_Leaf two levels down.
    EXPECT_EQ(made->Name(), u"APP_Clients");
    EXPECT_EQ(made->Owner(), &host.Window);
    EXPECT_EQ(made->parentWidget(), &host.Window);
    EXPECT_EQ(TGUIFrameHost::HostOf(frame)->XFrame.get(), frame);
    // The nested frames (of class Card, each with a Leaf of its own) start after the
    // outer host frame's SetXFrame and before its Init.
    EXPECT_EQ(CallLog(), (QStringList{
                             u"APP_Clients: SetXFrame"_s,
                             u"APP_Clients_SideCard: SetXFrame"_s,
                             u"APP_Clients_SideCard_Leaf: SetXFrame"_s,
                             u"APP_Clients_SideCard_Leaf: Init(nil,nil,0)"_s,
                             u"APP_Clients_SideCard: Init(nil,nil,0)"_s,
                             u"APP_Clients_Nested: SetXFrame"_s,
                             u"APP_Clients_Nested_Leaf: SetXFrame"_s,
                             u"APP_Clients_Nested_Leaf: Init(nil,nil,0)"_s,
                             u"APP_Clients_Nested: Init(nil,nil,0)"_s,
                             u"APP_Clients: Init(nil,nil,5)"_s,
                         }));
}

// Checks which loader each described component receives, in the order of the description, and what
// the frames nested in a panel and in a button take over from the outer frame.
TEST_F(GUIFrame, EachComponentGetsTheLoaderOfItsKindAndNestedFramesTheDetailPeriod)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    // The period has to be set before Render, because the nested frames are made and given it
    // during that call.
    frame->DetailStartDate = 45000;
    frame->DetailEndDate = 45031;
    frame->Render(&host.Window, TAccessRights());

    // The inspector and the template panel are panels too, and the HTML panel a panel of
    // another kind; the button gets no loader; the element naming no component is skipped
    // with its FRAME.
    EXPECT_EQ(LoaderList(frame), (QStringList{u"Tree:Grid"_s, u"Pages:Pages"_s, u"Tabs:Tabs"_s, u"Nodescope:Props"_s,
                                              u"HtPanel:Html"_s, u"Panel:Side"_s, u"Panel:Info"_s, u"Log:Log"_s}));
    // Every loader must be tied to its frame, its view and the element it was loaded from. Data is
    // asserted because the next line reads the element's name, which is also the name of the
    // component.
    for (const auto& loader : frame->Loaders) {
        EXPECT_EQ(loader->XFrame, frame);
        EXPECT_EQ(loader->View, host.View.get());
        ASSERT_NE(loader->Data, nullptr);
        EXPECT_EQ(loader->Data->Name, loader->Component->Name());
    }
    EXPECT_EQ(frame->FindComponent(u"Lost"_s), nullptr);

    // The panel has its loader and, after it, the nested frame rendered into it.
    auto* sideCard = dynamic_cast<TGUIFrame*>(frame->FindComponent(u"SideCard"_s));
    auto* nested = dynamic_cast<TGUIFrame*>(frame->FindComponent(u"Nested"_s));
    ASSERT_NE(sideCard, nullptr);
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(sideCard->FrameComponent.get(), nullptr);
    // A nested host frame belongs to the component whose element holds the FRAME: the Side panel
    // owns this one, and the button is the parent widget of the other.
    EXPECT_EQ(sideCard->FrameComponent->Owner(), frame->FrameComponent->FindComponent(u"Side"_s));
    EXPECT_EQ(nested->FrameComponent->parentWidget(),
              static_cast<TButton*>(frame->FrameComponent->FindComponent(u"Button"_s)));
    for (TGUIFrame* inner : std::vector<TGUIFrame*>{sideCard, nested}) {
        // The outer frame's detail period arrives as the nested frame's master period, 45000 to
        // 45031. Master() stays null all the same, since that link comes from a MASTER attribute
        // and not from nesting.
        EXPECT_EQ(inner->MasterStartDate, 45000);
        EXPECT_EQ(inner->MasterEndDate, 45031);
        EXPECT_EQ(inner->Master(), nullptr);
    }
}

TEST_F(GUIFrame, AFrameClassWithoutIDLoadsTheFramesOwnDescription)
{
    // The base class's frame class has no settings row: the frame's own row describes it.
    TGUIFrame* frame = host.Make(FullClass, u"<F NAME=\"Own\"><Info/><Side/></F>"_s);
    frame->Render(&host.Window, TAccessRights());
    // The loaders follow the order of the elements in the row, Info before Side.
    EXPECT_EQ(LoaderList(frame), (QStringList{u"Panel:Info"_s, u"Panel:Side"_s}));

    // With an ID, the frame class's row wins over the frame's own.
    TGUIFrame* card = host.Make(u"Card"_s, u"<F NAME=\"MyCard\"><Side/></F>"_s);
    card->Render(&host.Window, TAccessRights());
    // Card's stored row holds only a button with the frame Leaf, and a button gets no loader, so
    // the list is empty. Had the frame's own row been used, Panel:Side would be listed and Leaf
    // would be missing.
    EXPECT_EQ(LoaderList(card), QStringList());
    EXPECT_NE(card->FindComponent(u"Leaf"_s), nullptr);
}

TEST_F(GUIFrame, ADetailRendersWithTheMastersRecordAndPeriod)
{
    TGUIFrame* master = host.Make(FullClass, u"<F NAME=\"Clients\"/>"_s);
    master->Render(&host.Window, TAccessRights());
    TXMLNode* record = host.Row(u"<R ID=\"77\"/>"_s);
    // No detail exists yet, so this call only leaves the record and the period in the master,
    // where the detail rendered later finds them.
    master->NotifyDetailFrames(record, 45000, 45010);
    CallLog().clear();

    auto* detail = static_cast<TGUIFrame*>(
        host.View->CreateXFrame(FullClass, master, host.Row(u"<F NAME=\"Detail\" MASTER=\"Clients\"/>"_s)));
    // The MASTER attribute is resolved when the frame is created, so the link is there before
    // Render.
    ASSERT_EQ(detail->Master(), master);
    TAccessRights rights;
    detail->Render(master->FrameComponent, rights.Include(acView));

    // Init comes first, then ClearMaster, and only then the master's stored record with its
    // period. The detail thus catches up with a notification sent before it existed.
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Clients_Detail: SetXFrame"_s, u"APP_Clients_Detail: Init(nil,nil,1)"_s,
                                      u"APP_Clients_Detail: ClearMaster(nil)"_s,
                                      u"APP_Clients_Detail: MasterChanged(77,45000,45010)"_s}));
    // The detail holds the very node the master was given, so that node must live as long as
    // either frame refers to it.
    EXPECT_EQ(detail->MasterData, record);
    EXPECT_EQ(detail->MasterStartDate, 45000);
    EXPECT_EQ(detail->MasterEndDate, 45010);
}

TEST_F(GUIFrame, AHostFrameWithoutAnInterfaceIsFreedAndCalledNothing)
{
    TGUIFrame* frame = host.Make(u"Plain"_s);
    // The component count is taken before the failing Render. Finding the same count afterwards
    // shows that the host frame made on the way was destroyed and did not stay with the window.
    const int32_t before = host.Window.ComponentCount();
    EXPECT_EQ(ErrorText([&] { frame->Render(&host.Window, TAccessRights()); }), u"Interface not supported");
    EXPECT_EQ(frame->FrameComponent.get(), nullptr);
    EXPECT_EQ(host.Window.ComponentCount(), before);
    EXPECT_TRUE(CallLog().isEmpty());
    EXPECT_TRUE(frame->Loaders.empty());
    // Without a host frame the calls that reach it do nothing.
    frame->DoFocus();
    frame->Reload(u"1"_s);
    // A rendered test frame answers true for this same value, so the false here comes from the
    // absence of a host frame.
    EXPECT_FALSE(frame->Locate(u"ID"_s, u"found"_s));
    frame->OnClose();
    EXPECT_TRUE(CallLog().isEmpty());
}

// The elements are handled in order: Side gets its loader, the FRAME inside Button raises, and Log
// is never reached. The loader already made stays in the list.
TEST_F(GUIFrame, AnUnknownNestedFrameClassRaisesAndKeepsTheLoadersMadeBefore)
{
    TGUIFrame* frame = host.Make(FullClass, u"<F NAME=\"Broken\"><Side/><Button><FRAME CLASS=\"Nope\"/></Button><Log/></F>"_s);
    EXPECT_EQ(ErrorText([&] { frame->Render(&host.Window, TAccessRights()); }), u"Класс формы Nope не зарегистрирован");
    EXPECT_EQ(LoaderList(frame), QStringList{u"Panel:Side"_s});
}

TEST_F(GUIFrame, NotifyReachesTheHostFrameOnlyWhenActiveAndWithoutNewRecords)
{
    TGUIFrame* frame = host.Make(FullClass, u"<F NAME=\"Detail\"/>"_s);
    frame->Render(&host.Window, TAccessRights());
    TXMLNode* first = host.Row(u"<R ID=\"1\"/>"_s);
    TXMLNode* second = host.Row(u"<R ID=\"2\"/>"_s);
    CallLog().clear();

    frame->Notify(first, 10, 20);
    // While HasNewRecords is set, Notify stores the record and the period but does not call the
    // host frame.
    frame->HasNewRecords = true;
    frame->Notify(second, 11, 21); // kept, not passed on
    EXPECT_EQ(frame->MasterData, second);
    EXPECT_EQ(frame->MasterStartDate, 11);
    frame->HasNewRecords = false;

    // An inactive frame stores the record as well and sets MasterChangedWhileInactive, so that the
    // change can be delivered on activation.
    frame->SetActive(false);
    frame->Notify(first, 12, 22);
    EXPECT_TRUE(frame->MasterChangedWhileInactive);
    EXPECT_EQ(CallLog(), QStringList{u"APP_Detail: MasterChanged(1,10,20)"_s});

    // The missed change comes with the activation, and again with every later one: the
    // flag is never cleared.
    frame->SetActive(true);
    frame->SetActive(true); // no change of state, nothing
    frame->SetActive(false);
    frame->SetActive(true);
    // Only the last stored record is delivered: 1 with 12 and 22. Record 2 with 11 and 21 was held
    // back and then overwritten, so it never reaches the host frame.
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Detail: MasterChanged(1,10,20)"_s, u"APP_Detail: MasterChanged(1,12,22)"_s,
                                      u"APP_Detail: MasterChanged(1,12,22)"_s}));
}

TEST_F(GUIFrame, SetActiveSuspendsActionListsAndReachesOwnedFrames)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    frame->Render(&host.Window, TAccessRights());
    auto* actions = static_cast<TActionList*>(frame->FrameComponent->FindComponent(u"Actions"_s));
    auto* nested = static_cast<TGUIFrame*>(frame->FindComponent(u"Nested"_s));
    // Leaf lies two levels below the frame that is switched, so its state shows that SetActive
    // passes down through each level of owned frames.
    auto* leaf = static_cast<TGUIFrame*>(nested->FindComponent(u"Leaf"_s));
    auto* leafActions = static_cast<TActionList*>(leaf->FrameComponent->FindComponent(u"Actions"_s));

    // Deactivation suspends the action lists of the host frames at both ends of the chain, and
    // activation sets them back to asNormal.
    frame->SetActive(false);
    EXPECT_EQ(actions->State(), asSuspended);
    EXPECT_FALSE(nested->Active());
    EXPECT_FALSE(leaf->Active());
    EXPECT_EQ(leafActions->State(), asSuspended);
    frame->SetActive(true);
    EXPECT_EQ(actions->State(), asNormal);
    EXPECT_TRUE(leaf->Active());
    EXPECT_EQ(leafActions->State(), asNormal);
}

TEST_F(GUIFrame, ChildAndDetailNotificationsKeepTheRecordAndReachTheirFrames)
{
    TGUIFrame* master = host.Make(u"Clients"_s);
    master->Render(&host.Window, TAccessRights());
    // This detail is owned by the master just like SideCard and Nested, and differs from them in
    // its MASTER attribute. That attribute decides which of the two notifications reaches it.
    auto* detail = static_cast<TGUIFrame*>(
        host.View->CreateXFrame(FullClass, master, host.Row(u"<F NAME=\"Detail\" MASTER=\"Clients\"/>"_s)));
    detail->Render(master->FrameComponent, TAccessRights());
    TXMLNode* record = host.Row(u"<R ID=\"5\"/>"_s);

    // Owned frames without a master hear it; the detail, which has one, does not.
    CallLog().clear();
    master->NotifyChildFrames(record, 1, 2);
    EXPECT_EQ(master->DetailData, record);
    EXPECT_EQ(master->DetailStartDate, 1);
    EXPECT_EQ(master->DetailEndDate, 2);
    // SideCard and Nested hear the change but their Leaf frames do not: the notification goes one
    // level down and is not passed on from there.
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Clients_SideCard: MasterChanged(5,1,2)"_s,
                                      u"APP_Clients_Nested: MasterChanged(5,1,2)"_s}));

    CallLog().clear();
    // The counterpart of NotifyChildFrames: the record and the period are stored in the same
    // fields, but only the frame that names this one as its master is told.
    master->NotifyDetailFrames(record, 3, 4);
    EXPECT_EQ(master->DetailStartDate, 3);
    EXPECT_EQ(CallLog(), QStringList{u"APP_Clients_Detail: MasterChanged(5,3,4)"_s});
}

TEST_F(GUIFrame, CloseFocusReloadAndLocateReachTheHostFrames)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    frame->Render(&host.Window, TAccessRights());
    CallLog().clear();

    frame->OnClose();
    // The outer host frame is closed first, then each owned frame with its own nested frames
    // before the next one, so SideCard_Leaf comes before Nested.
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Clients: CloseFrame"_s, u"APP_Clients_SideCard: CloseFrame"_s,
                                      u"APP_Clients_SideCard_Leaf: CloseFrame"_s, u"APP_Clients_Nested: CloseFrame"_s,
                                      u"APP_Clients_Nested_Leaf: CloseFrame"_s}));
    CallLog().clear();
    frame->DoFocus();
    // A null string is passed on like any other value and logged as an empty argument; Reload does
    // not skip the call.
    frame->Reload(QString());
    // Locate hands back the host frame's own answer, so both outcomes are tried, and the log shows
    // that it was asked both times.
    EXPECT_TRUE(frame->Locate(u"ID"_s, u"found"_s));
    EXPECT_FALSE(frame->Locate(u"ID"_s, u"other"_s));
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Clients: FocusFrame"_s, u"APP_Clients: Reload()"_s,
                                      u"APP_Clients: Locate(ID=found)"_s, u"APP_Clients: Locate(ID=other)"_s}));
}

// A loader that records what the frame tells it.
class TRecordingLoader : public TComponentLoader
{
public:
    // The list is held by reference and must be alive whenever DataChanged is called. The loader
    // gets no view and no component, which DataChanged does not use.
    TRecordingLoader(QStringList& Log, QString Name) : TComponentLoader(nullptr), fLog(Log), fName(std::move(Name)) {}
    // Each call adds the loader's name with "+" for true or "-" for false, so one list shows the
    // order of loaders and the value each was given.
    void DataChanged(bool Changed) override { fLog << fName + (Changed ? u"+"_s : u"-"_s); }

private:
    QStringList& fLog;
    QString fName;
};

TEST_F(GUIFrame, DataChangesSetTheFlagsAndReachTheLoadersInOrder)
{
    TGUIFrame* frame = host.Make(FullClass, u"<F NAME=\"Data\"/>"_s);
    QStringList log;
    // The frame is not rendered: the loaders are put straight into its list, and the flags and
    // calls work without a host frame. The list owns them from here on.
    frame->Loaders.push_back(std::make_unique<TRecordingLoader>(log, u"a"_s));
    frame->Loaders.push_back(std::make_unique<TRecordingLoader>(log, u"b"_s));

    frame->GlobalDataChanged(true);
    EXPECT_TRUE(frame->HasGlobalChanges);
    // Setting the local flag leaves the global one as it was, while DataChanged(false) further
    // down clears both.
    frame->DataChanged(true);
    EXPECT_TRUE(frame->HasChanges);
    EXPECT_TRUE(frame->HasGlobalChanges);
    frame->DataChanged(false);
    EXPECT_FALSE(frame->HasChanges);
    EXPECT_FALSE(frame->HasGlobalChanges);
    // Each of the three calls runs through the whole list, a before b. A global change reaches the
    // loaders as the same "+" as a local one.
    EXPECT_EQ(log, (QStringList{u"a+"_s, u"b+"_s, u"a+"_s, u"b+"_s, u"a-"_s, u"b-"_s}));
}

// Outside design mode Save stores the sizes in the user's settings and leaves the frame class's
// row alone.
TEST_F(GUIFrame, SaveStoresPanelSizesOutsideDesignMode)
{
    TGUIFrame* frame = host.Make(u"Clients"_s);
    frame->Render(&host.Window, TAccessRights());
    // SetBounds takes left, top, width and height, so 120 and 80 come back below as WIDTH and
    // HEIGHT.
    static_cast<TPanel*>(frame->FrameComponent->FindComponent(u"Side"_s))->SetBounds(0, 0, 120, 80);
    static_cast<TPanel*>(frame->FrameComponent->FindComponent(u"Info"_s))->SetBounds(0, 0, 30, 40);

    frame->Save();
    const std::map<QString, QString> expected = {
        {u"APP_Clients.Side.WIDTH"_s, u"120"_s}, {u"APP_Clients.Side.HEIGHT"_s, u"80"_s},
        {u"APP_Clients.Info.WIDTH"_s, u"30"_s},  {u"APP_Clients.Info.HEIGHT"_s, u"40"_s},
    };
    // The whole map is compared, so neither another component nor a nested frame may store
    // anything. The keys consist of the host frame's name, the component's name and the setting's
    // name.
    EXPECT_EQ(host.Server.Settings.Values, expected);
    EXPECT_TRUE(host.Provider.Writes.empty());
}

// In design mode Save writes descriptions instead of sizes. A frame whose class has no row of its
// own goes up through its owners to the first one that has a row.
TEST_F(GUIFrame, SaveInDesignModeWritesTheNearestRealFrameClass)
{
    host.Server.Design = true;
    TGUIFrame* frame = host.Make(u"Clients"_s);
    frame->Render(&host.Window, TAccessRights());
    auto* leaf = static_cast<TGUIFrame*>(frame->FindComponent(u"Nested"_s)->FindComponent(u"Leaf"_s));

    leaf->Save(); // a base-class frame inside a Card: the Card's class is written
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    EXPECT_EQ(host.Provider.Writes[0].Key, u"FRAMECLASS");
    EXPECT_EQ(host.Provider.Writes[0].ID, 22);
    // The whole row of Card is written, not just Leaf's element. Lines end in CR LF and each level
    // is indented by one space.
    EXPECT_EQ(host.Provider.Writes[0].Data,
              u"<R ID=\"22\" NAME=\"Card\" CAPTION=\"Card\" BASECLASS=\"TTestGUIFrame\">\r\n <Button>\r\n  <FRAME "
              u"CLASS=\"TTestGUIFrame\" NAME=\"Leaf\"/>\r\n </Button>\r\n</R>\r\n"_s);
    EXPECT_TRUE(host.Server.Settings.Values.empty());

    // This frame has a base class too but no frame above it to turn to, so Save raises. The write
    // count checked afterwards stays at 1.
    TGUIFrame* orphan = host.Make(FullClass, u"<F NAME=\"Orphan\"/>"_s);
    EXPECT_EQ(ErrorText([&] { orphan->Save(); }),
              u"Невозможно сохранить фрейм. Не найден родитель с реальным FrameClass");
    EXPECT_EQ(host.Provider.Writes.size(), 1u);
}

// Neither object has fields to write, so AsXML gives an empty element under whatever name is
// passed, even for a loader that was never given a component.
TEST_F(GUIFrame, ServerAndLoadersWriteThemselvesAsEmptyElements)
{
    TGUIFrame* frame = host.Make(FullClass, u"<F NAME=\"X\"/>"_s);
    EXPECT_EQ(frame->Server->AsXML(u"SERVER"_s)->Code(), u"<SERVER/>");
    TPanelLoader loader(host.View.get());
    EXPECT_EQ(loader.AsXML(u"LOADER"_s)->Code(), u"<LOADER/>");
}

} // namespace
