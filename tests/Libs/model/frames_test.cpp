// Frames: their names, captions and data class, their masters and details, and where
// they sit in the host's component tree.
#include "Libs/model/frames.h"
#include "Libs/model/model_classes.h"
#include "support/qstring_print.h"
#include "Libs/services/xml/xml_node.h"
#include "support/error_text.h"
#include "support/frame_host.h"

#include <gtest/gtest.h>

using namespace framework;
using frame_host::TFrameHost;

namespace {

class FramesTest : public ::testing::Test
{
protected:
    // A frame of the frame class made by the view for Owner, from the row's XML text.
    TXFrame* Make(const QString& FrameClass, TComponent* Owner, const QString& Row = QString())
    {
        return host.View->CreateXFrame(FrameClass, Owner, Row.isEmpty() ? nullptr : host.Row(Row));
    }
    // A plain component (no frame), as a host's window is.
    TComponent* Plain(TComponent* Owner, const QString& Name)
    {
        auto* component = new TComponent(Owner);
        component->SetName(Name);
        return component;
    }

    TFrameHost host;
};

TEST_F(FramesTest, TakeNameCaptionAndDataClassFromTheirRowOrTheirFrameClass)
{
    // A frame class with settings (ID not 0) gives the class data; its DATACLASS wins.
    TXFrame* clients = Make(u"Clients"_qs, &host.App, u"<R NAME=\"List\" CAPTION=\"Mine\" DATACLASS=\"7\"/>"_qs);
    EXPECT_EQ(clients->Name(), u"List");
    EXPECT_EQ(clients->Caption, u"Mine");
    EXPECT_EQ(clients->ClassData, clients->FrameClass->Data.get());
    EXPECT_EQ(clients->DataClass, 5);
    // A base class's frame class (ID 0): the frame's own row is its class data.
    TXFrame* plain = Make(u"TTestHostFrame"_qs, &host.App, u"<R NAME=\"Plain\" DATACLASS=\"7\"/>"_qs);
    EXPECT_EQ(plain->ClassData, plain->Data);
    EXPECT_EQ(plain->DataClass, 7);
    // No name, no caption, no DATACLASS: the frame class's name and caption, class 0.
    TXFrame* card = Make(u"Card"_qs, &host.App, u"<R/>"_qs);
    EXPECT_EQ(card->Name(), u"Card");
    EXPECT_EQ(card->Caption, u"Client card");
    EXPECT_EQ(card->DataClass, 0);
    TXFrame* bare = Make(u"TTestHostFrame"_qs, &host.App);
    EXPECT_EQ(bare->Name(), u"TTestHostFrame");
    EXPECT_EQ(bare->ClassData, nullptr);
    EXPECT_EQ(bare->DataClass, 0);
    // Class data that is no number.
    EXPECT_THROW(Make(u"TTestHostFrame"_qs, &host.App, u"<R NAME=\"Odd\" DATACLASS=\"x\"/>"_qs), EConvertError);
    EXPECT_EQ(host.App.ComponentCount(), 4);
}

TEST_F(FramesTest, KnowTheirPathAndRootInTheHostTree)
{
    TXFrame* main = Make(u"Clients"_qs, &host.App, u"<R NAME=\"MAIN\"/>"_qs);
    TXFrame* list = Make(u"Card"_qs, main, u"<R NAME=\"LIST\"/>"_qs);
    EXPECT_EQ(list->Path(), u"APP/MAIN/LIST");
    EXPECT_EQ(list->UniqueName(), u"APP_MAIN_LIST");
    // APP is the host's, no frame: the climb ends at MAIN.
    EXPECT_EQ(list->Root(), main);
    EXPECT_EQ(main->Root(), main);
    std::unique_ptr<TXFrame> loose(Make(u"Card"_qs, nullptr, u"<R NAME=\"Loose\"/>"_qs));
    EXPECT_EQ(loose->Path(), u"Loose");
    EXPECT_EQ(loose->Root(), loose.get());
}

TEST_F(FramesTest, FindAnyComponentByNameDepthFirst)
{
    TXFrame* main = Make(u"Clients"_qs, &host.App, u"<R NAME=\"MAIN\"/>"_qs);
    TComponent* panel = Plain(main, u"Panel"_qs);
    TComponent* grid = Plain(panel, u"Grid"_qs);
    TXFrame* list = Make(u"Card"_qs, main, u"<R NAME=\"Grid\"/>"_qs); // later than the panel's grid
    EXPECT_EQ(main->FindFrame(u"main"_qs), main);
    EXPECT_EQ(main->FindFrame(u"GRID"_qs), grid);
    EXPECT_EQ(list->FindFrame(u"grid"_qs), list);
    EXPECT_EQ(main->FindFrame(u"None"_qs), nullptr);
}

TEST_F(FramesTest, FindTheirMasterUpTheOwnerChainAmongFramesOnly)
{
    TXFrame* main = Make(u"Clients"_qs, &host.App, u"<R NAME=\"MAIN\"/>"_qs);
    // An owner named LIST + "_TEST", in another case.
    TXFrame* listTest = Make(u"Card"_qs, main, u"<R NAME=\"list_test\"/>"_qs);
    TXFrame* detail = Make(u"Card"_qs, listTest, u"<R NAME=\"Detail\" MASTER=\"LIST\"/>"_qs);
    EXPECT_EQ(detail->Master(), listTest);
    EXPECT_EQ(listTest->DetailFrames, std::vector<TXFrame*>{detail});

    // Below an owner: a component of the name that is no frame is passed over, and so is
    // an owner of the name that is no frame; the frame further on is the master.
    TComponent* window = Plain(main, u"Orders"_qs);
    Plain(window, u"Items"_qs);
    TComponent* box = Plain(main, u"Box"_qs);
    TXFrame* items = Make(u"Card"_qs, box, u"<R NAME=\"ITEMS\"/>"_qs);
    TComponent* host2 = Plain(items, u"Items"_qs);
    TXFrame* lines = Make(u"Card"_qs, host2, u"<R NAME=\"Lines\" MASTER=\"items\"/>"_qs);
    EXPECT_EQ(lines->Master(), items);
    TXFrame* sibling = Make(u"Card"_qs, window, u"<R NAME=\"Sibling\" MASTER=\"Items\"/>"_qs);
    EXPECT_EQ(sibling->Master(), items);
    EXPECT_EQ(items->DetailFrames, (std::vector<TXFrame*>{lines, sibling}));

    // No frame of the name: no master and no error; a frame is never its own master.
    EXPECT_EQ(Make(u"Card"_qs, main, u"<R NAME=\"Lonely\" MASTER=\"Nobody\"/>"_qs)->Master(), nullptr);
    TXFrame* self = Make(u"Card"_qs, main, u"<R NAME=\"Self\" MASTER=\"Self\"/>"_qs);
    EXPECT_EQ(self->Master(), nullptr);
    EXPECT_TRUE(self->DetailFrames.empty());

    // Without an owner there is nowhere to look.
    EXPECT_EQ(ErrorText([&] { Make(u"Card"_qs, nullptr, u"<R NAME=\"Orphan\" MASTER=\"MAIN\"/>"_qs); }),
              u"Невозможно найти мастер-фрейм: не указан родитель");
    EXPECT_EQ(host.View->Frames.Find(u"Orphan"_qs), nullptr);
}

TEST_F(FramesTest, UnlinkMasterAndDetailFromBothSidesWhenEitherEnds)
{
    TXFrame* main = Make(u"Clients"_qs, &host.App, u"<R NAME=\"MAIN\"/>"_qs);
    TXFrame* master = Make(u"Card"_qs, main, u"<R NAME=\"Master\"/>"_qs);
    TXFrame* first = Make(u"Card"_qs, main, u"<R NAME=\"First\" MASTER=\"Master\"/>"_qs);
    TXFrame* second = Make(u"Card"_qs, main, u"<R NAME=\"Second\" MASTER=\"Master\"/>"_qs);
    ASSERT_EQ(master->DetailFrames, (std::vector<TXFrame*>{first, second}));

    delete first;
    EXPECT_EQ(master->DetailFrames, std::vector<TXFrame*>{second});
    delete master;
    EXPECT_EQ(second->Master(), nullptr);

    // A master that owns its detail ends with it; links made by hand unlink too.
    TXFrame* owner = Make(u"Card"_qs, main, u"<R NAME=\"Owner\"/>"_qs);
    TXFrame* owned = Make(u"Card"_qs, owner, u"<R NAME=\"Owned\" MASTER=\"Owner\"/>"_qs);
    EXPECT_EQ(owned->Master(), owner);
    second->SetMaster(owner);
    owner->RegisterDetail(second);
    delete owner;
    EXPECT_EQ(second->Master(), nullptr);
    TXFrame* other = Make(u"Card"_qs, main, u"<R NAME=\"Other\"/>"_qs);
    other->RegisterDetail(second); // one way only
    delete second;
    EXPECT_TRUE(other->DetailFrames.empty());
}

TEST_F(FramesTest, AnswerTheirDataClassFromTheModel)
{
    host.Model->Classes.Add(std::make_unique<TXClass>(5, host.Model.get()));
    TXFrame* clients = Make(u"Clients"_qs, &host.App);
    EXPECT_EQ(clients->GetDataClass(), host.Model->Classes.Find(5));
    TXFrame* other = Make(u"TTestHostFrame"_qs, &host.App, u"<R NAME=\"Other\" DATACLASS=\"9\"/>"_qs);
    EXPECT_EQ(ErrorText([&] { other->GetDataClass(); }), u"Класс данных 9 не найден");
    // A frame no view holds has no model to ask.
    TXFrame loose(nullptr, nullptr, nullptr);
    EXPECT_EQ(ErrorText([&] { loose.GetDataClass(); }), u"Класс данных 0 не найден");
}

} // namespace
