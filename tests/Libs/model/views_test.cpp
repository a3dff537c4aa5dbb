// Views: their frame classes from the registered base classes and the provider's rows,
// saving a frame class's settings, and the frames a view makes and keeps.
#include "Libs/model/frame_classes.h"
#include "Libs/model/views.h"
#include "support/qstring_print.h"
#include "Libs/services/xml/xml_node.h"
#include "support/error_text.h"
#include "support/frame_host.h"

#include <gtest/gtest.h>

using namespace framework;
using frame_host::TFrameHost;

namespace {

// A frame that tells what it saw while it was made, and how many of its kind live.
class TProbeFrame : public TXFrame
{
public:
    TProbeFrame(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData)
        : TXFrame(AOwner, AFrameClass, AData), ViewInConstructor(View)
    {
        ++Alive;
    }
    ~TProbeFrame() override { --Alive; }

    TXView* ViewInConstructor;
    static inline int32_t Alive = 0;
};

QStringList NamesOf(const TXFrameClasses& Classes)
{
    QStringList names;
    for (const auto& [name, frameClass] : Classes)
        names.append(name);
    return names;
}

TEST(Views, HoldTheBaseClassesAndTheGoodRowsOfTheirDomain)
{
    TFrameHost host;
    const TXView& view = *host.View;
    EXPECT_EQ(view.Model, host.Model.get());
    EXPECT_EQ(host.Provider.Requests.last(), u"FRAMECLASSES/main");
    // An unknown base class, an ID that is no number, no ID, a repeated name and the
    // name of a base class are all left out; the first "Clients" row stays.
    EXPECT_EQ(NamesOf(view.FrameClasses), (QStringList{u"Card"_qs, u"Clients"_qs, u"TTestHostFrame"_qs}));

    const TXFrameClass* base = view.FrameClasses.Find(u"TTestHostFrame"_qs);
    EXPECT_EQ(base->View, &view);
    EXPECT_EQ(base->ID, 0);
    EXPECT_EQ(base->Caption, u"TTestHostFrame");
    EXPECT_EQ(base->BaseClass.ClassName, u"TTestHostFrame");
    EXPECT_EQ(base->Data, nullptr);

    const TXFrameClass* clients = view.FrameClasses.Find(u"Clients"_qs);
    EXPECT_EQ(clients->ID, 11);
    EXPECT_EQ(clients->Caption, u"Client list");
    EXPECT_EQ(clients->BaseClassName, u"TTestHostFrame");
    ASSERT_TRUE(bool(clients->BaseClass.Make));
    // The row set went back to the provider; the frame class keeps a copy of its row.
    EXPECT_EQ(host.Provider.Freed, 1);
    EXPECT_TRUE(host.Provider.Handed.empty());
    ASSERT_NE(clients->Data, nullptr);
    EXPECT_EQ(clients->Data->GetAttr(u"DATACLASS"_qs), u"5");
    EXPECT_EQ(clients->Data->Nodes().Count(), 1);
    EXPECT_EQ(view.FrameClasses.Find(u"clients"_qs), nullptr); // names are exact
}

TEST(Views, HandBackTheRowSetAlsoWhenThereIsNone)
{
    frame_host::TRegisteredBaseClass baseClass;
    TFixtureProvider provider;
    TXModel model(&provider);
    TXView view(&model, CXFrame::Of<TXFrame>(), u"other"_qs);
    EXPECT_EQ(provider.Freed, 1);
    EXPECT_EQ(view.FrameClasses.Count(), 1);
    EXPECT_EQ(view.Frames.Count(), 0);
}

TEST(FrameClasses, SaveTheirRowAndRefuseWithoutOneOrWithoutABaseClass)
{
    TFrameHost host;
    TXFrameClass* clients = host.View->FrameClasses.Find(u"Clients"_qs);
    clients->Data->SetAttr(u"CAPTION"_qs, u"Renamed"_qs);
    clients->Save();
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    EXPECT_EQ(host.Provider.Writes[0].Key, u"FRAMECLASS");
    EXPECT_EQ(host.Provider.Writes[0].ID, 11);
    EXPECT_EQ(TXMLNode::CreateDoc(host.Provider.Writes[0].Data)->GetAttr(u"CAPTION"_qs), u"Renamed");

    EXPECT_EQ(ErrorText([&] { host.View->FrameClasses.Find(u"TTestHostFrame"_qs)->Save(); }),
              u"Невозможно сохранить настройки для базового класса TTestHostFrame ");
    EXPECT_EQ(host.Provider.Writes.size(), 1u);

    TXFrameClass remote(host.View.get());
    remote.Data = TXMLNode::CreateDoc(u"<R ID=\"13\" NAME=\"Remote\" BASECLASS=\"TNoSuchFrame\"/>"_qs);
    EXPECT_EQ(ErrorText([&] { remote.Load(); }), u"Базовый класс формы TNoSuchFrame не зарегистрирован");
}

TEST(Views, MakeFramesOfTheirFrameClassAndSetTheViewAfterwards)
{
    TFrameHost host;
    host.View->FrameClassFactory = CXFrame::Of<TProbeFrame>();
    EXPECT_EQ(ErrorText([&] { host.View->CreateXFrame(u"Nope"_qs, &host.App, nullptr); }),
              u"Класс формы Nope не зарегистрирован");

    TXFrame* main = host.View->CreateXFrame(u"Clients"_qs, &host.App, host.Row(u"<R NAME=\"MAIN\"/>"_qs));
    auto* probe = dynamic_cast<TProbeFrame*>(main);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->ViewInConstructor, nullptr);
    EXPECT_EQ(main->View, host.View.get());
    EXPECT_EQ(main->FrameClass, host.View->FrameClasses.Find(u"Clients"_qs));
    EXPECT_EQ(main->Owner(), &host.App);
    // Its owner is the host's component, no frame: the frame is top-level.
    EXPECT_EQ(host.View->Frames.Find(u"MAIN"_qs), main);
    // A frame made inside a frame is not.
    TXFrame* inner = host.View->CreateXFrame(u"Card"_qs, main, nullptr);
    EXPECT_EQ(inner->Owner(), main);
    EXPECT_EQ(host.View->Frames.Count(), 1);
    EXPECT_EQ(TProbeFrame::Alive, 2);
}

TEST(Views, FreeAFrameTheyCannotRegisterOrName)
{
    TFrameHost host;
    host.View->FrameClassFactory = CXFrame::Of<TProbeFrame>();
    TXFrame* main = host.View->CreateXFrame(u"Clients"_qs, &host.App, host.Row(u"<R NAME=\"MAIN\"/>"_qs));
    ASSERT_EQ(TProbeFrame::Alive, 1);

    // A second top-level frame of the name: the map refuses it.
    EXPECT_EQ(ErrorText([&] { host.View->CreateXFrame(u"Card"_qs, nullptr, host.Row(u"<R NAME=\"MAIN\"/>"_qs)); }),
              u"SDuplicateString");
    // A sibling's name (case ignored), and names that are no identifiers, are refused by
    // the components; a MASTER given too links nothing.
    for (const QString& name : {u"main"_qs, u"1st"_qs, u"two words"_qs}) {
        const QString row = u"<R NAME=\"%1\" MASTER=\"MAIN\"/>"_qs.arg(name);
        EXPECT_THROW(host.View->CreateXFrame(u"Card"_qs, &host.App, host.Row(row)), EComponentError) << name.toStdString();
    }
    EXPECT_EQ(TProbeFrame::Alive, 1);
    EXPECT_EQ(host.App.ComponentCount(), 1);
    EXPECT_EQ(host.View->Frames.Count(), 1);
    EXPECT_EQ(host.View->Frames.Find(u"MAIN"_qs), main);
    EXPECT_TRUE(main->DetailFrames.empty());
}

TEST(Views, ForgetTopLevelFramesThatAreFreed)
{
    TFrameHost host;
    TXFrame* main = host.View->CreateXFrame(u"Clients"_qs, &host.App, host.Row(u"<R NAME=\"MAIN\"/>"_qs));
    std::unique_ptr<TXFrame> loose(host.View->CreateXFrame(u"Card"_qs, nullptr, nullptr));
    EXPECT_EQ(host.View->Frames.Count(), 2);
    loose.reset();
    delete main;
    EXPECT_EQ(host.View->Frames.Count(), 0);
    // And a frame that outlives its view leaves nothing behind.
    TXFrame* survivor = host.View->CreateXFrame(u"Card"_qs, &host.App, nullptr);
    host.View.reset();
    delete survivor;
}

TEST(FrameLists, FindFramesByNameThenByFrameClassAndFreeWhatTheyDelete)
{
    TFrameHost host;
    TFrameList list(host.View.get());
    TXFrame* main = list.AddFrame(u"Clients"_qs, &host.App, host.Row(u"<R NAME=\"MAIN\"/>"_qs));
    TXFrame* card = list.AddFrame(u"Card"_qs, main, nullptr);
    TXFrame* other = list.AddFrame(u"Card"_qs, main, host.Row(u"<R NAME=\"Other\"/>"_qs));
    EXPECT_EQ(list.List, (std::vector<TXFrame*>{main, card, other}));

    TXFrame* found = nullptr;
    EXPECT_TRUE(list.FindFrame(u"MAIN"_qs, found));
    EXPECT_EQ(found, main);
    EXPECT_TRUE(list.FindFrame(u"Clients"_qs, found)); // no frame has the name: its class has
    EXPECT_EQ(found, main);
    EXPECT_TRUE(list.FindFrame(u"Other"_qs, found));
    EXPECT_EQ(found, other);
    EXPECT_FALSE(list.FindFrame(u"main"_qs, found)); // exact
    EXPECT_EQ(found, nullptr);

    list.DeleteFrame(card);
    EXPECT_EQ(list.List, (std::vector<TXFrame*>{main, other}));
    EXPECT_EQ(main->ComponentCount(), 1);
    // Frames freed by their owner leave the list too.
    delete main;
    EXPECT_TRUE(list.List.empty());
}

TEST(FrameLists, EndWithoutFreeingTheirFrames)
{
    TFrameHost host;
    TXFrame* frame = nullptr;
    {
        TFrameList list(host.View.get());
        frame = list.AddFrame(u"Card"_qs, &host.App, nullptr);
    }
    EXPECT_EQ(host.App.FindComponent(u"Card"_qs), frame);
}

TEST(Views, WriteTheirDeclaredFieldsAsXML)
{
    TFrameHost host;
    const TXFrameClass* clients = host.View->FrameClasses.Find(u"Clients"_qs);
    EXPECT_EQ(clients->AsXML(u"FC"_qs)->Code(),
              u"<FC ID=\"11\" NAME=\"Clients\" CAPTION=\"Client list\" BASECLASSNAME=\"TTestHostFrame\"/>");
    EXPECT_EQ(BaseFrameClasses().Find(u"TTestHostFrame"_qs)->AsXML(u"B"_qs)->Code(),
              u"<B CAPTION=\"Test frame\" IMAGEINDEX=\"3\"/>");
    EXPECT_EQ(host.View->AsXML(u"V"_qs)->Code(), u"<V/>");
    EXPECT_EQ(TFrameList(host.View.get()).AsXML(u"L"_qs)->Code(), u"<L/>");
}

} // namespace
