/*
 * Shows the child elements of a description as tabs, each tied to a frame through the page's Tag.
 * Loading makes the frames and pages but renders only the first page's frame; PageChange renders
 * the others when they are first shown and switches the active state between them. Adding,
 * dropping and deleting change the tabs, the frame list and the description together, then save
 * the frame. LastFrame remembers which frame to deactivate at the next change.
 */
#include "Libs/frames/loaders/pages_loader.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/controls/frame.h"
#include "platform/forms/page_control.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"

#include <algorithm>

namespace framework {

TPagesLoader::TPagesLoader(TXView* AView) : TComponentLoader(AView), List(std::make_unique<TFrameList>(AView)) {}

TPagesLoader::~TPagesLoader()
{
    Unhook();
}

// The page control may outlive the loader, so the handlers set on it are removed; the popup's
// handler is covered by fLife.
void TPagesLoader::Unhook()
{
    if (TPageControl* pages = PageControl) {
        pages->OnChange = nullptr;
        pages->OnDragDrop = nullptr;
    }
}

void TPagesLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    PageControl = dynamic_cast<TPageControl*>(C);
    TPageControl* pages = PageControl;
    if (!pages)
        return;
    pages->SetDragTabs(true);
    pages->OnDragDrop = Bind(fLife, std::function<void(TPageControl*, const TPoint&)>(
                                        [this](TPageControl*, const TPoint& Pos) { PageDrop(Pos); }));
    if (TPopupMenu* menu = ComponentPopupMenu(pages))
        menu->OnPopup = Bind(fLife, std::function<void(TPopupMenu*)>([this](TPopupMenu*) { BuildPopup(); }));
}

// Gives null for no page, for a frame that has left the list and for one that is no TGUIFrame;
// callers must check.
TGUIFrame* TPagesLoader::PageFrame(TTabSheet* Page) const
{
    if (!Page)
        return nullptr;
    // The page's Tag names its frame; a frame freed meanwhile has left the list.
    const auto found = std::find_if(List->List.begin(), List->List.end(), [Page](TXFrame* Frame) {
        return reinterpret_cast<intptr_t>(Frame) == Page->Tag();
    });
    return found == List->List.end() ? nullptr : dynamic_cast<TGUIFrame*>(*found);
}

TTabSheet* TPagesLoader::MakePage(TGUIFrame* Frame, TXMLNode* Element)
{
    TPageControl* pages = PageControl;
    auto* page = new TTabSheet(pages);
    // The element's own CAPTION wins over the frame class's caption; with neither, the tab is
    // blank.
    QString caption = Element->GetAttr(QStringLiteral("CAPTION"));
    if (caption.isEmpty() && Frame && Frame->FrameClass)
        caption = Frame->FrameClass->Caption;
    page->SetCaption(caption);
    page->SetTag(reinterpret_cast<intptr_t>(Frame));
    page->SetPageControl(pages);
    return page;
}

void TPagesLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    TPageControl* pages = PageControl;
    if (!pages)
        return;
    // Removed before the pages are deleted, since deleting them can change the active page and
    // PageChange would then run on a half-cleared control.
    pages->OnChange = nullptr;
    LastFrame = nullptr;
    while (pages->count() > 0)
        delete pages->widget(0);
    // The frames of the pages go with them, so that a description loaded again can make
    // frames of the same names.
    while (!List->List.empty())
        List->DeleteFrame(List->List.back());
    // Without a description the control stays empty, with no change handler.
    if (!Data)
        return;
    for (int32_t i = 0; i < Data->Count(); ++i) {
        TXMLNode* element = Data->GetNodebyIndex(i);
        if (element->NodeType != ntNode)
            continue;
        // The cast may give null; the page is still made, so the tabs keep matching the elements.
        auto* frame = dynamic_cast<TGUIFrame*>(List->AddFrame(element->GetAttr(QStringLiteral("CLASS")), XFrame, element));
        MakePage(frame, element);
    }
    if (pages->PageCount() > 0) {
        pages->SetActivePageIndex(0);
        // Called directly because OnChange is still unset here; without it the first page would
        // stay unrendered.
        PageChange();
    }
    pages->OnChange = Bind(fLife, std::function<void(TPageControl*)>([this](TPageControl*) { PageChange(); }));
}

void TPagesLoader::PageChange()
{
    TPageControl* pages = PageControl;
    if (!pages)
        return;
    // The old frame is deactivated before the new one is looked up, even when the new page has no
    // frame.
    if (TGUIFrame* last = LastFrame)
        last->SetActive(false);
    TTabSheet* page = pages->ActivePage();
    TGUIFrame* frame = PageFrame(page);
    LastFrame = frame;
    if (!frame)
        return;
    // A host component means the frame was rendered before and needs activating only; otherwise
    // this is its first showing.
    if (frame->FrameComponent)
        frame->SetActive(true);
    else
        frame->Render(page, TAccessRights());
}

void TPagesLoader::PageDrop(const TPoint& Pos)
{
    TPageControl* pages = PageControl;
    if (!pages)
        return;
    const int32_t target = pages->IndexOfTabAt(Pos.X, Pos.Y);
    const int32_t active = pages->ActivePageIndex();
    // A drop outside the tabs or on the active tab itself changes nothing.
    if (target < 0 || target == active)
        return;
    TTabSheet* page = pages->ActivePage();
    TGUIFrame* frame = PageFrame(page);
    TGUIFrame* targetFrame = PageFrame(pages->Pages(target));
    TXMLNode* element = frame ? frame->Data : nullptr;
    TXMLNode* targetElement = targetFrame ? targetFrame->Data : nullptr;
    TXMLNode* parent = element ? element->Parent : nullptr;
    // Both elements must be children of one parent, as the move happens within a single node list.
    if (!parent || !targetElement || targetElement->Parent != parent)
        return;
    // The element takes the place of the target's element: before it when moving to the
    // front, after it when moving back, as the tab does.
    TXMLNodeList& siblings = parent->Nodes();
    // The index is read before the element is taken out. With A, B, C, dropping A on C gives 2,
    // and inserting at 2 into B, C makes B, C, A; dropping C on A gives 0 and makes C, A, B.
    const int index = siblings.IndexOf(targetElement);
    siblings.Insert(index, siblings.Extract(element));
    XFrame->Save();
    page->SetPageIndex(target);
}

void TPagesLoader::BuildPopup()
{
    TPageControl* pages = PageControl;
    TPopupMenu* menu = pages ? pages->PopupMenu() : nullptr;
    // Filled at the first opening and kept afterwards; a menu that already has items gets none of
    // these commands.
    if (!menu || menu->Items()->Count() > 0)
        return;
    AddStardartCommands(menu);
    // The item's hint holds the frame class name, put there by LoadFrameClassesMenu.
    const auto addPage = Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem* Item) { AddPage(Item->Hint()); }));
    LoadFrameClassesMenu(AddMenuItem(menu->Items(), QStringLiteral("Добавить страницу c формой")), View, addPage);
    LoadBaseFramesMenu(AddMenuItem(menu->Items(), QStringLiteral("Добавить страницу с базовой формой")),
                       HintCommand(&TPagesLoader::AddPage), this);
    AddMenuItem(menu->Items(), QStringLiteral("-"));
    AddMenuItem(menu->Items(), QStringLiteral("Копировать текущую страницу"), QString(),
                Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem*) { CopyCurrentPage(); })));
    AddMenuItem(menu->Items(), QStringLiteral("Удалить текущую страницу"), QString(),
                Bind(fLife, std::function<void(TMenuItem*)>([this](TMenuItem*) { DeleteCurrentPage(); })));
}

void TPagesLoader::AddPage(const QString& FrameClassName)
{
    TPageControl* pages = PageControl;
    if (!pages || !XFrame || !Data)
        return;
    // The new element is created under Data, so the description already holds it when the page is
    // made.
    TXMLNode* element = XFrame->AddNewFrame(FrameClassName, Data);
    if (!element)
        return;
    // Renamed before the frame is made and the description saved.
    element->Name = QStringLiteral("PAGE");
    auto* frame = dynamic_cast<TGUIFrame*>(List->AddFrame(element->GetAttr(QStringLiteral("CLASS")), XFrame, element));
    TTabSheet* page = MakePage(frame, element);
    XFrame->Save();
    // Rendered at once, though this method does not make the page active; a frame that already has
    // its host, as after PageChange, is not rendered twice.
    if (frame && !frame->FrameComponent)
        frame->Render(page, TAccessRights());
}

void TPagesLoader::CopyCurrentPage()
{
    TPageControl* pages = PageControl;
    TGUIFrame* frame = pages ? PageFrame(pages->ActivePage()) : nullptr;
    // A frame of a base class alone has no description of its own to copy.
    if (frame && frame->FrameClass && frame->FrameClass->Data)
        SetClipboardText(frame->FrameClass->Data->FormattedCode(QStringLiteral(" ")));
}

void TPagesLoader::DeleteCurrentPage()
{
    TPageControl* pages = PageControl;
    TTabSheet* page = pages ? pages->ActivePage() : nullptr;
    if (!page)
        return;
    if (!ConfirmMessage(QStringLiteral("Удалить страницу %1?").arg(page->Caption())))
        return;
    // Held by a component reference because deleting the page may free the frame; the reference is
    // tested again before the list is asked to delete it.
    TComponentRef<TGUIFrame> frame = PageFrame(page);
    // Read now, while the frame surely exists; the element is needed after the frame is gone.
    TXMLNode* element = frame ? frame.get()->Data : nullptr;
    // Cleared first, since deleting the page can run PageChange, which would deactivate the frame
    // being removed.
    if (LastFrame.get() == frame.get())
        LastFrame = nullptr;
    // The page takes the frame's host frame with it; the page shown next is activated.
    delete page;
    if (TGUIFrame* gone = frame)
        List->DeleteFrame(gone);
    // Removed after the frame, whose Data points to this element.
    if (element && element->Parent)
        element->Parent->Nodes().DeleteNode(element);
    XFrame->Save();
}

} // namespace framework
