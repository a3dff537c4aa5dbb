/*
 * Ties an XML inspector to the schema element in a frame's description. Preparing attaches the
 * popup, loading finds or makes the element and shows its code, and the designer edits it. Saving
 * goes the other way: the inspector's schema becomes a new element in the description. Value
 * changes pass through InspectorChange to the detail frames, and SchemaNode must follow the
 * element whenever it is replaced.
 */
#include "Libs/frames/loaders/nodescope_loader.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/inspector/prop_editor.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/controls/frame.h"
#include "platform/menus/menus.h"
#include "platform/runtime/interface_cast.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/clipboard.h"

#include <QGuiApplication>

namespace framework {

// The inspector may outlive the loader, so its handler is taken off here.
TNodescopeLoader::~TNodescopeLoader()
{
    if (TNodescope* xi = XI)
        xi->OnChange = nullptr;
}

void TNodescopeLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    XI = dynamic_cast<TNodescope*>(C);
    TNodescope* xi = XI;
    if (!xi)
        return;
    auto* menu = new TPopupMenu(xi);
    // The popup is filled when it opens, because Shift is read at that moment.
    menu->OnPopup = Bind(fLife, std::function<void(TPopupMenu*)>([this](TPopupMenu*) { BuildPopup(ShiftHeld()); }));
    xi->SetPopupMenu(menu);
}

void TNodescopeLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    // Cleared before the early return, so that no element of an earlier description is kept.
    SchemaNode = nullptr;
    TNodescope* xi = XI;
    if (!Data || !xi)
        return;
    TXMLNode* schema = Data->Nodes().NodebyName(QStringLiteral("SCHEMA"));
    if (!schema)
        schema = Data->Nodes().AddNode(QStringLiteral("SCHEMA"), QString());
    // Takes the first child of element kind and passes over the others; the loop ends once one is
    // found.
    for (int32_t i = 0; i < schema->Count() && !SchemaNode; ++i)
        if (TXMLNode* child = schema->GetNodebyIndex(i); child->NodeType == ntNode)
            SchemaNode = child;
    if (!SchemaNode) {
        SchemaNode = schema->Nodes().AddNode(QStringLiteral("xsd:element"), QString());
        SchemaNode->SetAttr(QStringLiteral("name"), QStringLiteral("x"));
    }
    ShowSchema();
    // Set after the schema is shown, so on a first load filling the inspector has no handler to
    // call.
    xi->OnChange = Bind(fLife, std::function<void(QObject*, TXMLPropEditor*)>(
                                   [this](QObject*, TXMLPropEditor*) { InspectorChange(); }));
}

void TNodescopeLoader::ShowSchema()
{
    if (TNodescope* xi = XI; xi && SchemaNode)
        xi->SchemaText().SetText(SchemaNode->Code());
}

void TNodescopeLoader::DesignerClick(QObject*)
{
    // A false answer leaves both the inspector and the description unchanged.
    if (!CheckedAppServer(AppServer).EditComponent(XI, QString(), nullptr, SchemaNode))
        return;
    // Must come before saving: SaveComponent reads the schema back from the inspector and would
    // otherwise write the old one.
    ShowSchema();
    SaveComponent();
}

void TNodescopeLoader::SaveComponent()
{
    TNodescope* xi = XI;
    // The element is replaced through its parent, so one without a parent is left alone; the frame
    // is saved either way.
    if (xi && xi->Schema() && SchemaNode && SchemaNode->Parent) {
        std::unique_ptr<TXMLNode> schema = TXMLNode::CreateDoc(xi->Schema()->Code());
        // The plain pointer is taken before the move empties the owner; SchemaNode then points to
        // the new element, not the replaced one.
        TXMLNode* made = schema.get();
        SchemaNode->Parent->ReplaceNode(SchemaNode, std::move(schema));
        SchemaNode = made;
    }
    if (XFrame)
        XFrame->Save();
}

void TNodescopeLoader::BuildPopup(bool Shift)
{
    TNodescope* xi = XI;
    TPopupMenu* menu = xi ? xi->PopupMenu() : nullptr;
    if (!menu)
        return;
    // Cleared at each opening, or the items would pile up and the design commands would stay after
    // an opening without Shift.
    menu->Items()->Clear();
    AddMenuItem(menu->Items(), QStringLiteral("Копировать таблицу в буфер"), QString(),
                Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem*) { CopyTable(); })));
    if (Shift)
        AddDesignerCommands(*this, menu, fLife);
}

void TNodescopeLoader::CopyTable()
{
    TNodescope* xi = XI;
    if (!xi)
        return;
    QStringList lines;
    // Rows without an editor are left out; with no rows at all the clipboard text is empty.
    for (int32_t i = 0; i < xi->PropCount(); ++i)
        if (PZEditor row = xi->Row(i); row && row->peEditor)
            lines << row->peEditor->Name() + u'\t' + row->peEditor->Value();
    SetClipboardText(lines.join(QStringLiteral("\r\n")));
}

void TNodescopeLoader::InspectorChange()
{
    TNodescope* xi = XI;
    if (!xi || !XFrame)
        return;
    TDateTime startDate = 0;
    TDateTime endDate = 0;
    if (TFrame* host = XFrame->FrameComponent)
        InterfaceCast<IXFrame2>(host).GetPeriod(startDate, endDate);
    // A current node named "Find" is not passed to the detail frames; this comparison heeds case.
    if (TXMLNode* node = xi->CurNode(); node && node->Name != QStringLiteral("Find"))
        XFrame->NotifyDetailFrames(node, startDate, endDate);
    // Independent of the node above: a read-only inspector, or one named SEARCH in any case, does
    // not mark the frame.
    if (!xi->ReadOnly() && !SameText(xi->Name(), QStringLiteral("SEARCH")))
        XFrame->HasNewRecords = true;
}

} // namespace framework
