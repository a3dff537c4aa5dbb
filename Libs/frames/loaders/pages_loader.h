#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/loaders/loader_menus.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <memory>

class TPageControl;
class TTabSheet;

namespace framework {

class TFrameList;

// The loader of a page control: one page per child element of the description, each
// showing a frame of the element's CLASS (captioned by CAPTION, else by its frame
// class). A page's frame is made at once but rendered when its page is first shown.
// Pages can be dragged onto other tabs to reorder them, and the popup adds, copies and
// deletes pages.
class TPagesLoader : public TComponentLoader
{
public:
    explicit TPagesLoader(TXView* AView);
    ~TPagesLoader() override;

    // Keeps the page control, hooks the drop of a tab on a tab and the popup menu.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // Frees the pages and their frames, makes one page with its frame per child element
    // and shows the first.
    void LoadComponent(TXMLNode* AData) override;

    // The active page became another: the last page's frame is deactivated, the active
    // page's frame activated, or rendered with no rights when it has no host frame yet.
    void PageChange();
    // A tab was dropped at Pos (the page control's coordinates): dropped on another tab,
    // the active page moves to that tab's place, its element in the description too, and
    // the frame is saved.
    void PageDrop(const TPoint& Pos);
    // Fills the popup menu when it is empty.
    void BuildPopup();
    // A page of a new frame of FrameClassName, as the user describes it (nothing when
    // they cancel): its element is named PAGE, the frame is saved and the page's frame
    // rendered.
    void AddPage(const QString& FrameClassName);
    // The active page's frame-class description, indented, to the clipboard.
    void CopyCurrentPage();
    // After the user confirms it, frees the active page with its frame and deletes its
    // element from the description; the frame is saved.
    void DeleteCurrentPage();

    // The frame shown on Page; null for a page without one or whose frame is gone.
    TGUIFrame* PageFrame(TTabSheet* Page) const;

    std::unique_ptr<TFrameList> List;
    TComponentRef<TPageControl> PageControl;
    TComponentRef<TGUIFrame> LastFrame;

private:
    // The page showing Frame, captioned from Element.
    TTabSheet* MakePage(TGUIFrame* Frame, TXMLNode* Element);
    void Unhook();

    TLoaderLife fLife = NewLoaderLife();
};

} // namespace framework
