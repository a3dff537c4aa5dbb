#pragma once

#include "Libs/inspector/nodescope.h"
#include "platform/forms/form.h"

#include <QString>
#include <memory>
#include <vector>

class TButton;
class TDataSet;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TXMLNode;

namespace framework {

// One entry of the add menus: a declaration that may be added below a row, and its
// caption; a caption that starts with "*" is an element that occurs as often as it may.
struct TAddableDeclaration
{
    TXMLNode* Decl = nullptr;
    QString Entry;
};

// The XSD editor: a modal form that edits one XML data node against an XSD schema in
// an XML inspector (XP), optionally exchanging values with the current record of a data
// set. Its pop-up menu adds repeatable elements (short: required parts only, full: with
// the optional ones), deletes them, and copies and pastes the node as XML. OK checks
// the required fields first; any other close restores the node from the text saved when
// the run began, so nothing the user did remains.
//
// The editor never owns Node; Schema only for the duration of Run2. During Run the
// inspector shows Node, afterwards nothing.
class TXSDEditor : public TForm
{
public:
    explicit TXSDEditor(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TXSDEditor() override;

    // A new editor; a non-empty ACaption replaces the caption "XSDEditor".
    static std::unique_ptr<TXSDEditor> CreateWithCaption(TComponent* AOwner, const QString& ACaption);

    // Edits ANode against ASchema (an element declaration as the root of its schema);
    // with DS, fields named by declarations starting with "_" are copied into the node
    // first and, after OK with DS in edit or insert state, back. True for OK.
    bool Run(TXMLNode* ASchema, TXMLNode* ANode, TDataSet* DS);
    // Parses SchemaText (its errors propagate) and runs on ANode, or without one on a
    // new template instance of the schema; both live for this call only.
    bool Run2(const QString& SchemaText, TXMLNode* ANode);

    // Fired before the form shows, with the inspector as Sender.
    TNotifyEvent BeforeRun;
    // Fired when OK passed every check, with the form as Sender; raising keeps the form
    // open and shows the message in a notification window.
    TNotifyEvent BeforePost;

    TXMLNode* Schema = nullptr;
    TXMLNode* Node = nullptr;

    // The components.
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* AddShort = nullptr;
    TMenuItem* AddFull = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* DelItem = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* CopyItem = nullptr;
    TMenuItem* PasteItem = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* AddPanel = nullptr;
    TNodescope* XP = nullptr;

    // Copies between the data set's current record and ANode along Decl's content:
    // ToNode writes the node. Nothing happens deeper than 10 levels.
    void DataSetExchange(TDataSet& DS, TXMLNode& ANode, TXMLNode& Decl, int Depth, bool ToNode);
    // Fills the add menus from the current row and enables Delete.
    void PopupMenu1Popup();
    // The declarations that may be added below ANode, which Decl describes; required
    // elements missing from ANode are made on the way.
    void AddableDeclarations(TXMLNode& Decl, TXMLNode& ANode, std::vector<TAddableDeclaration>& List);
    // The declaration's documentation (after following a ref), else its name.
    QString DeclarationCaption(TXMLNode& Decl) const;
    // Adds the element of an add-menu item to the current row's node.
    void AA1Click(QObject* Sender);
    void DelItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void Button2Click();
    void FormCloseQuery(bool& CanClose);
    void FormActivate();
    // Whether every required field below ANode along Decl is filled; the first that is
    // not is named in a message box. Everything passes deeper than 10 levels.
    bool CheckRequired(TXMLNode& ANode, TXMLNode& Decl, int Depth);

    // The add-menu item's declaration; null for other items.
    static TXMLNode* ItemDeclaration(const TMenuItem* Item);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    // Places the panels as their alignment asks.
    void Realign();
    // The schema prefix ("xsd:"), from the schema's root.
    QString Prefix() const;
    // The child of the schema's root of that XSD kind ("element", "complexType") and
    // name; null for none (or for any kind with an empty Kind).
    TXMLNode* Global(const QString& Kind, const QString& Name) const;
    bool IsBuiltin(const QString& Type) const;
    void WalkAddable(TXMLNode& Container, TXMLNode& Top, TXMLNode& ANode, int& P, bool InChoice,
                     std::vector<TAddableDeclaration>& List, int Depth);
    bool CheckElement(TXMLNode& ANode, TXMLNode& Decl, const QString& Name, int Depth);
    void ExchangeElement(TDataSet& DS, TXMLNode& Element, TXMLNode& Decl, const QString& Name, int Depth,
                         bool ToNode);
};

} // namespace framework
