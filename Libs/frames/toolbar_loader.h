#pragma once

#include "Libs/frames/component_loader.h"

#include <cstdint>

class TMenuItem;

namespace framework {

class TVXMLTree;
class TXAction;

// The classes of the objects linked to a data class that its toolbar and grid menus
// list: documents to print and scenarios to run.
constexpr int32_t LinkedDocumentsClass = 200;
constexpr int32_t LinkedScenariosClass = 223;

// The loader of a grid's tool bar: one button per user action of the frame's data
// class. The grid's loader makes it, sets Tree and then prepares and loads it with the
// grid's own description.
class TToolbarLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;

    // Enables the buttons as the grid's focused row, the frame's master and its changes
    // say (after focus changes and loads).
    virtual void UpdateButtonStates() {}
    // Fills Menu with one item per object of LinkedClass (LinkedDocumentsClass or
    // LinkedScenariosClass) linked to Action's data class; a click prints the document or
    // runs the scenario on the frame.
    virtual void LoadLinkedObjectsMenu(TMenuItem* Menu, TXAction* Action, int32_t LinkedClass) {}

    // The grid whose focus enables the buttons.
    TComponentRef<TVXMLTree> Tree;
};

} // namespace framework
