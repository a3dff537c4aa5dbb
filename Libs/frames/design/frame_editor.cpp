/*
 * Builds the editor's form in code and links a tree of frames to an inspector. Run empties the
 * tree, starts a new name dictionary and adds the root's node; deeper levels appear through
 * TreeExpanding, which calls AddFrameNode for the children. Moving the focus hands the node's
 * element to the inspector, which edits it in place, and a change repaints the focused row. fNodes
 * ties tree nodes to frames and serves both expanding and saving. The tree and the inspector hold
 * plain pointers to elements, so ClearTree must run before those elements are freed.
 */
#include "Libs/frames/design/frame_editor.h"

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/model/frames.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/components/application_errors.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/menus/menus.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyle>
#include <algorithm>

namespace framework {

namespace {

constexpr int32_t ClientWidth = 812;
constexpr int32_t ClientHeight = 777;
constexpr int32_t ToolBarHeight = 38;
constexpr int32_t PropsWidth = 338;
constexpr TColor PropsColor = 16775673;
constexpr int32_t IconSize = 32;
// These are positions in the list MakeImages fills: 0 is the detailed view icon, 1 closing, 2
// saving. Reordering the icons there means changing these as well.
constexpr int32_t CloseImage = 1;
constexpr int32_t SaveImage = 2;

// The class description as the inspector shows it.
const char PropsSchema[] =
    "<xsd:element name=\"FRAME\"><xsd:complexType>"
    "<xsd:attribute name=\"NAME\" type=\"xsd:string\">"
    "<xsd:annotation><xsd:documentation>Название</xsd:documentation></xsd:annotation></xsd:attribute>"
    "<xsd:attribute name=\"CLASS\" type=\"xsd:string\">"
    "<xsd:annotation><xsd:documentation>Тип</xsd:documentation></xsd:annotation></xsd:attribute>"
    "<xsd:attribute name=\"CAPTION\" type=\"xsd:string\">"
    "<xsd:annotation><xsd:documentation>Заголовок</xsd:documentation></xsd:annotation></xsd:attribute>"
    "<xsd:attribute name=\"MASTER\" type=\"xsd:string\" id=\"@forms\">"
    "<xsd:annotation><xsd:documentation>Мастер-форма</xsd:documentation></xsd:annotation></xsd:attribute>"
    "<xsd:attribute name=\"DETAILFIELD\" type=\"xsd:string\">"
    "<xsd:annotation><xsd:documentation>Detail-поле</xsd:documentation></xsd:annotation></xsd:attribute>"
    "<xsd:attribute name=\"DATACLASS\" type=\"xsd:integer\" id=\"@classes\">"
    "<xsd:annotation><xsd:documentation>Класс данных</xsd:documentation></xsd:annotation></xsd:attribute>"
    "</xsd:complexType></xsd:element>";

// The tool bar's images: a frame, closing, saving.
std::unique_ptr<TCustomImageList> MakeImages()
{
    auto images = std::make_unique<TCustomImageList>(IconSize, IconSize);
    QStyle* style = QApplication::style();
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton, QStyle::SP_DialogSaveButton})
        images->Add(style->standardIcon(icon).pixmap(IconSize, IconSize).toImage());
    return images;
}

// The frames among the components Frame owns, in order.
std::vector<TXFrame*> OwnedFrames(const TXFrame& Frame)
{
    // Looks one level down only and skips components that are not frames. AddFrameNode uses it to
    // decide whether a node can be expanded and TreeExpanding to make the children, so the two
    // agree.
    std::vector<TXFrame*> frames;
    for (int32_t i = 0; i < Frame.ComponentCount(); ++i)
        if (auto* frame = dynamic_cast<TXFrame*>(Frame.Components(i)))
            frames.push_back(frame);
    return frames;
}

TToolButton* MakeButton(TFrameEditor* Owner, TToolBar* Bar, const char* Name, int32_t ImageIndex)
{
    auto* button = new TToolButton(Owner, Bar);
    button->SetName(QString::fromLatin1(Name));
    button->SetImageIndex(ImageIndex);
    Bar->AddButton(button);
    return button;
}

} // namespace

TFrameEditor::TFrameEditor(TComponent* AOwner, QWidget* Parent) : TForm(AOwner, Parent)
{
    SetName(QStringLiteral("FrameEditor"));
    SetCaption(QStringLiteral("Редактор форм"));

    ImageList1 = MakeImages();
    ToolBar1 = new TToolBar(this, this);
    ToolBar1->SetName(QStringLiteral("ToolBar1"));
    ToolBar1->SetImages(ImageList1.get());
    Savebtn = MakeButton(this, ToolBar1, "Savebtn", SaveImage);
    Savebtn->OnClick = [this](TObjectBase*) { SavebtnClick(Savebtn); };
    CloseBtn = MakeButton(this, ToolBar1, "CloseBtn", CloseImage);
    CloseBtn->SetHint(QStringLiteral("Закрыть"));
    CloseBtn->OnClick = [this](TObjectBase*) { CloseBtnClick(CloseBtn); };

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    // The items are offered but do nothing yet.
    const auto item = [this](const char* Name, const QString& Caption) {
        return AddNamedMenuItem(PopupMenu1->Items(), this, QString::fromLatin1(Name), Caption);
    };
    AddItem = item("AddItem", QStringLiteral("Добавить"));
    DeleteItem = item("DeleteItem", QStringLiteral("Удалить"));
    CopyItem = item("CopyItem", QStringLiteral("Создать копию"));
    ShowItem = item("ShowItem", QStringLiteral("Показать"));

    Tree = new TVXMLTree(this, this);
    Tree->SetName(QStringLiteral("Tree"));
    Tree->setAllColumnsShowFocus(true);
    // The columns keep the widths they are given and fill the tree without a frame.
    Tree->header()->setStretchLastSection(false);
    Tree->setFrameShape(QFrame::NoFrame);
    const auto column = [this](const QString& Caption, const QString& Field, int32_t Width) {
        TVirtualTreeColumn* c = Tree->Header().Columns().Add();
        c->SetText(Caption);
        c->SetHint(Field);
        c->SetWidth(Width);
    };
    // At the initial width the tree gets 812 - 338 = 474 pixels, which the two columns fill
    // exactly: 204 + 270.
    column(QStringLiteral("Заголовок"), QStringLiteral("CAPTION"), 204);
    column(QStringLiteral("Класс"), QStringLiteral("CLASS"), 270);
    Tree->SetPopupMenu(PopupMenu1);
    // Children are made after the view opened the node; the rows added then show below it.
    QObject::connect(Tree, &QTreeView::expanded, Tree, [this](const QModelIndex& Index) {
        // An exception must not pass through Qt's signal dispatch, hence the guard around this
        // handler and the next.
        RunGuarded([&] { TreeExpanding(Tree, TVirtualStringTree::NodeOf(Index)); });
    });
    // A Qt view gets a new selection model whenever its model is replaced, so this connection
    // holds for the model the tree has now.
    QObject::connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, Tree,
                     [this](const QModelIndex& Current, const QModelIndex&) {
                         RunGuarded([&] {
                             TreeFocusChanged(Tree, TVirtualStringTree::NodeOf(Current), Current.column());
                         });
                     });

    Props = new TNodescope(this, this);
    Props->SetName(QStringLiteral("Props"));
    Props->SetReadOnly(false);
    Props->SetColor(PropsColor);
    // The inspector is given a plain pointer; fSchema keeps the document alive until the
    // destructor has taken it back.
    fSchema = TXMLNode::CreateDoc(QString::fromUtf8(PropsSchema));
    Props->SetSchema(fSchema.get());
    Props->OnGetDictionary = [this](QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                                    std::shared_ptr<IXDictionary>& Dictionary) {
        PropsGetDictionary(Sender, Editor, Name, Dictionary);
    };
    // The tree shows the edited description's new texts.
    Props->OnChange = [this](QObject*, TXMLPropEditor*) {
        if (TVirtualNode* node = Tree->FocusedNode())
            Tree->InvalidateNode(node);
    };

    SetClientSize(ClientWidth, ClientHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed explicitly here.
    Realign();
}

TFrameEditor::~TFrameEditor()
{
    // The tree and the inspector let go of the elements before the form frees its own.
    ClearTree();
    Props->SetSchema(nullptr);
}

void TFrameEditor::resizeEvent(QResizeEvent* Event)
{
    TForm::resizeEvent(Event);
    Realign();
}

// The inspector keeps its width and the tree takes the rest. For 812 by 777 the tree is 474 wide,
// the inspector starts at x = 474, and both are 777 - 38 = 739 high. At a width of 300 the
// inspector shrinks to 300 and the tree to 0; the limits keep sizes from going negative.
void TFrameEditor::Realign()
{
    const int32_t w = width(), h = height();
    const int32_t below = std::max(h - ToolBarHeight, 0);
    const int32_t propsWidth = std::min(PropsWidth, w);
    ToolBar1->SetBounds(0, 0, w, ToolBarHeight);
    Tree->SetBounds(0, ToolBarHeight, w - propsWidth, below);
    Props->SetBounds(w - propsWidth, ToolBarHeight, propsWidth, below);
}

// The order matters: the inspector drops its element first, then the tree its nodes, and only then
// are the "D" elements freed that both may point to.
void TFrameEditor::ClearTree()
{
    Props->SetCurNode(nullptr);
    Tree->Clear();
    fNodes.clear();
    fDetailElements.clear();
}

void TFrameEditor::Run(TXFrame* AFrame)
{
    ClearTree();
    Frame = AFrame;
    // A new dictionary for each run, so names from an earlier root do not linger. It starts with
    // the root and grows as AddFrameNode makes further nodes. A null AFrame still opens the form,
    // with an empty tree.
    FormsDictionary = std::make_shared<TStringDictionary>();
    if (AFrame)
        AddFrameNode(AFrame, nullptr);
    DialogService().ShowModal(*this);
}

TVirtualNode* TFrameEditor::AddFrameNode(TXFrame* AFrame, TVirtualNode* ParentNode)
{
    TXMLNode* classData = AFrame->ClassData;
    if (classData)
        classData->Data = AFrame;
    TVirtualNode* node = Tree->AddChild(ParentNode, classData);
    fNodes[node] = {AFrame, false, false};
    if (FormsDictionary && !FormsDictionary->ContainsKey(AFrame->Name()))
        FormsDictionary->Add(AFrame->Name(), AFrame->Caption);
    // Only marks the node as expandable; the owned frames get their nodes in TreeExpanding, so a
    // large screen is not walked in full at the start.
    Tree->SetHasChildren(node, !OwnedFrames(*AFrame).empty());
    // The "D" node is made at once, so it comes before the owned frames. For a frame that owns X
    // and Y and has the detail frame Z, the node first holds just "D"; expanding it adds X and Y
    // after that, and expanding "D" adds Z.
    if (!AFrame->DetailFrames.empty()) {
        fDetailElements.push_back(TXMLNode::CreateDoc(QStringLiteral("<D CLASS=\"Detail формы\"/>")));
        // The pointer stays valid as the vector grows: growth moves the unique_ptrs, not the
        // elements they own.
        TXMLNode* element = fDetailElements.back().get();
        element->Data = AFrame;
        TVirtualNode* detail = Tree->AddChild(node, element);
        fNodes[detail] = {AFrame, true, false};
        Tree->SetHasChildren(detail, true);
    }
    return node;
}

void TFrameEditor::TreeExpanding(QObject*, TVirtualNode* Node)
{
    const auto found = fNodes.find(Node);
    if (found == fNodes.end() || found->second.Built)
        return;
    // Marked before the children are made, so an expansion that comes in meanwhile adds nothing
    // twice.
    found->second.Built = true;
    TXFrame* frame = found->second.Frame;
    if (!frame)
        return;
    const bool detail = found->second.Detail;
    // The conditional yields a temporary list, so the loop walks a copy that AddFrameNode cannot
    // disturb. Inserting into fNodes leaves its iterators valid too, as it is a std::map.
    for (TXFrame* child : detail ? frame->DetailFrames : OwnedFrames(*frame))
        AddFrameNode(child, Node);
}

void TFrameEditor::TreeFocusChanged(QObject*, TVirtualNode* Node, int32_t)
{
    // Data is the element given to AddChild: the frame's ClassData, or for a "D" node the editor's
    // own element, not the frame's description.
    Props->SetCurNode(Node ? static_cast<TXMLNode*>(Node->Data) : nullptr);
}

void TFrameEditor::PropsGetDictionary(QObject*, TXSDSchemaEditor* Editor, const QString& Name,
                                      std::shared_ptr<IXDictionary>& Dictionary)
{
    // The schema's MASTER attribute asks for this list, DATACLASS for "classes", which goes on to
    // the general lookup.
    if (Name == QStringLiteral("forms")) {
        Dictionary = FormsDictionary;
        return;
    }
    GetDictionary(AppServer, this, Editor, Name, Dictionary);
}

void TFrameEditor::SavebtnClick(QObject*)
{
    // The edits are already in ClassData, so saving is only a call on the frame. Without a focused
    // node, or for a frame that is not a TGUIFrame, the cast gives null and nothing happens.
    TXFrame* frame = NodeFrame(Tree->FocusedNode());
    if (auto* guiFrame = dynamic_cast<TGUIFrame*>(frame))
        guiFrame->Save();
}

void TFrameEditor::CloseBtnClick(QObject*)
{
    // Ends the modal loop in Run. Closing neither saves nor undoes: what was edited stays in the
    // frames' ClassData.
    close();
}

TXFrame* TFrameEditor::NodeFrame(TVirtualNode* Node) const
{
    const auto found = fNodes.find(Node);
    return found == fNodes.end() ? nullptr : found->second.Frame.get();
}

void InstallFrameEditor()
{
    // The editor lives on the stack for one modal run, and its destructor clears the tree when Run
    // returns. Installing again just replaces the hook.
    FrameDesignHooks().EditFrames = [](TXFrame* Root) {
        TFrameEditor editor;
        editor.Run(Root);
    };
}

} // namespace framework
