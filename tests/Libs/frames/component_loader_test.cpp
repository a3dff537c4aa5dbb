// The component loader's base: the designer, copying and pasting a component's
// description through the clipboard, the design commands and the base-frames menu.
#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/panel_loaders.h"
#include "html/controls/notification/notify_window.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"
#include "support/gui_frame_host.h"
#include "support/notify_windows.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Renders the Clients frame in a test host and drives the component loader it made for Side, or
// separate loaders prepared on a component or loaded from a description. The constructor puts
// scripted dialogs in force before the frame is built, so each question a command asks is logged
// and answered from Results instead of opening a window. Tests then compare the outside effects:
// the description node, the clipboard, the notification windows, the provider's writes and the
// server's edits. Notification windows outlive the call that shows them, so they are deleted by
// the test or by the destructor.
class ComponentLoader : public ::testing::Test
{
protected:
    ComponentLoader()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The raw pointer is taken before the move below empties the unique_ptr. It is how tests
        // set answers and read the log while the service owns the object.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        Frame = host.Make(u"Clients"_s);
        Frame->Render(&host.Window, TAccessRights());
        // Side stays null when the frame has no such loader, which is why the first test asserts
        // it before use.
        for (const auto& loader : Frame->Loaders)
            if (loader->Component->Name() == u"Side")
                Side = loader.get();
    }
    ~ComponentLoader() override
    {
        // Picks up windows left when a test stops at a failed ASSERT before its own delete, so
        // they are not counted in the next test.
        for (THtNotifyWindow* window : ShownNotifyWindows())
            delete window;
        SetDialogService(nullptr);
    }

    // The menu's items as "caption" with "#" appended when tagged.
    static QStringList ItemList(const TMenuItem* Menu)
    {
        // A separator's caption is "-", so a tagged separator is listed as "-#".
        QStringList list;
        for (int32_t i = 0; i < Menu->Count(); ++i)
            list << Menu->Items(i)->Caption() + (Menu->Items(i)->Tag() != 0 ? u"#"_s : QString());
        return list;
    }

    TGUIFrameHost host;
    TScriptedDialogs* Dialogs = nullptr;
    TGUIFrame* Frame = nullptr;
    TComponentLoader* Side = nullptr;
};

TEST_F(ComponentLoader, PasteRefusesClipboardsWithoutTheComponentAndChangesNothing)
{
    ASSERT_NE(Side, nullptr);
    host.Server.Design = true;
    // The whole description as text, so a change to any attribute or child shows in the comparison
    // after each paste.
    const QString before = Side->Data->Code();
    const struct
    {
        // Text that does not parse gives the first message, even when it begins with the right
        // name, as the unclosed Side element does. A well-formed element with another name gives
        // the second.
        QString Clipboard, Message;
    } cases[] = {
        {u"just words"_s, u"В буфере не содержится данных компонента"_s},
        {u"<Side WIDTH=\"1\""_s, u"В буфере не содержится данных компонента"_s},
        {u""_s, u"В буфере не содержится данных компонента"_s},
        {u"<Other WIDTH=\"1\"/>"_s, u"Данные буфера не соответствуют формату компонента"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Clipboard.toStdString());
        SetClipboardText(c.Clipboard);
        Side->PasteComponent(nullptr);
        const std::vector<THtNotifyWindow*> shown = ShownNotifyWindows();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->HTML, c.Message);
        EXPECT_EQ(shown.front()->ShowTime, 2000);
        EXPECT_EQ(shown.front()->size(), QSize(600, 150));
        // Removes this case's window so that the next pass again finds exactly one.
        delete shown.front();
        EXPECT_EQ(Side->Data->Code(), before);
    }
    // An empty log shows that the refusal comes before the confirmation question, in all four
    // cases.
    EXPECT_TRUE(Dialogs->Log.isEmpty());
    EXPECT_TRUE(host.Provider.Writes.empty());
}

// A panel loader that counts its loads.
class TCountingLoader : public TPanelLoader
{
public:
    using TPanelLoader::TPanelLoader;
    void LoadComponent(TXMLNode* AData) override
    {
        ++Loads;
        TPanelLoader::LoadComponent(AData);
    }
    int32_t Loads = 0;
};

// Uses its own loader on Side's component and description node, because only a loader of the
// counting class can show whether the paste loaded the component again.
TEST_F(ComponentLoader, PasteAsksFirstAndOnYesReplacesReloadsAndSaves)
{
    host.Server.Design = true;
    TCountingLoader loader(host.View.get());
    loader.PrepareComponent(Side->Component, Frame);
    // This first load brings Loads to 1, the base for both counts below.
    loader.LoadComponent(Side->Data);
    SetClipboardText(u"<Side TYPE=\"Panel\" WIDTH=\"50\"/>"_s);

    // With No, the question is logged but the description, the load count and the provider stay as
    // they were.
    Dialogs->Results = {mrNo};
    const QString before = Side->Data->Code();
    loader.PasteComponent(nullptr);
    EXPECT_EQ(Dialogs->Log, QStringList{u"Confirmation: Вставить компонент из буфера?"_s});
    EXPECT_EQ(Side->Data->Code(), before);
    EXPECT_EQ(loader.Loads, 1);
    EXPECT_TRUE(host.Provider.Writes.empty());

    Dialogs->Results = {mrYes};
    // Keeps the node's address, so the check after the paste can tell a changed node from a newly
    // made one.
    TXMLNode* data = Side->Data;
    loader.PasteComponent(nullptr);
    EXPECT_EQ(loader.Data, data); // the element of the description, changed in place
    EXPECT_EQ(loader.Loads, 2);
    EXPECT_EQ(data->GetAttr(u"WIDTH"_s), u"50");
    EXPECT_EQ(data->Nodes().NodebyName(u"FRAME"_s), nullptr); // the old content is replaced
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    EXPECT_EQ(host.Provider.Writes[0].ID, 21);
    // Looks for the pasted element inside the written text, since the write holds more than this
    // one component can be compared with.
    EXPECT_TRUE(host.Provider.Writes[0].Data.contains(u"<Side TYPE=\"Panel\" WIDTH=\"50\"/>"_s));
    EXPECT_TRUE(ShownNotifyWindows().empty());
}

TEST_F(ComponentLoader, CopyPutsTheDescriptionOnTheClipboard)
{
    Side->CopyComponent(nullptr);
    EXPECT_EQ(ClipboardText(), Side->Data->Code());
    // Equality alone would also hold for two empty strings, so the start of the text is checked as
    // well.
    EXPECT_TRUE(ClipboardText().startsWith(u"<Side TYPE=\"Panel\">"_s));
}

TEST_F(ComponentLoader, DesignCommandsAppearOnlyInDesignModeTaggedAndInOrder)
{
    TPopupMenu menu;
    Side->AddStardartCommands(&menu);
    EXPECT_EQ(menu.Items()->Count(), 0);

    host.Server.Design = true;
    Side->AddStardartCommands(&menu);
    // The positions matter below: item 1 opens the editor, item 2 converts to a page and item 3
    // copies.
    EXPECT_EQ(ItemList(menu.Items()),
              (QStringList{u"-#"_s, u"Редактор форм#"_s, u"Преобразовать во вкладку#"_s, u"Копировать компонент Panel#"_s,
                           u"Вставить компонент вместо Panel#"_s, u"-#"_s}));
    EXPECT_TRUE(menu.Items()->Items(0)->isSeparator());
    EXPECT_FALSE(menu.Items()->Items(1)->isSeparator());

    // The commands call their hooks; the conversion asks first and goes to the owner frame.
    std::vector<TXFrame*> edited;
    std::vector<std::pair<TGUIFrame*, TGUIFrame*>> converted;
    // A copy of the installed hooks, needed because FrameDesignHooks() returns the shared object
    // that the next lines overwrite.
    const TFrameDesignHooks installed = FrameDesignHooks();
    FrameDesignHooks().EditFrames = [&](TXFrame* Root) { edited.push_back(Root); };
    FrameDesignHooks().ConvertToPages = [&](TGUIFrame* Owner, TGUIFrame* XF) { converted.emplace_back(Owner, XF); };
    auto* nested = static_cast<TGUIFrame*>(Frame->FindComponent(u"Nested"_s));
    // This loader belongs to the nested frame, which lets the checks tell the outer frame from the
    // nested one.
    TPanelLoader inner(host.View.get());
    inner.PrepareComponent(nested->FrameComponent->FindComponent(u"Side"_s), nested);
    TPopupMenu innerMenu;
    inner.AddStardartCommands(&innerMenu);
    innerMenu.Items()->Items(1)->trigger();
    // The answers are used in order: the first conversion is refused and the second accepted, so
    // two questions are logged but one conversion is recorded.
    Dialogs->Results = {mrNo, mrYes};
    innerMenu.Items()->Items(2)->trigger();
    innerMenu.Items()->Items(2)->trigger();
    // Put back before the first ASSERT, which could leave the test early while the hooks still
    // refer to its local vectors.
    FrameDesignHooks() = installed;
    EXPECT_EQ(edited, std::vector<TXFrame*>{Frame});
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0].first, Frame);
    EXPECT_EQ(converted[0].second, nested);
    EXPECT_EQ(Dialogs->Log, (QStringList{u"Confirmation: Преобразовать форму во вкладку?"_s,
                                         u"Confirmation: Преобразовать форму во вкладку?"_s}));

    // Copy from the menu; a command of a loader that is gone does nothing.
    menu.Items()->Items(3)->trigger();
    EXPECT_EQ(ClipboardText(), Side->Data->Code());
    auto shortLived = std::make_unique<TPanelLoader>(host.View.get());
    shortLived->LoadComponent(host.Row(u"<Side TYPE=\"Gone\"/>"_s));
    TPopupMenu gone;
    shortLived->AddStardartCommands(&gone);
    // The menu outlives its loader here, so the copy command triggered below has no loader to act
    // on.
    shortLived.reset();
    SetClipboardText(u"unchanged"_s);
    gone.Items()->Items(3)->trigger();
    EXPECT_EQ(ClipboardText(), u"unchanged");
}

TEST_F(ComponentLoader, BaseFramesMenuHasOneItemPerRegisteredClass)
{
    TPopupMenu menu;
    std::vector<std::pair<TComponentLoader*, QString>> clicks;
    TComponentLoader::LoadBaseFramesMenu(
        menu.Items(),
        [&](TComponentLoader* Loader, QObject* Sender) {
            // The sender arrives as a plain QObject and is cast without a check, so the handler
            // relies on being called by a menu item. The item's hint carries the class name.
            clicks.emplace_back(Loader, static_cast<TMenuItem*>(static_cast<QAction*>(Sender))->Hint());
        },
        Side);
    ASSERT_EQ(menu.Items()->Count(), 2);
    EXPECT_EQ(menu.Items()->Items(0)->Caption(), u"Plain frame");
    EXPECT_EQ(menu.Items()->Items(0)->Hint(), PlainClass);
    EXPECT_EQ(menu.Items()->Items(1)->Caption(), u"Full frame");
    EXPECT_EQ(menu.Items()->Items(1)->Hint(), FullClass);
    menu.Items()->Items(1)->trigger();
    // The handler gets the loader passed as the last argument, Side, together with the class of
    // the item clicked.
    EXPECT_EQ(clicks, (std::vector<std::pair<TComponentLoader*, QString>>{{Side, FullClass}}));
}

TEST_F(ComponentLoader, DesignerAsksTheServerWithTheComponentFrameAndDescription)
{
    Side->DesignerClick(nullptr);
    EXPECT_EQ(host.Server.Edits, QStringList{u"Side||Clients|Side"_s});
}

} // namespace
