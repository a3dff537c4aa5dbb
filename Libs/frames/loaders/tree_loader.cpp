/*
 * Binds a data grid to its XML description and keeps the frame around it in step. Preparing swaps
 * in the grid's event handlers, loading copies the description into the grid and builds the script
 * parser and toolbar loader, and saving writes grid state back and loads again. A load or a focus
 * move then flows from the grid's event to the toolbar, the detail frames and the script hooks.
 * OldData ties the focus and change events together: it holds the focused row's text, so that
 * cancelled edits can be undone. Preparing has to come before loading, since loading does nothing
 * to the grid until T is set.
 */
#include "Libs/frames/loaders/tree_loader.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/frames/loaders/toolbar_loader.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/model/views.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script/script_value.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "html/reports/document/report_document.h"
#include "platform/controls/frame.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/images/named_image_lists.h"
#include "platform/menus/menus.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/interface_cast.h"
#include "platform/runtime/text_compare.h"

namespace framework {

namespace {

// Options are compared with this text exactly, case included, so "True" or "1" in a description
// counts as off.
const QString True = QStringLiteral("true");

QString BoolText(bool Value)
{
    return Value ? True : QStringLiteral("false");
}

// The text of the description's child element Name; empty without one.
QString ChildText(TXMLNode* Data, const QString& Name)
{
    const TXMLNode* child = Data->Nodes().NodebyName(Name);
    // A node of that name that is not an element counts as missing, so callers cannot tell an
    // absent element from an empty one.
    return child && child->NodeType == ntNode ? child->Value() : QString();
}

// Sets the text of the description's child element Name, appending the element when
// it is missing.
void SetChildText(TXMLNode* Data, const QString& Name, const QString& Text)
{
    TXMLNode* child = Data->Nodes().NodebyName(Name);
    if (!child || child->NodeType != ntNode)
        child = Data->Nodes().AddNode(Name, QString());
    child->SetValue(Text);
}

} // namespace

TTreeLoader::TTreeLoader(TXView* AView) : TComponentLoader(AView) {}

TTreeLoader::~TTreeLoader()
{
    // The grid may outlive the loader: it gets back what it had and loses the rest.
    if (TVXMLTree* tree = T) {
        // The handlers installed by the loader capture a raw this, so none may stay on a grid that
        // lives longer. T reads as null when the grid went first, and there is then nothing to
        // hand back.
        tree->OnFocusChanged = SaveTreeFocusChanged;
        tree->OnDblClick = SaveTreeDblClick;
        tree->AfterLoad = OldAfterLoad;
        tree->OnFocusChanging = nullptr;
        tree->OnGetText = nullptr;
        tree->OnGetHint = nullptr;
        tree->OnPaintText = nullptr;
        tree->OnBeforeCellPaint = nullptr;
        tree->OnDesigner = nullptr;
        if (TPopupMenu* menu = tree->PopupMenu())
            menu->OnPopup = nullptr;
    }
    // The toolbar's loader refers to the grid and the frame; it goes first.
    TL.reset();
}

// Call this once per grid. A second call would save the loader's own handlers as the grid's
// earlier ones, and TreeFocusChanged, for one, would then call itself without end.
void TTreeLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    TVXMLTree* tree = dynamic_cast<TVXMLTree*>(C);
    // A component of another class leaves T null, which the other methods check before they touch
    // the grid.
    T = tree;
    if (!tree)
        return;
    if (TPopupMenu* menu = tree->PopupMenu())
        menu->OnPopup = [this](TPopupMenu* Sender) { PopupMenuPopup(Sender); };
    tree->OnDesigner = [this](QObject* Sender) { DesignerClick(Sender); };
    // The saving has to come before the assignments below, which overwrite these three handlers.
    SaveTreeFocusChanged = tree->OnFocusChanged;
    SaveTreeDblClick = tree->OnDblClick;
    OldAfterLoad = tree->AfterLoad;
    tree->OnFocusChanged = [this](TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column) {
        TreeFocusChanged(Sender, Node, Column);
    };
    tree->OnDblClick = [this](QObject* Sender) { TreeDblClick(Sender); };
    tree->AfterLoad = [this](QObject* Sender) { TreeAfterLoad(Sender); };
    // Unlike the three events above, this one and the two after it are not chained: a handler the
    // grid already had is replaced, and the destructor leaves the event empty.
    tree->OnFocusChanging = [this](TVirtualStringTree* Sender, TVirtualNode* OldNode, TVirtualNode* NewNode,
                                   int32_t OldColumn, int32_t NewColumn, bool& Allowed) {
        TreeFocusChanging(Sender, OldNode, NewNode, OldColumn, NewColumn, Allowed);
    };
    tree->OnGetText = [this](TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column, QString& CellText) {
        TreeGetText(Sender, Node, Column, CellText);
    };
    tree->OnGetHint = [this](TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column) {
        return TreeGetHint(Sender, Node, Column);
    };
}

// Runs for the first load and again at the end of each SaveComponent, so every step has to bear
// repeating. A missing true/false option is switched off, while a missing COLORCOLDELTA, IMAGES or
// HEADER leaves what the grid has now.
void TTreeLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    TVXMLTree* tree = T;
    if (!tree || !AData)
        return;
    const auto attr = [AData](const char* Name) { return AData->GetAttr(QString::fromLatin1(Name)); };

    tree->SetSQLText(ChildText(AData, QStringLiteral("SQL")));
    tree->SetSQLChildText(ChildText(AData, QStringLiteral("CHILDSQL")));
    if (const QString delta = attr("COLORCOLDELTA"); !delta.isEmpty())
        tree->SetColorColDelta(StrToInt(delta));
    tree->MasterField = attr("MASTERFIELD");
    tree->Recursive = attr("RECURSIVE") == True;
    tree->IndexAttr = attr("INDEXATTR");
    if (const QString images = attr("IMAGES"); !images.isEmpty()) {
        tree->ImagesName = images;
        TCustomImageList* list = FindImageList(images + QStringLiteral("images"));
        tree->SetStateImages(list);
        // The node height only grows: with a default of 18, a list 24 high raises it to 24 and one
        // 16 high leaves it at 18. An unknown list name gives null, hence the check.
        if (list && list->Height() > tree->DefaultNodeHeight())
            tree->SetDefaultNodeHeight(list->Height());
    }
    if (const TXMLNode* header = AData->Nodes().NodebyName(QStringLiteral("HEADER"));
        header && header->NodeType == ntNode)
        tree->XMLtoHeader(header->Code());
    tree->SetHTMLMultiline(attr("MULTILINE") == True);
    tree->SetMultiSelect(attr("MULTISELECT") == True);
    tree->SetFullRowSelect(attr("FULLROWSELECT") == True);
    tree->SetEditable(attr("EDIT") == True);

    // Colorers points into the description and is no copy, so the description has to outlive its
    // use in painting. Each load looks it up afresh.
    Colorers = AData->Nodes().NodebyName(QStringLiteral("COLORS"));
    if (Colorers && Colorers->NodeType != ntNode)
        Colorers = nullptr;
    // COLORS may hold nothing but text or comments, so painting is hooked only once a child
    // element is found. Without rules, cells are drawn with no call into the loader.
    bool rules = false;
    if (Colorers)
        for (int32_t i = 0; i < Colorers->Count() && !rules; ++i)
            rules = Colorers->GetNodebyIndex(i)->NodeType == ntNode;
    if (rules) {
        tree->OnPaintText = [this](TVirtualStringTree* Sender, TCanvas* Canvas, TVirtualNode* Node, int32_t Column) {
            TreePaintText(Sender, Canvas, Node, Column);
        };
        tree->OnBeforeCellPaint = [this](TVirtualStringTree* Sender, TCanvas* Canvas, TVirtualNode* Node,
                                         int32_t Column, TVTCellPaintMode Mode, const TRect& CellRect,
                                         TRect& ContentRect) {
            TreeBeforeCellPaint(Sender, Canvas, Node, Column, Mode, CellRect, ContentRect);
        };
    } else {
        // Needed on a reload: rules that were there last time may be gone, and the old hooks would
        // still be set.
        tree->OnPaintText = nullptr;
        tree->OnBeforeCellPaint = nullptr;
    }
    // New rules change how cells look without any change to the rows, so a repaint is requested
    // here.
    tree->viewport()->update();

    // With no script Parser stays null, and RunHook, Handle and TreeGetHint take that as their
    // signal to do nothing. Handles come from the parser's own Objects, so those given out by the
    // previous parser end with it.
    Parser.reset();
    if (const QString script = ChildText(AData, QStringLiteral("SCRIPT")); !script.isEmpty()) {
        Parser = std::make_unique<TParser>(script);
        try {
            Parser->Compile();
        } catch (const std::exception&) {
            // A script that does not compile declares nothing.
            Parser = std::make_unique<TParser>(QString());
        }
        // The variables are set after compiling, so that the empty parser put in place of a failed
        // one receives them too. Handle needs Parser to exist already and returns 0 until it does.
        TParser& parser = *Parser;
        if (AppServer) {
            parser.SetVariable(QStringLiteral("appserver"), TScriptValue(Handle(AppServer->SOAPClient())));
            TXConnection* connection = AppServer->DBConnection();
            parser.SetVariable(QStringLiteral("connection"), TScriptValue(Handle(connection)));
            parser.SetVariable(QStringLiteral("qselect"),
                               TScriptValue(Handle(connection ? connection->QSelect() : nullptr)));
            parser.SetVariable(QStringLiteral("qupdate"),
                               TScriptValue(Handle(connection ? connection->QUpdate() : nullptr)));
            parser.SetVariable(QStringLiteral("userid"), TScriptValue(AppServer->UserID));
        }
        parser.SetVariable(QStringLiteral("view"), TScriptValue(Handle(View)));
    }

    SelectFirst = attr("SELECTFIRST") == True;
    FilterDisabled = attr("FILTER_DISABLED") == True;

    // The check on TL keeps one toolbar loader through reloads; a later load neither rebuilds the
    // buttons nor looks for the bar again.
    if (attr("TOOLBAR") != QStringLiteral("false") && !TL) {
        TComponent* owner = tree->Owner();
        auto* toolbar = owner ? dynamic_cast<TToolBar*>(owner->FindComponent(tree->Name() + QStringLiteral("Toolbar")))
                              : nullptr;
        if (toolbar) {
            TL = std::make_unique<TToolbarLoader>(View);
            // Tree is set first because the button states depend on the grid's focused row.
            TL->Tree = tree;
            TL->PrepareComponent(toolbar, XFrame);
            TL->LoadComponent(AData);
            if (toolbar->ButtonCount() > 0) {
                toolbar->setVisible(true);
                TL->UpdateButtonStates();
            }
        }
    }
}

// Options not written here, such as EDIT, SELECTFIRST and FILTER_DISABLED, keep the description's
// values, and the reload at the end applies those to the grid again.
void TTreeLoader::SaveComponent()
{
    TVXMLTree* tree = T;
    if (!tree || !Data)
        return;
    SetChildText(Data, QStringLiteral("SQL"), tree->SQLText());
    SetChildText(Data, QStringLiteral("CHILDSQL"), tree->SQLChildText());
    Data->SetAttr(QStringLiteral("MASTERFIELD"), tree->MasterField);
    Data->SetAttr(QStringLiteral("RECURSIVE"), BoolText(tree->Recursive));
    Data->SetAttr(QStringLiteral("MULTILINE"), BoolText(tree->HTMLMultiline()));
    Data->SetAttr(QStringLiteral("INDEXATTR"), tree->IndexAttr);
    Data->SetAttr(QStringLiteral("IMAGES"), tree->ImagesName);
    Data->SetAttr(QStringLiteral("COLORCOLDELTA"), IntToStr(tree->ColorColDelta()));
    // Empty values remove the attributes.
    Data->SetAttr(QStringLiteral("MULTISELECT"), tree->MultiSelect() ? True : QString());
    Data->SetAttr(QStringLiteral("FULLROWSELECT"), tree->FullRowSelect() ? True : QString());
    std::unique_ptr<TXMLNode> header = TXMLNode::CreateDoc(tree->HeadertoXML());
    // An existing header is replaced where it stands, so repeated saves do not pile up HEADER
    // elements. Either branch takes ownership of the new node.
    if (TXMLNode* old = Data->Nodes().NodebyName(QStringLiteral("HEADER")); old && old->NodeType == ntNode)
        Data->ReplaceNode(old, std::move(header));
    else
        Data->Nodes().AddChild(std::move(header));
    if (XFrame)
        XFrame->Save();
    // Reloading renews what was derived from the description, such as Colorers, the compiled
    // script and the paint hooks.
    LoadComponent(Data);
}

void TTreeLoader::DataChanged(bool Changed)
{
    // While Changed is true OldData is left alone, so it still holds the row as it was before the
    // edits. It is also left as it is when no row has focus.
    if (TVXMLTree* tree = T; tree && !Changed)
        if (TVirtualNode* node = tree->FocusedNode())
            OldData = tree->XML(node)->Code();
    if (TL)
        TL->DataChanged(Changed);
}

void TTreeLoader::AssignDatapacket(const QString& DP)
{
    TVXMLTree* tree = T;
    if (!tree)
        return;
    const std::unique_ptr<TXMLNode> packet = TXMLNode::CreateDoc(DP);
    TXMLNode* fields = packet->Nodes().NodebyName(QStringLiteral("FIELDS"));
    // Checked before the grid is touched, so a packet without FIELDS leaves the present header and
    // rows in place.
    if (!fields || fields->NodeType != ntNode)
        throw Exception(QStringLiteral("Не найден раздел FIELDS в DATAPACKET"));
    // Counts elements only, while i counts all nodes. With text between the fields, three fields
    // still get positions 0, 1 and 2 and widths 200, 100 and 100.
    int32_t index = 0;
    for (int32_t i = 0; i < fields->Count(); ++i) {
        TXMLNode* field = fields->GetNodebyIndex(i);
        if (field->NodeType != ntNode)
            continue;
        field->SetAttr(QStringLiteral("HINT"), field->GetAttr(QStringLiteral("NAME")));
        field->SetAttr(QStringLiteral("TEXT"), field->GetAttr(QStringLiteral("CAPTION")));
        field->SetAttr(QStringLiteral("POSITION"), IntToStr(index));
        field->SetAttr(QStringLiteral("WIDTH"), index == 0 ? QStringLiteral("200") : QStringLiteral("100"));
        ++index;
    }
    tree->XMLtoHeader(fields->Code());
    const TXMLNode* rows = packet->Nodes().NodebyName(QStringLiteral("ROWDATA"));
    // The rows are parsed into a document of their own because packet, which owns the originals,
    // is destroyed on return. A packet without ROWDATA loads an empty set, which clears the way
    // for a header with no rows.
    std::unique_ptr<TXMLNode> copy = rows && rows->NodeType == ntNode ? TXMLNode::CreateDoc(rows->Code())
                                                                      : TXMLNode::CreateDoc(QStringLiteral("<ROWDATA/>"));
    // The grid takes the copy over: it has no parent.
    tree->LoadfromXML(copy.release(), nullptr);
}

// The number has meaning only to the current Parser. Callers may build parameters without checking
// for a script, as they just get 0.
int32_t TTreeLoader::Handle(TObjectBase* Object)
{
    return Parser ? Parser->Objects.Borrow(Object) : 0;
}

bool TTreeLoader::RunHook(const QString& Name, std::vector<TScriptValue>& Params)
{
    if (!Parser)
        return false;
    const int32_t index = Parser->ProcIndex(Name);
    if (index < 0)
        return false;
    // The hooks run inside grid events, so nothing may escape into the grid's code. A hook that
    // raised still returns true: the result says that the procedure exists, not that it succeeded.
    try {
        Parser->RunProc(Name, index, &Params, int32_t(Params.size()));
    } catch (...) {
        ShowErrorMessage(CurrentExceptionText());
    }
    return true;
}

// The order matters: the grid's earlier handler and the script see the new rows first, then the
// master's search may move the focus, and only if no row has focus after that is a default chosen.
void TTreeLoader::TreeAfterLoad(QObject* Sender)
{
    if (OldAfterLoad)
        OldAfterLoad(Sender);
    TVXMLTree* tree = T;
    if (!tree)
        return;
    std::vector<TScriptValue> params{TScriptValue(Handle(XFrame)), TScriptValue(Handle(tree->LoadData))};
    RunHook(QStringLiteral("treeafterload"), params);

    if (auto* master = XFrame ? dynamic_cast<TGUIFrame*>(XFrame->Master()) : nullptr)
        if (const TXMLNode* search = master->SearchData())
            if (const TXMLNodeList* attributes = search->AttributesIfAny()) {
                const int32_t columns = tree->Header().Columns().Count();
                bool located = false;
                // The first search attribute that has a value and matches a column decides, and
                // the rest are ignored. With CODE="" and NAME="Pump", CODE is skipped and the
                // frame is asked to locate "NAME", "Pump".
                for (int32_t a = 0; a < attributes->Count() && !located; ++a) {
                    const TXMLNode* attribute = attributes->Nodes(a);
                    const QString value = attribute->Value();
                    if (value.isEmpty())
                        continue;
                    for (int32_t c = 0; c < columns && !located; ++c)
                        if (SameText(tree->FieldName(c), attribute->Name)) {
                            XFrame->Locate(AnsiUpperCase(attribute->Name), value);
                            // Set whether or not Locate finds a row, so a failed search does not
                            // fall through to the next attribute.
                            located = true;
                        }
                }
            }

    // A focus already set, by the search for instance, is respected. Otherwise the first root is
    // taken if SelectFirst asks for it, and in the remaining cases the detail frames, toolbar and
    // script are told explicitly that there is no row.
    if (!tree->FocusedNode()) {
        if (tree->RootNodeCount() > 0 && SelectFirst) {
            TVirtualNode* first = tree->RootNode()->Children.front().get();
            tree->SetFocusedNode(first);
            tree->SetSelected(first, true);
        } else {
            FocusChangedTo(nullptr);
        }
    }
    // A lone root with children is opened so that its contents show at once; with two or more
    // roots nothing is expanded.
    if (tree->RootNodeCount() == 1) {
        TVirtualNode* only = tree->RootNode()->Children.front().get();
        if (!only->Children.empty())
            tree->SetExpanded(only, true);
    }
}

void TTreeLoader::TreeFocusChanged(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column)
{
    if (SaveTreeFocusChanged)
        SaveTreeFocusChanged(Sender, Node, Column);
    FocusChangedTo(Node);
}

// Reached from focus events and from a load that ends without focus. Without a frame nothing
// happens, not even the script hook.
void TTreeLoader::FocusChangedTo(TVirtualNode* Node)
{
    TVXMLTree* tree = T;
    if (!tree || !XFrame)
        return;
    if (TL)
        TL->UpdateButtonStates();
    // Both ends stay 0 when the frame has no host component, and the detail frames then receive
    // that zero period.
    TDateTime start = 0;
    TDateTime end = 0;
    if (TFrame* host = XFrame->FrameComponent)
        InterfaceCast<IXFrame2>(host).GetPeriod(start, end);
    TXMLNode* row = Node ? tree->XML(Node) : nullptr;
    XFrame->NotifyDetailFrames(row, start, end);
    // Taken before the hook runs, so undoing returns the row to its state before any change the
    // script makes to it. With no row the text is empty, which TreeFocusChanging reads as nothing
    // to restore.
    OldData = row ? row->Code() : QString();
    std::vector<TScriptValue> params{TScriptValue(Handle(XFrame)), TScriptValue(Handle(row))};
    RunHook(QStringLiteral("treefocuschanged"), params);
}

// Runs before the focus moves, while OldData still belongs to the row being left. Refusing to
// discard the edits vetoes the move and keeps both the edits and the change flag.
void TTreeLoader::TreeFocusChanging(TVirtualStringTree*, TVirtualNode* OldNode, TVirtualNode*, int32_t, int32_t,
                                    bool& Allowed)
{
    if (!XFrame || !XFrame->HasChanges)
        return;
    if (!ConfirmMessage(QStringLiteral("Отменить изменения?"))) {
        Allowed = false;
        return;
    }
    TVXMLTree* tree = T;
    // The row's node is refilled in place, not replaced, so the grid keeps the same node. This
    // comes before DataChanged(false), because that call on this loader records the focused row's
    // text as the one to go back to.
    if (tree && OldNode && !OldData.isEmpty())
        tree->XML(OldNode)->Assign(*TXMLNode::CreateDoc(OldData));
    XFrame->DataChanged(false);
}

void TTreeLoader::TreeDblClick(QObject* Sender)
{
    // FilterDisabled works by holding back the grid's earlier double-click handler; the loader
    // adds no action of its own.
    if (!FilterDisabled && SaveTreeDblClick)
        SaveTreeDblClick(Sender);
}

QString TTreeLoader::TreeGetHint(TVirtualStringTree*, TVirtualNode* Node, int32_t Column)
{
    TVXMLTree* tree = T;
    if (!tree || !Parser || tree->RootNodeCount() == 0)
        return QString();
    // For a column whose field is NAME the script function looked up is "NAMEhint". A column
    // without such a function gets an empty hint.
    const QString name = tree->FieldName(Column) + QStringLiteral("hint");
    const int32_t index = Parser->ProcIndex(name);
    if (index < 0)
        return QString();
    try {
        // The function is called without parameters and reads its context from these variables, so
        // they are set anew for each hint. They hold 0 where there is no row, table or master
        // data.
        Parser->SetVariable(QStringLiteral("current"), TScriptValue(Handle(Node ? tree->XML(Node) : nullptr)));
        Parser->SetVariable(QStringLiteral("tabledata"), TScriptValue(Handle(tree->Rows)));
        Parser->SetVariable(QStringLiteral("masterdata"),
                            TScriptValue(Handle(XFrame ? XFrame->MasterData : nullptr)));
        QString hint = ValueToText(Parser->RunProc(name, index, nullptr, 0));
        // A result that holds a data packet is turned into a rendered report; other text is shown
        // as it is. Rendering sits inside the try block, so its errors also go to the error box
        // and the hint comes back empty.
        if (hint.contains(QStringLiteral("DATAPACKET"))) {
            THtReportDocument report;
            report.Parse(hint);
            hint = report.Render();
        }
        return hint;
    } catch (...) {
        ShowErrorMessage(CurrentExceptionText());
    }
    return QString();
}

} // namespace framework
