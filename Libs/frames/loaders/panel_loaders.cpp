/*
 * Loads two kinds of panel from a frame description: a plain panel whose size and docking come
 * from attributes, and an HTML panel whose two texts come from child elements. PrepareComponent
 * has to run before LoadComponent, because it sets the panel reference that the load and popup
 * steps read, and these steps return early while that reference is null. Popup menus are filled
 * when they open, not at load. Edits go into the Data element first and reach storage through the
 * frame's Save.
 */
#include "Libs/frames/loaders/panel_loaders.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/model/views.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/settings_holder.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/panel/templated_doc.h"
#include "platform/components/published_properties.h"
#include "platform/controls/panel.h"
#include "platform/menus/menus.h"

namespace framework {

namespace {

// The integer of attribute Name of Data; an absent attribute keeps Value.
void ReadSize(const TXMLNode& Data, const QString& Name, int32_t& Value)
{
    // Absent and empty count alike and keep the caller's number. A value of blanks is not empty,
    // so it goes on to the parse, fails there and raises.
    const QString text = Data.GetAttr(Name);
    if (text.isEmpty())
        return;
    bool ok = false;
    const int32_t number = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("%1 \"%2\" is no integer").arg(Name, text));
    // Assigned after the check, so "12px" raises and leaves the caller's number as it was, while "
    // 12 " is trimmed and gives 12.
    Value = number;
}

// The text of Data's child element Name; empty without one.
QString ChildText(const TXMLNode& Data, const QString& Name)
{
    const TXMLNode* child = Data.NodesIfAny() ? Data.NodesIfAny()->NodebyName(Name) : nullptr;
    return child ? child->Value() : QString();
}

} // namespace

// TPanelLoader

void TPanelLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    // A component of another class gives null here, which the later methods test for.
    Panel = dynamic_cast<TPanel*>(C);
    if (TPopupMenu* menu = ComponentPopupMenu(Panel.get()))
        menu->OnPopup = Bind(fLife, std::function<void(TPopupMenu*)>([this](TPopupMenu*) { BuildPopup(); }));
}

void TPanelLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    TPanel* panel = Panel;
    if (!Data || !panel)
        return;
    // The present size is the starting value. A panel 200 wide without WIDTH passes 200 on to the
    // settings lookup, with WIDTH="300" it passes 300.
    int32_t width = panel->Width();
    int32_t height = panel->Height();
    ReadSize(*Data, QStringLiteral("WIDTH"), width);
    ReadSize(*Data, QStringLiteral("HEIGHT"), height);
    // Applied before the bounds, so a bad ALIGN raises while the size is still untouched. The text
    // is the full published name, prefix included.
    const QString align = Data->GetAttr(QStringLiteral("ALIGN"));
    if (!align.isEmpty() && !SetPublishedProperty(panel, QStringLiteral("Align"), align))
        throw Exception(QStringLiteral("ALIGN \"%1\" names no alignment").arg(align));
    // The size the user left the panel at wins.
    if (XFrame && AppServer) {
        const QString frameName = XFrame->UniqueName();
        width = GetSettingInt(AppServer->Settings, frameName, panel->Name(), width, QStringLiteral("WIDTH"));
        height = GetSettingInt(AppServer->Settings, frameName, panel->Name(), height, QStringLiteral("HEIGHT"));
    }
    panel->SetBounds(panel->Left(), panel->Top(), width, height);
}

void TPanelLoader::BuildPopup()
{
    TPanel* panel = Panel;
    TPopupMenu* menu = panel ? panel->PopupMenu() : nullptr;
    // A filled menu is kept, so the items are built at the first opening and not doubled at later
    // ones.
    if (!menu || menu->Items()->Count() > 0)
        return;
    AddStardartCommands(menu);
    // The item's hint carries the frame class name, which the handler hands to AddFrame.
    LoadFrameClassesMenu(AddMenuItem(menu->Items(), QStringLiteral("Добавить форму")), View,
                         Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem* Item) { AddFrame(Item->Hint()); })));
    LoadBaseFramesMenu(AddMenuItem(menu->Items(), QStringLiteral("Добавить базовую форму")),
                       HintCommand(&TPanelLoader::AddFrame), this);
}

void TPanelLoader::AddFrame(const QString& FrameClassName)
{
    TPanel* panel = Panel;
    if (!panel || !XFrame || !Data)
        return;
    // The new element goes under this panel's Data, so the frame belongs to the panel in the
    // description too. A null result ends the method before anything is made or saved.
    TXMLNode* element = XFrame->AddNewFrame(FrameClassName, Data);
    if (!element)
        return;
    TXView* view = View ? View : XFrame->View;
    if (!view)
        return;
    // The class is read back from the new element, not taken from FrameClassName. An object that
    // is no TGUIFrame is not rendered, but the save below still runs.
    auto* frame = dynamic_cast<TGUIFrame*>(view->CreateXFrame(element->GetAttr(QStringLiteral("CLASS")), XFrame, element));
    if (frame)
        frame->Render(panel, CheckedAppServer(AppServer).ClassAccess(frame->DataClass, QStringLiteral("0")));
    XFrame->Save();
}

// THtPanelLoader

void THtPanelLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    Ht = dynamic_cast<THtTemplatePanel*>(C);
    THtTemplatePanel* ht = Ht;
    if (!ht)
        return;
    auto* menu = new TPopupMenu(ht);
    // Shift is read when the menu opens, not when the handler is bound.
    menu->OnPopup = Bind(fLife, std::function<void(TPopupMenu*)>([this](TPopupMenu*) { BuildPopup(ShiftHeld()); }));
    ht->SetPopupMenu(menu);
}

void THtPanelLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    THtTemplatePanel* ht = Ht;
    if (!Data || !ht)
        return;
    // A missing child gives empty text, so loading again also clears what an earlier description
    // had set.
    ht->SetHTMLText(ChildText(*Data, QStringLiteral("HTML")));
    ht->SetCaption(ChildText(*Data, QStringLiteral("SQL")));
}

void THtPanelLoader::DesignerClick(QObject*)
{
    if (CheckedAppServer(AppServer).EditComponent(Ht, QString(), nullptr, nullptr))
        SaveComponent();
}

void THtPanelLoader::SaveComponent()
{
    // Both children are written before the frame is saved, so the saved description holds the new
    // texts. Without a panel or Data the save still runs.
    if (THtTemplatePanel* ht = Ht; ht && Data) {
        Data->SetNode(QStringLiteral("HTML"), ht->HTMLText());
        Data->SetNode(QStringLiteral("SQL"), ht->Caption());
    }
    if (XFrame)
        XFrame->Save();
}

void THtPanelLoader::BuildPopup(bool Shift)
{
    THtTemplatePanel* ht = Ht;
    TPopupMenu* menu = ht ? ht->PopupMenu() : nullptr;
    if (!menu)
        return;
    // Emptied at each opening, since Shift may differ from the last time, unlike the menu of
    // TPanelLoader, which is kept once filled.
    menu->Items()->Clear();
    if (Shift)
        AddDesignerCommands(*this, menu, fLife);
}

} // namespace framework
