// The loaders of page controls, tab strips, the inspector, panels, HTML panels and logs:
// what they read from a frame's description, their events, popups and designers.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/log_loader.h"
#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/frames/loaders/pages_loader.h"
#include "Libs/frames/loaders/panel_loaders.h"
#include "Libs/frames/loaders/tabs_loader.h"
#include "Libs/inspector/prop_editor.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/server/settings_holder.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Book describes a component of each kind; its pages show frames of class Card.
const QString BookRows = uR"(<ROWDATA>
  <R ID="31" NAME="Book" CAPTION="Book" BASECLASS="TTestGUIFrame">
    <Pages TYPE="Pages">
      <PAGE CLASS="Card" NAME="P1" CAPTION="First"/>
      <PAGE CLASS="Card" NAME="P2"/>
      <PAGE CLASS="Card" NAME="P3" CAPTION="Third"/>
    </Pages>
    <Tabs ALIGN="Top"><SCRIPT>procedure tabschanged(frame, rec); begin calls := calls + 1; last := rec; end;</SCRIPT></Tabs>
    <Props><SCHEMA><xsd:element name="client"><xsd:complexType><xsd:attribute name="first" type="xsd:string"/><xsd:attribute name="age" type="xsd:integer"/></xsd:complexType></xsd:element></SCHEMA></Props>
    <Html><HTML>Hello</HTML><SQL>select 1</SQL></Html>
    <Side WIDTH="120" HEIGHT="80" ALIGN="alLeft"/>
    <Log TYPE="Log"/>
  </R>
  <R ID="22" NAME="Card" CAPTION="Card" BASECLASS="TTestGUIFrame"><Side WIDTH="10"/></R>
</ROWDATA>)"_s;

// The design commands' captions as ItemList shows them, for a component of TYPE Type.
QStringList DesignCommands(const QString& Type)
{
    // Type is added to the end of two captions, so for a component without a TYPE attribute an
    // empty string leaves them ending in a space. With both separators the block has six items,
    // which is why the commands after it start at index 6.
    return {u"-"_s, u"Редактор форм"_s, u"Преобразовать во вкладку"_s, u"Копировать компонент "_s + Type,
            u"Вставить компонент вместо "_s + Type, u"-"_s};
}

// Renders the frame Book before each test, so the tests begin with all its loaders in place and
// the first page shown. Dialogs are answered from a script, and no test waits for a user.
class Loaders : public ::testing::Test
{
protected:
    Loaders()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The service takes ownership in the next statement, so the raw pointer has to be taken
        // first. It stays valid until the destructor replaces the service.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        // Book is described only by these rows, so they must be set, and the view made over them,
        // before the frame is created and rendered.
        host.Provider.SetRows(u"FRAMECLASSES"_s, BookRows, {Domain});
        host.View = std::make_unique<TXView>(host.Model.get(), CXFrame::Of<TGUIFrame>(), Domain);
        Frame = host.Make(u"Book"_s);
        Frame->Render(&host.Window, TAccessRights());
    }
    // This runs before the members are destroyed, so the scripted service is gone by the time the
    // host is taken down. Dialogs must not be used after it.
    ~Loaders() override { SetDialogService(nullptr); }

    // The frame's loader of class L for the component named Name.
    template <class L>
    L* LoaderOf(const QString& Name) const
    {
        // Both the class and the component's name must match, as a frame can have several loaders
        // of one class. The result is null if there is none, and the frame keeps ownership.
        for (const auto& loader : Frame->Loaders)
            if (auto* found = dynamic_cast<L*>(loader.get()); found && found->Component && found->Component->Name() == Name)
                return found;
        return nullptr;
    }
    // The controls are found on the host frame, while the GUI frames are found on Frame itself,
    // which is where Page looks. Asking the wrong one of the two gives null.
    TComponent* HostComponent(const QString& Name) const { return Frame->FrameComponent->FindComponent(Name); }
    TGUIFrame* Page(const QString& Name) const { return dynamic_cast<TGUIFrame*>(Frame->FindComponent(Name)); }

    // The captions of Menu's items.
    static QStringList ItemList(const TMenuItem* Menu)
    {
        // Only the top level is listed; a submenu needs a call of its own. A separator appears as
        // "-".
        QStringList list;
        for (int32_t i = 0; i < Menu->Count(); ++i)
            list << Menu->Items(i)->Caption();
        return list;
    }
    // The names of the elements under Parent.
    static QStringList ElementNames(const TXMLNode* Parent)
    {
        // Reads only the direct children, in document order, so a moved or deleted page shows as a
        // changed list.
        QStringList names;
        for (int32_t i = 0; i < Parent->Count(); ++i)
            names << Parent->GetNodebyIndex(i)->GetAttr(u"NAME"_s);
        return names;
    }

    TGUIFrameHost host;
    // Neither pointer owns its object: the dialog service holds the first. The second must be set
    // to null by a test that deletes the frame.
    TScriptedDialogs* Dialogs = nullptr;
    TGUIFrame* Frame = nullptr;
};

// All the page frames exist from the start, but a host frame is made only when its page is first
// shown.
TEST_F(Loaders, PagesGiveATabPerElementAndRenderEachFrameWhenItsPageIsShown)
{
    auto* loader = LoaderOf<TPagesLoader>(u"Pages"_s);
    ASSERT_NE(loader, nullptr);
    TPageControl* pages = loader->PageControl;
    ASSERT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->Pages(0)->Caption(), u"First");
    EXPECT_EQ(pages->Pages(1)->Caption(), u"Card"); // no CAPTION: the frame class's
    EXPECT_EQ(pages->Pages(2)->Caption(), u"Third");
    EXPECT_EQ(loader->List->List.size(), 3u);
    // Loading shows the first page, so P1 alone has been rendered and is kept as LastFrame.
    EXPECT_NE(Page(u"P1"_s)->FrameComponent.get(), nullptr);
    EXPECT_EQ(Page(u"P2"_s)->FrameComponent.get(), nullptr);
    EXPECT_EQ(Page(u"P3"_s)->FrameComponent.get(), nullptr);
    EXPECT_EQ(loader->LastFrame.get(), Page(u"P1"_s));

    // Showing another page deactivates the frame left behind and renders the new one into its tab
    // sheet, which becomes the owner. P3 has not been shown yet and is still without a host frame.
    pages->SetActivePageIndex(1);
    EXPECT_FALSE(Page(u"P1"_s)->Active());
    ASSERT_NE(Page(u"P2"_s)->FrameComponent.get(), nullptr);
    EXPECT_EQ(Page(u"P2"_s)->FrameComponent->Owner(), pages->Pages(1));
    EXPECT_TRUE(Page(u"P2"_s)->Active());
    EXPECT_EQ(Page(u"P3"_s)->FrameComponent.get(), nullptr);
    pages->SetActivePageIndex(0);
    EXPECT_TRUE(Page(u"P1"_s)->Active());
    EXPECT_FALSE(Page(u"P2"_s)->Active());

    // Loading again makes the pages and their frames anew.
    loader->LoadComponent(loader->Data);
    // The old pages are removed before the new ones are made; otherwise there would be six here.
    // The first page is active again, although the loader was used for others in between.
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(loader->List->List.size(), 3u);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
}

TEST_F(Loaders, ATabDroppedOnAnotherMovesItsPageAndElementAndSaves)
{
    host.Server.Design = true;
    // The drop points are taken from the tab rectangles, which need a tab bar that has been laid
    // out, so the window is shown first.
    host.Window.show();
    auto* loader = LoaderOf<TPagesLoader>(u"Pages"_s);
    TPageControl* pages = loader->PageControl;
    pages->SetActivePageIndex(1);
    // PageDrop takes a point in the page control's coordinates, while tabRect answers in those of
    // the tab bar, hence the mapping.
    const auto tabPoint = [&](int Index) {
        const QPoint p = pages->tabBar()->mapTo(pages, pages->tabBar()->tabRect(Index).center());
        return TPoint{p.x(), p.y()};
    };
    // Kept to show that a move places the same tab sheet elsewhere and does not make a new one.
    TTabSheet* moved = pages->ActivePage();

    // The page at index 1 is active and is dropped on its own tab, then in the far corner away
    // from the tabs. Neither changes the order, and neither writes the row.
    loader->PageDrop(tabPoint(1));
    loader->PageDrop(TPoint{pages->width() - 2, pages->height() - 2});
    EXPECT_EQ(ElementNames(loader->Data), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    EXPECT_TRUE(host.Provider.Writes.empty());

    // The active page P2 goes from index 1 to index 2, so P1, P2, P3 becomes P1, P3, P2. The sheet
    // and the element move together, and PageFrame still finds the frame of the moved sheet.
    loader->PageDrop(tabPoint(2));
    EXPECT_EQ(ElementNames(loader->Data), (QStringList{u"P1"_s, u"P3"_s, u"P2"_s}));
    EXPECT_EQ(pages->Pages(2), moved);
    EXPECT_EQ(loader->PageFrame(pages->Pages(2)), Page(u"P2"_s));
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    // 31 is Book's row: the order of the pages is part of the class that holds the page control,
    // not of Card.
    EXPECT_EQ(host.Provider.Writes[0].ID, 31);

    // Back to the front: the element goes before the first.
    pages->SetActivePageIndex(2);
    // P1, P3, P2 becomes P2, P1, P3: the dragged page takes the place of the tab it is dropped on
    // and the others move along.
    loader->PageDrop(tabPoint(0));
    EXPECT_EQ(ElementNames(loader->Data), (QStringList{u"P2"_s, u"P1"_s, u"P3"_s}));
    EXPECT_EQ(pages->Pages(0), moved);
}

TEST_F(Loaders, DeletingThePageAsksFirstThenRemovesPageElementAndFrame)
{
    host.Server.Design = true;
    auto* loader = LoaderOf<TPagesLoader>(u"Pages"_s);
    TPageControl* pages = loader->PageControl;
    pages->SetActivePageIndex(1);

    // The results are set before each question, since the scripted service answers from them
    // without waiting. With mrNo nothing may change, neither the pages nor the stored row.
    Dialogs->Results = {mrNo};
    loader->DeleteCurrentPage();
    // The question names the tab's caption. P2 has no CAPTION, so it is called by the caption of
    // its class, Card.
    EXPECT_EQ(Dialogs->Log, QStringList{u"Confirmation: Удалить страницу Card?"_s});
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_TRUE(host.Provider.Writes.empty());

    Dialogs->Results = {mrYes};
    loader->DeleteCurrentPage();
    EXPECT_EQ(pages->PageCount(), 2);
    // Deleting goes through every place that knows the page: the tab sheet, the frame, the
    // loader's list and the element in the description.
    EXPECT_EQ(Page(u"P2"_s), nullptr);
    EXPECT_EQ(loader->List->List.size(), 2u);
    EXPECT_EQ(ElementNames(loader->Data), (QStringList{u"P1"_s, u"P3"_s}));
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    EXPECT_FALSE(host.Provider.Writes[0].Data.contains(u"P2"_s));
    // The page shown now has its frame.
    TGUIFrame* shown = loader->PageFrame(pages->ActivePage());
    // Another page takes over after the deletion and may never have been shown before. It must be
    // rendered then, and LastFrame must point to it and not to the deleted frame.
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->FrameComponent.get(), nullptr);
    EXPECT_EQ(loader->LastFrame.get(), shown);
}

TEST_F(Loaders, PagesPopupIsBuiltOnceListsFrameClassesAndCopiesTheCurrentPage)
{
    auto* loader = LoaderOf<TPagesLoader>(u"Pages"_s);
    TPageControl* pages = loader->PageControl;
    TPopupMenu* menu = pages->PopupMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is filled when it opens, and opening it twice must not double the items.
    menu->OnPopup(menu);
    menu->OnPopup(menu);
    EXPECT_EQ(ItemList(menu->Items()),
              (QStringList{u"Добавить страницу c формой"_s, u"Добавить страницу с базовой формой"_s, u"-"_s,
                           u"Копировать текущую страницу"_s, u"Удалить текущую страницу"_s}));
    TMenuItem* classes = menu->Items()->Items(0);
    // The first submenu lists the frame classes that have a row, the second the registered base
    // classes.
    EXPECT_EQ(ItemList(classes), (QStringList{u"Book"_s, u"Card"_s}));
    EXPECT_EQ(classes->Items(1)->Hint(), u"Card");
    EXPECT_EQ(ItemList(menu->Items()->Items(1)), (QStringList{u"Plain frame"_s, u"Full frame"_s}));

    menu->Items()->Items(3)->trigger();
    // The copy is the description of the page's frame class with an indent of one space, not the
    // PAGE element. P1 shows Card, whose row in BookRows holds the Side element checked next.
    EXPECT_EQ(ClipboardText(), Page(u"P1"_s)->FrameClass->Data->FormattedCode(u" "_s));
    EXPECT_TRUE(ClipboardText().contains(u"<Side WIDTH=\"10\"/>"_s));

    // Adding a page the user does not describe changes nothing.
    classes->Items(1)->trigger();
    // Index 1 at the top is the submenu of base classes, and index 1 within it is "Full frame", so
    // both ways of adding a page are tried.
    menu->Items()->Items(1)->Items(1)->trigger();
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(loader->Data->Count(), 3);
    EXPECT_TRUE(host.Provider.Writes.empty());
}

// Follows a tab change from the strip through the script's tabschanged to the frame's detail data,
// then the case without tabs and the reuse of the compiled script.
TEST_F(Loaders, TabsAlignAndHandTheActiveTabsRecordToTheScriptAndTheDetails)
{
    auto* loader = LoaderOf<TTabsLoader>(u"Tabs"_s);
    ASSERT_NE(loader, nullptr);
    TrkSmartTabs* tabs = loader->Tabs;
    // The strip's ALIGN is written without the "al" prefix, so "Top" becomes alTop, while a
    // panel's ALIGN carries it, as in "alLeft".
    EXPECT_EQ(tabs->Align(), alTop);
    ASSERT_NE(loader->Parser, nullptr);
    TParser* parser = loader->Parser.get();
    // The script adds 1 to calls, so the variable needs a starting value before the first tab
    // change.
    parser->SetVariable(u"calls"_s, TScriptValue(0));
    const std::unique_ptr<TXMLNode> records = TXMLNode::CreateDoc(u"<D><T ID=\"1\"/><T ID=\"2\"/></D>"_s);
    // The frame only refers to the document, which belongs to this test, so the pointer is set
    // back to null before the test ends. A tab's index picks the child of the same index.
    Frame->ComponentData = records.get();
    Frame->MasterStartDate = 10;
    Frame->MasterEndDate = 20;

    tabs->Tabs().SetText(u"a\nb"_s);
    tabs->SetActiveTab(1);
    // Filling the strip and activating the second tab run the script once in all.
    EXPECT_EQ(parser->CalcExpression(u"calls"_s), TScriptValue(1));
    // The script receives the record as an object handle, so it is compared with the handle of the
    // second T element.
    EXPECT_EQ(parser->CalcExpression(u"last"_s), TScriptValue(parser->Objects.HandleOf(records->GetNodebyIndex(1))));
    EXPECT_EQ(Frame->DetailData, records->GetNodebyIndex(1));
    // The details get the frame's own master period, 10 to 20, along with the record, since a tab
    // has no period of its own.
    EXPECT_EQ(Frame->DetailStartDate, 10);
    EXPECT_EQ(Frame->DetailEndDate, 20);

    // Without tabs the index is -1, reported once.
    tabs->Tabs().SetText(QString());
    // Clearing the strip has already reported index -1. This second call finds LastTab at -1 and
    // does nothing, so calls is 2 and not 3. Without a record the script is given 0 and the
    // details get null.
    loader->TabChange();
    EXPECT_EQ(parser->CalcExpression(u"calls"_s), TScriptValue(2));
    EXPECT_EQ(parser->CalcExpression(u"last"_s), TScriptValue(0));
    EXPECT_EQ(Frame->DetailData, nullptr);
    EXPECT_EQ(loader->LastTab, -1);
    Frame->ComponentData = nullptr;

    // The same script is not compiled again; saving compiles it anew.
    loader->LoadComponent(loader->Data);
    // Loading the same script text keeps the parser object, and with it the variables the script
    // has set.
    EXPECT_EQ(loader->Parser.get(), parser);
    host.Server.Design = true;
    loader->SaveComponent();
    EXPECT_NE(loader->Parser, nullptr);
    EXPECT_EQ(host.Provider.Writes.size(), 1u);
}

// A script must not stand between a tab and its details: whether it fails, does not compile or has
// no tabschanged, the record is still passed on.
TEST_F(Loaders, TabScriptErrorsGoToTheErrorBoxAndTheDetailsStillFollow)
{
    const struct
    {
        QString Script;
        bool Error;
    } cases[] = {
        {u"procedure tabschanged(frame, rec); begin nosuch(rec); end;"_s, true},
        {u"procedure tabschanged(frame, rec; begin"_s, false}, // does not compile: no hook
        {u"procedure other(frame, rec); begin nosuch(rec); end;"_s, false},
    };
    const std::unique_ptr<TXMLNode> records = TXMLNode::CreateDoc(u"<D><T ID=\"1\"/></D>"_s);
    Frame->ComponentData = records.get();
    auto* tabs = static_cast<TrkSmartTabs*>(HostComponent(u"Tabs"_s));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script.toStdString());
        Dialogs->Log.clear();
        // Set to null so that the check at the end of the pass sees this case's notification and
        // not the one before.
        Frame->DetailData = nullptr;
        TTabsLoader loader(host.View.get());
        // The loader must be given its component and frame before LoadComponent, which works on
        // them.
        loader.PrepareComponent(tabs, Frame);
        loader.LoadComponent(host.Row(u"<Tabs><SCRIPT>"_s + c.Script + u"</SCRIPT></Tabs>"_s));
        tabs->Tabs().SetText(u"a"_s);
        tabs->SetActiveTab(0);
        EXPECT_EQ(Dialogs->Log.size(), c.Error ? 1 : 0);
        if (c.Error) {
            EXPECT_TRUE(Dialogs->Log.value(0).startsWith(u"Error: "_s) && Dialogs->Log.value(0).contains(u"nosuch"_s));
        }
        EXPECT_EQ(Frame->DetailData, records->GetNodebyIndex(0));
        // The strip is emptied while this case's loader still exists, so that activating tab 0 is
        // a real change in the next pass. Messages this may cause are dropped when that pass
        // clears the log.
        tabs->Tabs().SetText(QString());
    }
    Frame->ComponentData = nullptr;
}

// A value that cannot be read raises instead of being replaced by a default, and the message
// quotes it so that the faulty attribute can be found in the description.
TEST_F(Loaders, AnAlignOrSizeThatIsNoneRaisesAnErrorNamingTheValue)
{
    TPanel panel;
    panel.SetName(u"Side"_s);
    TrkSmartTabs tabs;
    const struct
    {
        QString Row, Value;
        bool Tabs;
    } cases[] = {
        {u"<Tabs ALIGN=\"Middle\"/>"_s, u"Middle"_s, true},
        {u"<Side ALIGN=\"alMiddle\"/>"_s, u"alMiddle"_s, false},
        {u"<Side WIDTH=\"wide\"/>"_s, u"wide"_s, false},
        {u"<Side WIDTH=\"10\" HEIGHT=\"1.5\"/>"_s, u"1.5"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row.toStdString());
        std::unique_ptr<TComponentLoader> loader;
        if (c.Tabs)
            loader = std::make_unique<TTabsLoader>(host.View.get());
        else
            loader = std::make_unique<TPanelLoader>(host.View.get());
        // The two operands are pointers to different classes, so one is cast to the common base to
        // give the conditional expression a type.
        loader->PrepareComponent(c.Tabs ? static_cast<TComponent*>(&tabs) : &panel, Frame);
        try {
            loader->LoadComponent(host.Row(c.Row));
            // Reached only if LoadComponent returns normally; without it a missing error would go
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Exception& E) {
            EXPECT_TRUE(E.Message().contains(u'"' + c.Value + u'"')) << E.Message().toStdString();
        }
    }
    // Neither control was given an alignment before the error was raised, so both still have the
    // one they were made with.
    EXPECT_EQ(tabs.Align(), alNone);
    EXPECT_EQ(panel.Align(), alNone);
}

TEST_F(Loaders, PanelsTakeSizeAndAlignmentAndTheStoredSizeWins)
{
    auto* side = static_cast<TPanel*>(HostComponent(u"Side"_s));
    EXPECT_EQ(side->Align(), alLeft);
    EXPECT_EQ(side->Width(), 120);

    // The name matters: the stored size is looked up under the host frame's name, APP_Book, and
    // the component's name, Side. The starting size of 50 by 40 equals none of the expected ones,
    // so a size that is not applied would show.
    TPanel panel;
    panel.SetName(u"Side"_s);
    panel.SetBounds(0, 0, 50, 40);
    const struct
    {
        QString Width, Height;
        QSize Size;
    } cases[] = {
        {QString(), QString(), QSize(120, 80)},
        {u"200"_s, QString(), QSize(200, 80)},
        {u"200"_s, u"90"_s, QSize(200, 90)},
        {u"junk"_s, u"90"_s, QSize(120, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width.toStdString());
        // The settings outlast a pass, so a width stored by one case would otherwise count in the
        // next.
        host.Server.Settings.Values.clear();
        // An empty string in the table means that no setting is stored at all, not that an empty
        // one is.
        if (!c.Width.isEmpty())
            SetSetting(host.Server.Settings, u"APP_Book"_s, u"Side"_s, c.Width, u"WIDTH"_s);
        if (!c.Height.isEmpty())
            SetSetting(host.Server.Settings, u"APP_Book"_s, u"Side"_s, c.Height, u"HEIGHT"_s);
        TPanelLoader loader(host.View.get());
        loader.PrepareComponent(&panel, Frame);
        loader.LoadComponent(host.Row(u"<Side WIDTH=\"120\" HEIGHT=\"80\"/>"_s));
        EXPECT_EQ(QSize(panel.Width(), panel.Height()), c.Size);
    }
}

TEST_F(Loaders, PanelPopupOffersTheFrameClassesAndTheBaseClasses)
{
    // The frame was rendered before this line, and the design commands still appear below, so the
    // mode is read after loading and not fixed by it.
    host.Server.Design = true;
    auto* side = static_cast<TPanel*>(HostComponent(u"Side"_s));
    TPopupMenu* menu = side->PopupMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnPopup(menu);
    menu->OnPopup(menu);
    EXPECT_EQ(ItemList(menu->Items()),
              (DesignCommands(QString()) + QStringList{u"Добавить форму"_s, u"Добавить базовую форму"_s}));
    // The six design commands take indexes 0 to 5, so the two submenus are at 6 and 7.
    EXPECT_EQ(ItemList(menu->Items()->Items(6)), (QStringList{u"Book"_s, u"Card"_s}));
    EXPECT_EQ(ItemList(menu->Items()->Items(7)), (QStringList{u"Plain frame"_s, u"Full frame"_s}));

    // A frame the user does not describe adds nothing.
    const int32_t components = Frame->ComponentCount();
    menu->Items()->Items(6)->Items(1)->trigger();
    menu->Items()->Items(7)->Items(0)->trigger();
    EXPECT_EQ(Frame->ComponentCount(), components);
    EXPECT_TRUE(host.Provider.Writes.empty());
}

TEST_F(Loaders, InspectorShowsTheSchemaCopiesItsRowsAndReportsChanges)
{
    auto* loader = LoaderOf<TNodescopeLoader>(u"Props"_s);
    ASSERT_NE(loader, nullptr);
    TNodescope* xi = loader->XI;
    ASSERT_NE(xi->CurNode(), nullptr);
    EXPECT_EQ(xi->CurNode()->Name, u"client");
    CallLog().clear();
    // Row 0 is the attribute "first". Changing it hands the current node to the details, marks the
    // frame as having new records and asks the host frame for its period.
    xi->SetRowValue(0, u"Ann"_s);
    EXPECT_EQ(Frame->DetailData, xi->CurNode());
    EXPECT_TRUE(Frame->HasNewRecords);
    EXPECT_EQ(CallLog(), QStringList{u"APP_Book: GetPeriod"_s});

    loader->CopyTable();
    // Each row is the name, a tab and the value, with CR LF between rows and none after the last.
    // "age" has no value, so the text ends with its tab.
    EXPECT_EQ(ClipboardText(), u"first\tAnn\r\nage\t"_s);

    // The node "Find" goes to no detail; a read-only inspector and the one named SEARCH
    // add no records.
    const struct
    {
        QString Element, Name;
        bool ReadOnly, Notifies, NewRecords;
    } cases[] = {
        {u"client"_s, u"Props"_s, false, true, true},
        {u"Find"_s, u"Props"_s, false, false, true},
        {u"client"_s, u"Props"_s, true, true, false},
        {u"client"_s, u"SEARCH"_s, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.Element + u' ' + c.Name).toStdString());
        TNodescope scope;
        scope.SetName(c.Name);
        scope.SetReadOnly(c.ReadOnly);
        TNodescopeLoader other(host.View.get());
        other.PrepareComponent(&scope, Frame);
        other.LoadComponent(host.Row(u"<X><SCHEMA><xsd:element name=\"%1\"/></SCHEMA></X>"_s.arg(c.Element)));
        // Both results are reset before the call, as an earlier pass may have set them.
        Frame->DetailData = nullptr;
        Frame->HasNewRecords = false;
        other.InspectorChange();
        EXPECT_EQ(Frame->DetailData != nullptr, c.Notifies);
        EXPECT_EQ(Frame->HasNewRecords, c.NewRecords);
    }
}

TEST_F(Loaders, InspectorWithoutSchemaGetsElementXAndItsPopupFollowsShift)
{
    host.Server.Design = true;
    TNodescope scope;
    scope.SetName(u"Props"_s);
    TNodescopeLoader loader(host.View.get());
    loader.PrepareComponent(&scope, Frame);
    TXMLNode* data = host.Row(u"<Props TYPE=\"Inspector\"/>"_s);
    loader.LoadComponent(data);
    ASSERT_NE(loader.SchemaNode, nullptr);
    // The description has no SCHEMA, so loading adds one to it with an element named x. The
    // designer thus has a node to edit, and it is already part of the row that gets saved.
    EXPECT_EQ(loader.SchemaNode->Parent, data->Nodes().NodebyName(u"SCHEMA"_s));
    EXPECT_EQ(loader.SchemaNode->Name, u"xsd:element");
    EXPECT_EQ(loader.SchemaNode->GetAttr(u"name"_s), u"x");

    TPopupMenu* menu = scope.PopupMenu();
    ASSERT_NE(menu, nullptr);
    // Called twice to show that the menu is rebuilt and not added to. With true the design
    // commands and the designer surround the block for TYPE "Inspector"; with false only the copy
    // command is left.
    loader.BuildPopup(true);
    loader.BuildPopup(true);
    EXPECT_EQ(ItemList(menu->Items()),
              (QStringList{u"Копировать таблицу в буфер"_s} + DesignCommands(u"Inspector"_s) + QStringList{u"Дизайнер"_s}));
    loader.BuildPopup(false);
    EXPECT_EQ(ItemList(menu->Items()), QStringList{u"Копировать таблицу в буфер"_s});

    // The designer gets the schema element; a change shows and saves the schema.
    loader.DesignerClick(nullptr);
    EXPECT_TRUE(host.Provider.Writes.empty());
    host.Server.EditAnswer = true;
    // Stands in for the edit made in the designer, since the test server only records the call and
    // gives its answer.
    loader.SchemaNode->SetAttr(u"name"_s, u"y"_s);
    loader.DesignerClick(nullptr);
    // Both openings are recorded, the one without a change too, and each was handed the schema's
    // xsd:element.
    EXPECT_EQ(host.Server.Edits, (QStringList{u"Props||nil|xsd:element"_s, u"Props||nil|xsd:element"_s}));
    ASSERT_NE(scope.CurNode(), nullptr);
    EXPECT_EQ(scope.CurNode()->Name, u"y");
    // The schema node is edited in place: the inspector now shows y, and the node under SCHEMA is
    // still the same object, so pointers to it stay valid.
    EXPECT_EQ(data->Nodes().NodebyName(u"SCHEMA"_s)->GetNodebyIndex(0), loader.SchemaNode);
    EXPECT_EQ(loader.SchemaNode->GetAttr(u"name"_s), u"y");
    EXPECT_EQ(host.Provider.Writes.size(), 1u);
}

TEST_F(Loaders, HtmlPanelTakesHtmlAndSqlAndWritesThemBack)
{
    host.Server.Design = true;
    auto* loader = LoaderOf<THtPanelLoader>(u"Html"_s);
    ASSERT_NE(loader, nullptr);
    THtTemplatePanel* ht = loader->Ht;
    // The panel gives its text back with a line end added, so "Hello" becomes "Hello" and a
    // newline. The SQL is kept in the caption.
    EXPECT_EQ(ht->HTMLText(), u"Hello\n");
    EXPECT_EQ(ht->Caption(), u"select 1");

    loader->BuildPopup(false);
    // Without the design commands this menu is empty, as an HTML panel has no command of its own
    // for ordinary use.
    EXPECT_TRUE(ItemList(ht->PopupMenu()->Items()).isEmpty());
    loader->BuildPopup(true);
    EXPECT_EQ(ItemList(ht->PopupMenu()->Items()), (DesignCommands(QString()) + QStringList{u"Дизайнер"_s}));

    // The panel itself is changed here and not its description, so the checks below show that a
    // confirmed designer run copies both texts back into the HTML and SQL elements.
    ht->SetHTMLText(u"<p>Bye</p>"_s);
    ht->SetCaption(u"select 2"_s);
    host.Server.EditAnswer = true;
    loader->DesignerClick(nullptr);
    EXPECT_EQ(host.Server.Edits, QStringList{u"Html||nil|nil"_s});
    EXPECT_EQ(loader->Data->Nodes().NodebyName(u"HTML"_s)->Value(), u"<p>Bye</p>\n");
    EXPECT_EQ(loader->Data->Nodes().NodebyName(u"SQL"_s)->Value(), u"select 2");
    ASSERT_EQ(host.Provider.Writes.size(), 1u);
    loader->LoadComponent(loader->Data);
    // The saved text already ends with a newline, and loading it does not add a second one, so
    // saving and loading can be repeated without the text growing.
    EXPECT_EQ(ht->HTMLText(), u"<p>Bye</p>\n");
}

TEST_F(Loaders, LogOffersItsDesignerAndSavesTheFrameWhenItReportsAChange)
{
    host.Server.Design = true;
    auto* log = dynamic_cast<TWinControl*>(HostComponent(u"Log"_s));
    ASSERT_NE(log->PopupMenu(), nullptr);
    TMenuItem* items = log->PopupMenu()->Items();
    EXPECT_EQ(ItemList(items), QStringList{u"Дизайнер лога"_s});
    // The first run has no EditAnswer and must not write. The second reports a change and writes
    // the row once, while both are listed in Edits.
    items->Items(0)->trigger();
    EXPECT_TRUE(host.Provider.Writes.empty());
    host.Server.EditAnswer = true;
    items->Items(0)->trigger();
    EXPECT_EQ(host.Server.Edits, (QStringList{u"Log||Book|Log"_s, u"Log||Book|Log"_s}));
    EXPECT_EQ(host.Provider.Writes.size(), 1u);
}

TEST_F(Loaders, TheComponentsOutliveTheirLoadersSafely)
{
    auto* pages = static_cast<TPageControl*>(HostComponent(u"Pages"_s));
    auto* tabs = static_cast<TrkSmartTabs*>(HostComponent(u"Tabs"_s));
    auto* log = dynamic_cast<TWinControl*>(HostComponent(u"Log"_s));
    // The menu has to be filled while its loader exists, so that there are items to trigger after
    // the frame is gone.
    pages->PopupMenu()->OnPopup(pages->PopupMenu());
    // The host frame belongs to the window and stays while the frame goes.
    delete Frame;
    // The loaders went with the frame, but the controls belong to the host frame and are still
    // there. Frame is set to null because LoaderOf, HostComponent and Page would follow the old
    // pointer.
    Frame = nullptr;
    // From here on each control fires an event that its loader used to handle: a tab change, a
    // page change and two menu commands. They must end without reaching the deleted objects.
    tabs->Tabs().SetText(u"a"_s);
    tabs->SetActiveTab(0);
    pages->SetActivePageIndex(0);
    log->PopupMenu()->Items()->Items(0)->trigger();
    pages->PopupMenu()->Items()->Items(3)->trigger();
    // No designer was opened and no message shown, so the menu commands and tab events had no
    // effect without their loaders.
    EXPECT_TRUE(host.Server.Edits.isEmpty());
    EXPECT_TRUE(Dialogs->Log.isEmpty());
}

} // namespace
