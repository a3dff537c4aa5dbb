#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "platform/virtual_tree/virtual_tree.h"

#include <QString>
#include <functional>
#include <memory>

class TCanvas;
class TMenuItem;
class TPopupMenu;
class TXMLNode;

namespace framework {

class TParser;
class TScriptValue;
class TToolbarLoader;
class TVXMLTree;
class TXAction;

// The loader of the data grid (TVXMLTree): its SQL, header, options, colour and
// format rules, script and toolbar.
//
// Preparing hooks the grid: its row focus drives the frame's detail frames and the
// script, its popup menu is built from the data class's actions each time it opens,
// its cells are painted and formatted by the COLORS rules, and its cell hints come from
// the script. The loader's end hands the grid its own handlers back.
//
// The script's hooks: "treeafterload"(frame, rows) after every load,
// "treefocuschanged"(frame, row or nil) after a focus move, and per column a function
// named as the column's field followed by "hint", whose result is the cell's hint (a
// text holding "DATAPACKET" is rendered as a report). What a hook raises is shown in
// the error box and the grid goes on.
class TTreeLoader : public TComponentLoader
{
public:
    explicit TTreeLoader(TXView* AView);
    ~TTreeLoader() override;

    // Takes the grid: its popup menu, designer click, focus, double click, after-load,
    // text and hint events (the focus-changed, double-click and after-load handlers it
    // had are kept and still run).
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // Reads the description into the grid, in this order: SQL, CHILDSQL, COLORCOLDELTA,
    // MASTERFIELD, RECURSIVE, INDEXATTR, IMAGES (the registered image list named by the
    // value followed by "images" gives the state images and, when taller, the node
    // height), HEADER, MULTILINE, MULTISELECT, FULLROWSELECT, EDIT, COLORS (rules hook
    // the painting when there are any), SCRIPT (compiled anew; a script that does not
    // compile leaves no procedures), SELECTFIRST, FILTER_DISABLED and TOOLBAR (unless
    // "false", the owner's component named as the grid followed by "Toolbar" gets a
    // toolbar loader, once).
    void LoadComponent(TXMLNode* AData) override;
    // Writes the grid's state back into the description, saves the frame and loads the
    // description again.
    void SaveComponent() override;
    // Saved data (Changed false) makes the focused row's text the one to go back to;
    // the toolbar is told either way.
    void DataChanged(bool Changed) override;
    // The header and rows of the packet text DP: its root's FIELDS child gives the
    // columns (the first 200 pixels wide, the others 100), a copy of its ROWDATA child
    // the rows. Without FIELDS it raises "Не найден раздел FIELDS в DATAPACKET"; text
    // that is no XML raises the parser's error.
    void AssignDatapacket(const QString& DP);

    // Whether the row matches the rule: the row's attribute FIELD against OP, an
    // operator ("=", "<", ">", "<=", ">=", "<>") followed by a number or a text in
    // single quotes. Numbers compare as numbers (a text that is none as 0), quoted texts
    // as texts; any other operator never matches.
    static bool RuleMatches(const TXMLNode& Rule, const TXMLNode* Row);

    // The grid's events as the loader handles them.
    void TreeFocusChanged(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column);
    void TreeFocusChanging(TVirtualStringTree* Sender, TVirtualNode* OldNode, TVirtualNode* NewNode, int32_t OldColumn,
                           int32_t NewColumn, bool& Allowed);
    void TreeDblClick(QObject* Sender);
    void TreeAfterLoad(QObject* Sender);
    void TreeGetText(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column, QString& CellText);
    QString TreeGetHint(TVirtualStringTree* Sender, TVirtualNode* Node, int32_t Column);
    void TreePaintText(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column);
    void TreeBeforeCellPaint(TVirtualStringTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column,
                             TVTCellPaintMode CellPaintMode, const TRect& CellRect, TRect& ContentRect);
    // Builds the grid's popup menu: the data class's actions, the column filter and,
    // while Shift is held, the design commands.
    void PopupMenuPopup(TPopupMenu* Sender);
    // A menu item's click: the item's action (or its parent's, the item's hint then
    // becoming the frame's SubAction) runs on the focused row and column.
    void RunAction(QObject* Sender);

    TComponentRef<TVXMLTree> T;
    std::unique_ptr<TToolbarLoader> TL;
    QString OldData;
    TVTFocusChangeEvent SaveTreeFocusChanged;
    std::function<void(QObject* Sender)> SaveTreeDblClick;
    TXMLNode* Colorers = nullptr;
    std::function<void(QObject* Sender)> OldAfterLoad;
    std::unique_ptr<TParser> Parser;
    bool SelectFirst = false;
    bool FilterDisabled = false;

private:
    // The popup's item of one action (with its sub-items), appended to Parent.
    TMenuItem* AddActionItem(TMenuItem* Parent, TXAction* Action, bool HasRow);
    // The dictionary sub-items of an action with a dictionary reference.
    void AddDictionaryItems(TMenuItem* Item, const QString& Reference);
    // Runs the script's procedure Name when it declares one; what it raises goes to the
    // error box. False when there is no such procedure.
    bool RunHook(const QString& Name, std::vector<TScriptValue>& Params);
    // The script's handle of an object; 0 for none.
    int32_t Handle(TObjectBase* Object);
    // The frame's detail frames are given Node's row (or none) with the host frame's
    // period, the row's text kept, and the script told.
    void FocusChangedTo(TVirtualNode* Node);

    // Shared with the menu items the loader makes: a click after the loader's end does
    // nothing.
    std::shared_ptr<TTreeLoader* const> fAlive = std::make_shared<TTreeLoader* const>(this);
};

} // namespace framework
