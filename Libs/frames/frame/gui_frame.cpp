/*
 * Builds the visual host frame of a TGUIFrame from its XML description and keeps the two in step
 * afterwards. Render makes the host, LoadFrame matches elements to components by name, and
 * LoadComponent picks a loader and may render a nested frame into the component, so the tree grows
 * by recursion. Master records and periods travel down through the Notify methods, and a frame
 * that is inactive catches up in SetActive. Calls meant for the host go through FrameComponent,
 * which is empty before Render and again once the host is freed.
 */
#include "Libs/frames/frame/gui_frame.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/loaders/log_loader.h"
#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/frames/loaders/pages_loader.h"
#include "Libs/frames/loaders/panel_loaders.h"
#include "Libs/frames/loaders/tabs_loader.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/model/xml_provider.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/server/settings_holder.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/panel/templated_doc.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "platform/forms/page_control.h"
#include "platform/menus/action_list.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/interface_cast.h"
#include "platform/widgets/smart_tabs.h"

namespace framework {

namespace {

// The entry for components of class C, which get a loader of class L.
template <class C, class L>
TGUIFrame::TLoaderEntry LoaderFor()
{
    // The cast accepts descendants of C as well, which is why the order of the table matters.
    return {[](TComponent* Component) { return dynamic_cast<C*>(Component) != nullptr; },
            [](TXView* AView) -> std::unique_ptr<TComponentLoader> { return std::make_unique<L>(AView); }};
}

// The frames among Owner's components, held so that a frame freed while the others are
// called reads as null.
std::vector<TComponentRef<TGUIFrame>> OwnedFrames(const TComponent& Owner)
{
    // The list is a snapshot: a frame added while the others are being called is not visited.
    std::vector<TComponentRef<TGUIFrame>> frames;
    for (int32_t i = 0; i < Owner.ComponentCount(); ++i)
        if (auto* frame = dynamic_cast<TGUIFrame*>(Owner.Components(i)))
            frames.emplace_back(frame);
    return frames;
}

} // namespace

// Built on the first call and shared by the frames from then on.
const std::vector<TGUIFrame::TLoaderEntry>& TGUIFrame::LoaderTable()
{
    // The inspector and THtTemplatePanel descend from TPanel, so they come first.
    static const std::vector<TLoaderEntry> table = {
        LoaderFor<TVXMLTree, TTreeLoader>(),
        LoaderFor<TPageControl, TPagesLoader>(),
        LoaderFor<TrkSmartTabs, TTabsLoader>(),
        LoaderFor<TNodescope, TNodescopeLoader>(),
        LoaderFor<THtTemplatePanel, THtPanelLoader>(),
        LoaderFor<TPanel, TPanelLoader>(),
        LoaderFor<THtListBox, TLogLoader>(),
    };
    return table;
}

TGUIFrame::TGUIFrame(TComponent* AOwner, TXFrameClass* AFrameClass, TXMLNode* AData)
    : TXFrame(AOwner, AFrameClass, AData), Server(std::make_unique<TGUIServer>())
{
}

TGUIFrame::~TGUIFrame()
{
    // The loaders go before the frame's own components, which they may refer to.
    Loaders.clear();
}

TFrame* TGUIFrame::Render(TComponent* AParent, TAccessRights Access)
{
    // Set before the host is filled, so that a Notify arriving during loading is passed on instead
    // of being noted as missed.
    fActive = true;
    if (!AParent)
        throw Exception(QStringLiteral("A frame cannot be rendered without a parent component"));
    TWinControl* made = FrameClass && FrameClass->BaseClass.Make ? FrameClass->BaseClass.Make(*AParent) : nullptr;
    TFrame* host = nullptr;
    IXFrame2* frame2 = nullptr;
    IXFrameHost* frameHost = nullptr;
    // The casts and the naming come before the host is stored or handed anything, so a failure can
    // delete it and leave FrameComponent empty.
    try {
        host = &InterfaceCast<TFrame>(made);
        frame2 = &InterfaceCast<IXFrame2>(host);
        frameHost = &InterfaceCast<IXFrameHost>(host);
        host->SetName(UniqueName());
    } catch (...) {
        delete made;
        throw;
    }
    // Stored before loading, so calls made meanwhile find the host. An error from here on no
    // longer deletes it; that is left to the component that owns it.
    FrameComponent = host;

    frame2->SetXFrame(this);
    LoadFrame(host, FrameClass && FrameClass->ID != 0 ? FrameClass->Data.get() : Data);
    // Nested frames are rendered inside LoadFrame, so their hosts are started before this one.
    frameHost->Init(nullptr, nullptr, Access);
    if (auto* master = dynamic_cast<TGUIFrame*>(Master())) {
        frame2->ClearMaster(nullptr);
        // Catches up on a record the master handed out before this frame was there to be notified.
        // Without one, the host is left with its master cleared.
        if (master->DetailData) {
            MasterData = master->DetailData;
            MasterStartDate = master->DetailStartDate;
            MasterEndDate = master->DetailEndDate;
            frame2->MasterChanged(MasterData, MasterStartDate, MasterEndDate);
        }
    }
    // Placed last, so the host joins its parent already loaded and with the master's record. A
    // parent that is no control owns the host without showing it.
    if (auto* parent = dynamic_cast<TWinControl*>(AParent))
        host->SetParent(parent);
    return host;
}

void TGUIFrame::LoadFrame(TFrame* Frame, TXMLNode* AData)
{
    // A missing host or description is no error: the components simply stay as they were made.
    if (!Frame || !AData)
        return;
    for (int32_t i = 0; i < AData->Count(); ++i) {
        TXMLNode* element = AData->GetNodebyIndex(i);
        if (element->NodeType != ntNode)
            continue;
        if (TComponent* component = Frame->FindComponent(element->Name))
            LoadComponent(component, element);
    }
}

// The two halves are independent: a component that fits no loader can still take a nested frame,
// and one with a loader can have both.
void TGUIFrame::LoadComponent(TComponent* C, TXMLNode* Data)
{
    for (const TLoaderEntry& entry : LoaderTable()) {
        if (!entry.Fits(C))
            continue;
        std::unique_ptr<TComponentLoader> loader = entry.Make(View);
        loader->PrepareComponent(C, this);
        loader->LoadComponent(Data);
        // Appended only after loading succeeded, so a loader that raises is freed here and later
        // calls do not meet it.
        Loaders.push_back(std::move(loader));
        // A TNodescope is also a TPanel; stopping at the first fit keeps it from getting a panel
        // loader too.
        break;
    }
    TXMLNode* frameElement = Data ? Data->Nodes().NodebyName(QStringLiteral("FRAME")) : nullptr;
    if (!frameElement || frameElement->NodeType != ntNode)
        return;
    if (!View)
        throw Exception(QStringLiteral("Класс формы %1 не зарегистрирован").arg(frameElement->GetAttr(QStringLiteral("CLASS"))));
    TXFrame* made = View->CreateXFrame(frameElement->GetAttr(QStringLiteral("CLASS")), this, frameElement);
    // A view whose factory makes frames of another kind leaves them unrendered.
    auto* nested = dynamic_cast<TGUIFrame*>(made);
    if (!nested)
        return;
    // Set before Render, which replaces the period with the master's when the nested frame has a
    // master with a detail record.
    nested->MasterStartDate = DetailStartDate;
    nested->MasterEndDate = DetailEndDate;
    nested->Render(C, TAccessRights());
}

void TGUIFrame::Notify(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate)
{
    // Kept before any check, so nothing is lost when the host is not told. If records A and then B
    // arrive while the frame is inactive, activation delivers B alone.
    MasterData = AMasterData;
    MasterStartDate = StartDate;
    MasterEndDate = EndDate;
    if (!fActive) {
        MasterChangedWhileInactive = true;
        return;
    }
    // Records added locally hold the call back, though the new master values above are already
    // kept.
    if (TFrame* host = FrameComponent; host && !HasNewRecords)
        InterfaceCast<IXFrame2>(host).MasterChanged(MasterData, MasterStartDate, MasterEndDate);
}

void TGUIFrame::NotifyChildFrames(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate)
{
    DetailData = AMasterData;
    DetailStartDate = StartDate;
    DetailEndDate = EndDate;
    // Frames with a master are left out, as they take their record from that master through
    // NotifyDetailFrames.
    for (const TComponentRef<TGUIFrame>& ref : OwnedFrames(*this))
        if (TGUIFrame* frame = ref; frame && !frame->Master())
            frame->Notify(AMasterData, StartDate, EndDate);
}

void TGUIFrame::NotifyDetailFrames(TXMLNode* AMasterData, TDateTime StartDate, TDateTime EndDate)
{
    DetailData = AMasterData;
    DetailStartDate = StartDate;
    DetailEndDate = EndDate;
    // Copied into references because a notified frame may free others or change DetailFrames
    // during the loop. A freed entry reads as null and is skipped.
    std::vector<TComponentRef<TXFrame>> details(DetailFrames.begin(), DetailFrames.end());
    for (const TComponentRef<TXFrame>& ref : details)
        if (auto* frame = dynamic_cast<TGUIFrame*>(ref.get()))
            frame->Notify(AMasterData, StartDate, EndDate);
}

void TGUIFrame::SetActive(bool IsActive)
{
    // An unchanged state also ends the walk here, so owned frames are not visited even if their
    // own state differs.
    if (IsActive == fActive)
        return;
    // Must change before the Notify below, which reads this flag and would otherwise only note
    // another missed change.
    fActive = IsActive;
    // The flag stays set: every later activation notifies the host frame again.
    if (fActive && MasterChangedWhileInactive)
        Notify(MasterData, MasterStartDate, MasterEndDate);
    // Covers action lists that are direct components of the host; those of nested frames follow
    // through the recursive call below.
    if (TFrame* host = FrameComponent)
        for (int32_t i = 0; i < host->ComponentCount(); ++i)
            if (auto* actions = dynamic_cast<TActionList*>(host->Components(i)))
                actions->SetState(IsActive ? asNormal : asSuspended);
    for (const TComponentRef<TGUIFrame>& ref : OwnedFrames(*this))
        if (TGUIFrame* frame = ref)
            frame->SetActive(IsActive);
}

void TGUIFrame::OnClose()
{
    if (TFrame* host = FrameComponent)
        InterfaceCast<IXFrameHost>(host).CloseFrame();
    // Collected after CloseFrame, so frames freed by closing the host are not in the list.
    for (const TComponentRef<TGUIFrame>& ref : OwnedFrames(*this))
        if (TGUIFrame* frame = ref)
            frame->OnClose();
}

void TGUIFrame::DoFocus()
{
    if (TFrame* host = FrameComponent)
        InterfaceCast<IXFrame2>(host).FocusFrame();
}

void TGUIFrame::Reload(const QString& ID)
{
    if (TFrame* host = FrameComponent)
        InterfaceCast<IXFrame2>(host).Reload(ID);
}

bool TGUIFrame::Locate(const QString& FieldName, const QString& Value)
{
    TFrame* host = FrameComponent;
    return host && InterfaceCast<IXFrame2>(host).Locate(FieldName, Value);
}

// Asks Qt to redraw the viewport, where a scrolling widget paints its rows. No data is loaded
// again, unlike in Reload.
void TGUIFrame::Refresh()
{
    for (const auto& loader : Loaders)
        if (dynamic_cast<TTreeLoader*>(loader.get()))
            if (auto* tree = dynamic_cast<TVXMLTree*>(loader->Component.get()))
                tree->viewport()->update();
}

// First means first in load order, which follows the order of elements in the description. Grids
// of nested frames are not found, since those frames keep loaders of their own.
TTreeLoader* TGUIFrame::FirstTreeLoader() const
{
    for (const auto& loader : Loaders)
        if (auto* treeLoader = dynamic_cast<TTreeLoader*>(loader.get()))
            return treeLoader;
    return nullptr;
}

// Looks at the first tree loader alone: if its grid is gone the answer is null, even when a second
// one has a grid.
TVXMLTree* TGUIFrame::FirstGrid() const
{
    TTreeLoader* loader = FirstTreeLoader();
    return loader ? dynamic_cast<TVXMLTree*>(loader->Component.get()) : nullptr;
}

// The node is the grid's own and no copy, so changes to it reach the rows shown.
TXMLNode* TGUIFrame::TableData() const
{
    TVXMLTree* grid = FirstGrid();
    return grid ? grid->Rows : nullptr;
}

void TGUIFrame::DataChanged(bool Changed)
{
    HasChanges = Changed;
    for (const auto& loader : Loaders)
        loader->DataChanged(Changed);
    if (!Changed)
        HasGlobalChanges = false;
}

// HasChanges is left alone, so the frame's own state stays apart from the group's. The loaders get
// the same call as from DataChanged and cannot tell the two apart.
void TGUIFrame::GlobalDataChanged(bool Changed)
{
    HasGlobalChanges = Changed;
    for (const auto& loader : Loaders)
        loader->DataChanged(Changed);
}

void TGUIFrame::Save()
{
    TAppServer& server = CheckedAppServer(AppServer);
    if (server.DesignMode()) {
        TGUIFrame* real = this;
        // Climbs until a frame class with a non-zero ID is found. A frame with class ID 0 inside
        // one with ID 7 thus saves the description of class 7. An owner that is no TGUIFrame ends
        // the climb with the error.
        while (real && !(real->FrameClass && real->FrameClass->ID != 0))
            real = dynamic_cast<TGUIFrame*>(real->Owner());
        if (!real)
            throw Exception(QStringLiteral("Невозможно сохранить фрейм. Не найден родитель с реальным FrameClass"));
        TXFrameClass* frameClass = real->FrameClass;
        frameClass->View->Model->Provider->SetData(QStringLiteral("FRAMECLASS"), frameClass->ID,
                                                   frameClass->Data->FormattedCode(QStringLiteral(" ")));
        return;
    }
    // The name given to the host in Render, so sizes are filed under the same name.
    const QString frameName = UniqueName();
    // Searches this frame's loaders only, so panels inside nested frames are stored when Save is
    // called on those frames.
    for (const auto& loader : Loaders)
        if (auto* panelLoader = dynamic_cast<TPanelLoader*>(loader.get()))
            if (TPanel* panel = panelLoader->Panel) {
                SetSetting(server.Settings, frameName, panel->Name(), IntToStr(panel->Width()), QStringLiteral("WIDTH"));
                SetSetting(server.Settings, frameName, panel->Name(), IntToStr(panel->Height()), QStringLiteral("HEIGHT"));
            }
}

} // namespace framework
