#pragma once

#include "Libs/frames/frame/component_loader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TActionList;
class TMenuItem;
class TToolBar;
class TToolButton;

namespace framework {

class TVXMLTree;
class TXAction;

// The classes of the objects linked to a data class that its toolbar and grid menus
// list: documents to print and scenarios to run.
constexpr int32_t LinkedDocumentsClass = 200;
constexpr int32_t LinkedScenariosClass = 223;

// One button of a grid's tool bar: the action it runs and the button (which the bar
// holds; it reads as null once freed).
class TXToolBarItem : public TObjectBase
{
public:
    TXAction* Action = nullptr;
    TComponentRef<TToolButton> Button;
    // Kept for the stored layout of the item; nothing calls it.
    std::function<void(TObjectBase* Sender)> Method;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXToolBarItem>& PropertyTable();
};

// The loader of a grid's tool bar: one button per user action of the frame's data
// class. The grid's loader makes it, sets Tree and then prepares and loads it with the
// grid's own description; the bar has no description of its own.
//
// Buttons run their action on the grid's focused row through the frame's
// ExecuteAction; actions with sub-actions, with a dictionary, and the PRINT and SCEN
// operations get drop-down menus. An action with a shortcut text gets an action of AL
// with that shortcut, carried by its button.
class TToolbarLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
    ~TToolbarLoader() override;

    // Keeps the tool bar besides the base's.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // Keeps the description and builds the buttons (UpdateToolbar), then sets their
    // states. What goes wrong is shown in the error box; the frame stays usable.
    void LoadComponent(TXMLNode* AData) override;
    // Every SAVE button is enabled exactly while there are changes.
    void DataChanged(bool Changed) override;

    // Frees the buttons, their menus and the shortcut actions made before, then makes
    // one button per user action of the frame's data class, in order, and shows the
    // bar exactly when it has buttons. A data class the model lacks raises "Класс %d
    // не найден". An action whose dictionary cannot be had gets no button.
    void UpdateToolbar();
    // Enables the buttons as the grid's focused row, the frame's master and its changes
    // say (after focus changes and loads): all disabled while the frame has a master
    // but no MasterData; otherwise record-bound ones only with a focused row, and an
    // enabled SAVE only while the frame has changes. Drop-down items follow their
    // button.
    virtual void UpdateButtonStates();
    // Fills Menu with one item per object of LinkedClass (LinkedDocumentsClass or
    // LinkedScenariosClass) linked to Action's data class; a click prints the document or
    // runs the scenario on the frame.
    virtual void LoadLinkedObjectsMenu(TMenuItem* Menu, TXAction* Action, int32_t LinkedClass);
    // Runs the action of a button, menu item or shortcut action on the grid's focused
    // row and column through the frame's ExecuteAction. A menu item without an action
    // of its own runs its parent's, with the frame's SubAction set to the item's hint
    // (the dictionary key). An action whose schema is named "*" runs its sub-action for
    // the row's TYPE.
    void RunAction(TObjectBase* Sender);

    TComponentRef<TToolBar> ToolBar;
    std::vector<std::unique_ptr<TXToolBarItem>> Items;
    // Kept for the stored layout of the loader; nothing sets it.
    TComponentRef<TToolButton> PrintBtn;
    // The grid whose focus enables the buttons.
    TComponentRef<TVXMLTree> Tree;
    // The shortcut actions, made on the first update and owned by the bar's owner.
    TComponentRef<TActionList> AL;

private:
    // Frees the items, their buttons and the shortcut actions.
    void ClearItems();
    // RunAction for buttons, shortcut actions and menu items, doing nothing once the
    // loader is gone.
    std::function<void(TObjectBase* Sender)> RunHandler();
    std::function<void(QObject* Sender)> MenuRunHandler();
    // The action of Items (or one of their sub-actions) whose address Tag holds; null
    // for none.
    TXAction* KnownAction(intptr_t Tag) const;

    std::shared_ptr<TToolbarLoader* const> fAlive = std::make_shared<TToolbarLoader* const>(this);
};

} // namespace framework
