#pragma once

#include "platform/components/component.h"
#include "platform/forms/form.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QObject;
class TCustomImageList;
class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;
class TXMLNode;
struct TVirtualNode;

namespace framework {

class IXDictionary;
class TNodescope;
class TStringDictionary;
class TVXMLTree;
class TXFrame;
class TXSDSchemaEditor;

// The frame editor: a modal form that shows the frames of one screen as a tree (the root
// frame, the frames each frame owns, and under a "D" node of each frame its detail
// frames) and edits the class description of the focused frame (name, class, caption,
// master frame, detail field, data class) in an inspector. Saving writes the focused
// frame's description through the frame's own Save.
//
// A frame's node holds the frame's ClassData itself (the edits go straight into it) and
// sets its Data to the frame. The children of a node are made once, on its first
// expansion. The form owns the "D" elements and its inspector schema; the frames and
// their descriptions belong to the screen.
class TFrameEditor : public TForm
{
public:
    explicit TFrameEditor(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TFrameEditor() override;

    // Shows the frames of AFrame (the root of a screen) and runs the form modally through
    // the dialog service until it is closed.
    void Run(TXFrame* AFrame);
    // Adds AFrame's node below ParentNode (at the top level for null): the node shows the
    // frame's ClassData, whose Data becomes the frame; the frame's name and caption go
    // into FormsDictionary unless the name is there already. The node can be expanded
    // when the frame owns frames; a frame with detail frames gets a "D" child node, which
    // can be expanded too. The new node.
    TVirtualNode* AddFrameNode(TXFrame* AFrame, TVirtualNode* ParentNode);
    // On a node's first expansion: a frame node gets a node for each frame it owns, a "D"
    // node one for each detail frame of its frame, in order. Later expansions add nothing.
    void TreeExpanding(QObject* Sender, TVirtualNode* Node);
    // The inspector edits the focused node's element (nothing without a node).
    void TreeFocusChanged(QObject* Sender, TVirtualNode* Node, int32_t Column);
    // "forms" is FormsDictionary (frame name to caption); other names are looked up by the
    // application server.
    void PropsGetDictionary(QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                            std::shared_ptr<IXDictionary>& Dictionary);
    // Saves the frame of the focused node (a "D" node's frame for a "D" node); nothing
    // without a focused node.
    void SavebtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);

    // The frame a node stands for; null for a node of no frame.
    TXFrame* NodeFrame(TVirtualNode* Node) const;

    // The components.
    TToolBar* ToolBar1 = nullptr;
    TToolButton* Savebtn = nullptr;
    TToolButton* CloseBtn = nullptr;
    TVXMLTree* Tree = nullptr;
    TNodescope* Props = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* AddItem = nullptr;
    TMenuItem* DeleteItem = nullptr;
    TMenuItem* CopyItem = nullptr;
    TMenuItem* ShowItem = nullptr;
    std::unique_ptr<TCustomImageList> ImageList1;

    // Frame names with their captions, the dictionary of the master frame; made by Run.
    std::shared_ptr<TStringDictionary> FormsDictionary;
    // The root frame; not owned.
    TComponentRef<TXFrame> Frame;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // What a node stands for: its frame, whether it is the frame's "D" node, and whether
    // its children were made.
    struct TNodeInfo
    {
        TComponentRef<TXFrame> Frame;
        bool Detail = false;
        bool Built = false;
    };

    // Places the tool bar, the tree and the inspector for the client size.
    void Realign();
    // Forgets every node and what the inspector shows.
    void ClearTree();

    // The inspector's schema: one FRAME element with the class description's attributes.
    std::unique_ptr<TXMLNode> fSchema;
    // The elements of the "D" nodes.
    std::vector<std::unique_ptr<TXMLNode>> fDetailElements;
    std::map<TVirtualNode*, TNodeInfo> fNodes;
};

// Makes the design command "Редактор форм" open the frame editor on the screen's root
// frame and wait until it is closed.
void InstallFrameEditor();

} // namespace framework
