/*
 * Ties a tab strip to the records of its frame: the index of the active tab picks a child of the
 * frame's ComponentData, which goes first to an optional script procedure and then to the detail
 * frames. LoadComponent prepares this by forgetting the last tab and compiling the script. Parser
 * is null whenever there is no usable script, and TabChange then skips the script step. LastTab
 * and lastScript are the shared state that keeps the same tab or text from being handled twice.
 */
#include "Libs/frames/loaders/tabs_loader.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/published_properties.h"
#include "platform/menus/menus.h"
#include "platform/widgets/smart_tabs.h"

namespace framework {

namespace {

// The text of Data's child element Name; empty without one.
QString ChildText(const TXMLNode* Data, const QString& Name)
{
    const TXMLNode* child = Data ? Data->NodesIfAny() ? Data->NodesIfAny()->NodebyName(Name) : nullptr : nullptr;
    return child ? child->Value() : QString();
}

} // namespace

TTabsLoader::TTabsLoader(TXView* AView) : TComponentLoader(AView) {}

TTabsLoader::~TTabsLoader()
{
    Unhook();
}

void TTabsLoader::Unhook()
{
    // The handler calls into this loader, so it is taken off a strip that may outlive it.
    if (TrkSmartTabs* tabs = Tabs)
        tabs->OnChange = nullptr;
}

void TTabsLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    Tabs = dynamic_cast<TrkSmartTabs*>(C);
    TrkSmartTabs* tabs = Tabs;
    if (!tabs)
        return;
    TPopupMenu* menu = ComponentPopupMenu(tabs);
    // Added to an empty menu only, so preparing the strip again does not repeat the item.
    if (menu && menu->Items()->Count() == 0)
        AddMenuItem(menu->Items(), QStringLiteral("Дизайнер"), QString(),
                    Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem* Item) { DesignerClick(Item); })));
    tabs->OnChange = Bind(fLife, std::function<void(TrkSmartTabs*)>([this](TrkSmartTabs*) { TabChange(); }));
}

void TTabsLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    // With -1 the next change is handled even if it lands on the same index as before the load,
    // for example tab 0 again.
    LastTab = -1;
    if (!Data)
        return;
    const QString align = Data->GetAttr(QStringLiteral("ALIGN"));
    if (!align.isEmpty()) {
        TrkSmartTabs* tabs = Tabs;
        // The prefix is added here, so the description says "Top"; "alTop" would become "alalTop".
        if (tabs && !SetPublishedProperty(tabs, QStringLiteral("Align"), QStringLiteral("al") + align))
            throw Exception(QStringLiteral("ALIGN \"%1\" names no alignment").arg(align));
    }
    CompileScript(ChildText(Data, QStringLiteral("SCRIPT")));
}

void TTabsLoader::CompileScript(const QString& Script)
{
    if (Script == lastScript)
        return;
    // The old parser goes and the new text is noted before compiling. A script that fails to
    // compile thus leaves no stale hooks, and is not tried again while its text stays the same.
    Parser.reset();
    lastScript = Script;
    if (Script.isEmpty())
        return;
    auto parser = std::make_unique<TParser>(Script);
    try {
        parser->Compile();
    } catch (const Exception&) {
        // A script that does not compile runs no hook.
        return;
    }
    TAppServer& server = CheckedAppServer(AppServer);
    // The parser only borrows these: they stay the server's and the connection's.
    parser->SetVariable(QStringLiteral("appserver"), TScriptValue(parser->Objects.Borrow(server.SOAPClient())));
    // Without a database connection the script gets "appserver" alone.
    if (TXConnection* connection = server.DBConnection()) {
        parser->SetVariable(QStringLiteral("connection"), TScriptValue(parser->Objects.Borrow(connection)));
        parser->SetVariable(QStringLiteral("qselect"), TScriptValue(parser->Objects.Borrow(connection->QSelect())));
        parser->SetVariable(QStringLiteral("qupdate"), TScriptValue(parser->Objects.Borrow(connection->QUpdate())));
    }
    Parser = std::move(parser);
}

void TTabsLoader::SaveComponent()
{
    if (XFrame)
        XFrame->Save();
    // Forgetting the text makes CompileScript accept an unchanged script. An empty one still
    // returns early there, which is why the parser is reset here as well.
    lastScript.clear();
    Parser.reset();
    CompileScript(ChildText(Data, QStringLiteral("SCRIPT")));
}

void TTabsLoader::TabChange()
{
    TrkSmartTabs* tabs = Tabs;
    if (!tabs || !XFrame)
        return;
    const int32_t index = tabs->Tabs().Count() == 0 ? -1 : tabs->ActiveTab();
    if (index == LastTab)
        return;
    // Noted before the calls below, so a further change notice for the same tab during them
    // returns at once.
    LastTab = index;
    TXMLNode* data = XFrame->ComponentData;
    // Tabs and children are matched by position. With 3 children, index 2 gives the last one and
    // index 3 gives null.
    TXMLNode* record = data && index >= 0 && index < data->Count() ? data->GetNodebyIndex(index) : nullptr;
    if (Parser && Parser->ProcIndex(QStringLiteral("tabschanged")) >= 0)
        ShowingErrors([&] {
            TVariantParams params{TScriptValue(Parser->Objects.Borrow(XFrame)),
                                  TScriptValue(Parser->Objects.Borrow(record))};
            Parser->RunProc(QStringLiteral("tabschanged"), -1, &params, 2);
        });
    // Runs after the script step, also when there is no hook to run; a null record is passed on as
    // it is.
    XFrame->NotifyDetailFrames(record, XFrame->MasterStartDate, XFrame->MasterEndDate);
}

} // namespace framework
