/*
 * Ties a component of a frame to its description element and runs the design commands on the pair:
 * edit, copy, paste and the menu that offers them. PrepareComponent supplies the component and
 * frame, LoadComponent the element; until then the commands that need them do nothing or skip that
 * step. Reloading and saving go through virtual methods, so a derived loader's own versions are
 * used. Menu items refer to a loader only weakly through fSelf, and reach the frame editor and the
 * page conversion through FrameDesignHooks.
 */
#include "Libs/frames/frame/component_loader.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/model/frame_classes.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "html/controls/notification/show_notification.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"

namespace framework {

namespace {

// Tells the user about a clipboard that holds no component, as a notification.
void NotifyClipboard(const QString& Text)
{
    ShowHtmlNotification(Text, 2000, 600, 150, -1, -1);
}

// A design command appended to Menu: tagged, so that menu builders take it out with
// their own tagged items.
TMenuItem* AddCommand(TPopupMenu* Menu, const QString& Caption, std::function<void()> Run)
{
    auto* item = new TMenuItem;
    item->SetCaption(Caption);
    item->SetTag(StandardCommandTag);
    // A separator line comes without an action, and its OnClick stays unset.
    if (Run)
        item->OnClick = [Run = std::move(Run)](QObject*) { Run(); };
    Menu->Items()->Add(item);
    return item;
}

} // namespace

// One set of hooks for the whole program, built on the first call, so a library can fill it during
// static initialization whatever the order.
TFrameDesignHooks& FrameDesignHooks()
{
    static TFrameDesignHooks hooks;
    return hooks;
}

// TGUIServer

const THtPropertyTable<TGUIServer>& TGUIServer::PropertyTable()
{
    static const THtPropertyTable<TGUIServer> table(std::initializer_list<THtPropertyInfo<TGUIServer>>{});
    return table;
}

std::unique_ptr<TXMLNode> TGUIServer::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TComponentLoader

TComponentLoader::TComponentLoader(TXView* AView) : View(AView) {}

TComponentLoader::~TComponentLoader() = default;

void TComponentLoader::DesignerClick(QObject*)
{
    // SaveComponent is empty in this class, so what follows a reported change is up to the derived
    // loader.
    if (CheckedAppServer(AppServer).EditComponent(Component, QString(), XFrame, Data))
        SaveComponent();
}

void TComponentLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    // A frame of another kind leaves XFrame null; pasting then skips the save, and the form
    // commands have nothing to act on.
    XFrame = dynamic_cast<TGUIFrame*>(Frame);
    Component = C;
}

void TComponentLoader::LoadComponent(TXMLNode* AData)
{
    // Only the pointer is kept, so the element has to outlive the loader or be replaced by another
    // call.
    Data = AData;
}

void TComponentLoader::CopyComponent(QObject*)
{
    if (Data)
        SetClipboardText(Data->Code());
}

void TComponentLoader::PasteComponent(QObject*)
{
    if (!Data)
        return;
    std::unique_ptr<TXMLNode> pasted;
    // Text that can't be parsed is an ordinary case here, so the exception is turned into the same
    // notification as an element without a name.
    try {
        pasted = TXMLNode::CreateDoc(ClipboardText());
    } catch (const Exception&) {
        pasted.reset();
    }
    if (!pasted || pasted->Name.isEmpty()) {
        NotifyClipboard(QStringLiteral("В буфере не содержится данных компонента"));
        return;
    }
    // Only the element names are compared, not TYPE. Both checks stand before the question, so the
    // user isn't asked to confirm something that would be refused.
    if (pasted->Name != Data->Name) {
        NotifyClipboard(QStringLiteral("Данные буфера не соответствуют формату компонента"));
        return;
    }
    if (!ConfirmMessage(QStringLiteral("Вставить компонент из буфера?")))
        return;
    // The content is replaced inside the existing node, so Data and the frame's description tree
    // keep pointing at it. The component is reloaded from it before the frame is saved.
    Data->Assign(*pasted);
    LoadComponent(Data);
    if (XFrame)
        XFrame->Save();
}

void TComponentLoader::AddStardartCommands(TPopupMenu* Menu)
{
    if (!Menu || !CheckedAppServer(AppServer).DesignMode())
        return;
    const QString type = Data ? Data->GetAttr(QStringLiteral("TYPE")) : QString();
    // The menu may outlive the loader (it belongs to the component): a command of a
    // loader that is gone does nothing.
    const std::weak_ptr<TComponentLoader* const> self = fSelf;
    // Commands are plain function pointers, so they can't capture the loader and must take it as
    // an argument once lock succeeds. The lock keeps only the shared pointer cell alive, not the
    // loader itself.
    const auto run = [self](void (*Command)(TComponentLoader&)) {
        return [self, Command] {
            if (const auto loader = self.lock())
                Command(**loader);
        };
    };
    AddCommand(Menu, QStringLiteral("-"), nullptr);
    AddCommand(Menu, QStringLiteral("Редактор форм"), run([](TComponentLoader& Loader) {
                   // The editor gets the root of the frame tree, not just the frame this component
                   // sits in.
                   if (Loader.XFrame && FrameDesignHooks().EditFrames)
                       FrameDesignHooks().EditFrames(Loader.XFrame->Root());
               }));
    AddCommand(Menu, QStringLiteral("Преобразовать во вкладку"), run([](TComponentLoader& Loader) {
                   if (!ConfirmMessage(QStringLiteral("Преобразовать форму во вкладку?")))
                       return;
                   // A frame whose owner is missing or is no GUI frame has nothing to become a
                   // page of, and the command ends without a change.
                   auto* owner = Loader.XFrame ? dynamic_cast<TGUIFrame*>(Loader.XFrame->Owner()) : nullptr;
                   if (owner && FrameDesignHooks().ConvertToPages)
                       FrameDesignHooks().ConvertToPages(owner, Loader.XFrame);
               }));
    AddCommand(Menu, QStringLiteral("Копировать компонент ") + type,
               run([](TComponentLoader& Loader) { Loader.CopyComponent(nullptr); }));
    AddCommand(Menu, QStringLiteral("Вставить компонент вместо ") + type,
               run([](TComponentLoader& Loader) { Loader.PasteComponent(nullptr); }));
    AddCommand(Menu, QStringLiteral("-"), nullptr);
}

void TComponentLoader::LoadBaseFramesMenu(TMenuItem* Menu, const TLoaderMenuEvent& OnClick, TComponentLoader* Loader)
{
    if (!Menu)
        return;
    // Bound to Loader: once it is freed the items do nothing. Without a loader the
    // handler is called with none.
    const std::weak_ptr<TComponentLoader* const> loader =
        Loader ? std::weak_ptr<TComponentLoader* const>(Loader->fSelf) : std::weak_ptr<TComponentLoader* const>();
    // An empty weak pointer looks the same as an expired one, so this flag tells "called without a
    // loader", where the handler still runs with null, from "loader freed", where it must not.
    const bool bound = Loader != nullptr;
    for (const auto& [name, desc] : BaseFrameClasses()) {
        auto* item = new TMenuItem;
        item->SetCaption(desc->Caption);
        item->SetHint(desc->C.ClassName);
        if (OnClick)
            item->OnClick = [OnClick, loader, bound](QObject* Sender) {
                if (!bound)
                    OnClick(nullptr, Sender);
                else if (const auto alive = loader.lock())
                    OnClick(*alive, Sender);
            };
        // Items are appended without clearing the menu, so a second call on the same Menu lists
        // the classes again.
        Menu->Add(item);
    }
}

const THtPropertyTable<TComponentLoader>& TComponentLoader::PropertyTable()
{
    static const THtPropertyTable<TComponentLoader> table(
        std::initializer_list<THtPropertyInfo<TComponentLoader>>{});
    return table;
}

std::unique_ptr<TXMLNode> TComponentLoader::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
