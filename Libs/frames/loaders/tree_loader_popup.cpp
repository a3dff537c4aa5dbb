// The grid's popup menu: built from the data class's actions each time it opens, and
// the click that runs an action on the focused row.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/toolbar_loader.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/common/input_state.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/lists/string_list.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace framework {

namespace {

// The Tag of the items the builder makes besides the actions' (separators, the column
// filter, "Операции"): like every tagged item they go when the menu is built again.
constexpr intptr_t BuiltItemTag = 99;

// Parent takes the finished item, so callers may change the result but must not add it again. A
// Tag of 0 tells RunAction to look for the action on the parent item.
TMenuItem* AddItem(TMenuItem* Parent, const QString& Caption, intptr_t Tag)
{
    auto* item = new TMenuItem;
    item->SetCaption(Caption);
    item->SetTag(Tag);
    Parent->Add(item);
    return item;
}

// Whether the action chooses its sub-action by the row's TYPE (its schema is named "*").
bool ChoosesByType(TXAction& Action)
{
    // An action without sub-actions has nothing to choose from, so its schema is not asked for.
    if (Action.SubActions.empty())
        return false;
    const TXMLNode* schema = Action.SchemaNode();
    return schema && schema->GetAttr(QStringLiteral("name")) == u"*";
}

} // namespace

// Tags decide what survives a new opening: items with Tag 0 at the top level stay, and the others
// are deleted and built afresh from the current row, changes and user. The order is actions,
// column filter, then the Shift commands.
void TTreeLoader::PopupMenuPopup(TPopupMenu*)
{
    TVXMLTree* tree = T;
    TPopupMenu* menu = tree ? tree->PopupMenu() : nullptr;
    if (!menu)
        return;
    TMenuItem* root = menu->Items();
    // Counting down keeps the indexes still to be visited valid while items are deleted.
    for (int32_t i = root->Count() - 1; i >= 0; --i)
        if (root->Items(i)->Tag() != 0)
            delete root->Items(i);

    // Read once, so that the actions and their sub-actions are enabled by the same focus state.
    const bool hasRow = tree->FocusedNode() != nullptr;
    if (XFrame && XFrame->DataClass > 0) {
        // A missing view or model gives no class, just as an unknown number does, and both end in
        // the exception below. A DataClass of 0 or less skips the actions altogether.
        TXClass* dataClass = XFrame->View && XFrame->View->Model ? XFrame->View->Model->Classes.Find(XFrame->DataClass)
                                                                 : nullptr;
        if (!dataClass)
            throw Exception(QStringLiteral("Класс %1 не найден").arg(XFrame->DataClass));
        // Without an application server the actions are those of user 0.
        const int32_t user = AppServer ? AppServer->UserID.toInt() : 0;
        bool first = true;
        int32_t group = 0;
        for (TXAction* action : dataClass->UserActions(user)) {
            if (!action->Operation)
                continue;
            // A separator goes in where the group changes from one action to the next: groups 1,
            // 1, 2 give one separator, before the third action. The flag first keeps it from
            // heading the list when the first group is not 0.
            if (!first && action->Operation->GroupIndex != group)
                AddItem(root, QStringLiteral("-"), BuiltItemTag);
            first = false;
            group = action->Operation->GroupIndex;
            // Declared outside the try block so that the handler can delete it. It is still null
            // when AddActionItem throws, as that method deletes its own item, and deleting null
            // does nothing.
            TMenuItem* item = nullptr;
            try {
                item = AddActionItem(root, action, hasRow);
                const TXOperation& operation = *action->Operation;
                // This can only switch the item off further: a SAVE item already disabled for want
                // of a row stays disabled even when there are changes.
                if (operation.Name == u"SAVE" && item->isEnabled())
                    item->setEnabled(XFrame->HasChanges || XFrame->HasGlobalChanges);
                // In a frame with a master, the actions wait until master data is there. This
                // comes after the SAVE test and overrides it.
                if (XFrame->Master() && !XFrame->MasterData)
                    item->setEnabled(false);
                // The first case that fits decides the submenu. A dictionary reference wins over
                // sub-actions, and an action that chooses by type gets no submenu because
                // RunAction picks the sub-action from the row at the click.
                if (const QString reference = action->DictionaryReference(); !reference.isEmpty())
                    AddDictionaryItems(item, reference);
                else if (ChoosesByType(*action))
                    ;
                else if (!action->SubActions.empty())
                    for (const auto& sub : action->SubActions)
                        AddActionItem(item, sub.get(), hasRow);
                else if (operation.Name == u"PRINT" && TL)
                    TL->LoadLinkedObjectsMenu(item, action, LinkedDocumentsClass);
                else if (operation.Name == u"SCEN" && TL)
                    TL->LoadLinkedObjectsMenu(item, action, LinkedScenariosClass);
            } catch (const std::exception&) {
                // An action whose item cannot be built is left out.
                delete item;
            }
        }
    }

    if (!FilterDisabled) {
        TMenuItem* filter = AddItem(root, QStringLiteral("Фильтр по колонке"), BuiltItemTag);
        // The menu item can outlive the loader, so the click holds a weak reference and does
        // nothing when lock gives null. The other click handlers here follow the same pattern.
        const std::weak_ptr<TTreeLoader* const> alive = fAlive;
        filter->OnClick = [alive](QObject*) {
            const auto loader = alive.lock();
            TVXMLTree* tree = loader ? (*loader)->T.get() : nullptr;
            if (!tree || !tree->FocusedNode())
                return;
            const int32_t column = tree->FocusedColumn();
            // With no focused column the index is negative and must not reach Columns, so the
            // caption stays empty.
            const QString caption = column >= 0 ? tree->Header().Columns()[column]->Text() : QString();
            // What a condition should do is not settled: the answer is dropped.
            QString condition;
            DialogService().InputQuery(QStringLiteral("Фильтр по колонке ") + caption, QStringLiteral("Условие:"),
                                       condition);
        };
    }

    // The Shift key is read while the menu opens, not when an item is clicked.
    if (InputState().ShiftDown()) {
        AddStardartCommands(menu);
        TMenuItem* operations = AddItem(root, QStringLiteral("Операции"), BuiltItemTag);
        const std::weak_ptr<TTreeLoader* const> alive = fAlive;
        operations->OnClick = [alive](QObject*) {
            const auto loader = alive.lock();
            if (!loader)
                return;
            TTreeLoader& self = **loader;
            CheckedAppServer(AppServer).EditComponent(self.T, QStringLiteral("ACTIONS"), self.XFrame,
                                                      self.XFrame ? self.XFrame->ClassData : nullptr);
            // The tool bar is loaded again from the grid's description once EditComponent has
            // returned, so it reflects the actions as they are then.
            if (self.TL)
                self.TL->LoadComponent(self.Data);
        };
    }
}

// Builds the item completely before Parent gets it, so a failure leaves no half-made entry in the
// menu. Action must have an Operation, which PopupMenuPopup checks for top-level actions, and
// Action must outlive the item that points to it.
TMenuItem* TTreeLoader::AddActionItem(TMenuItem* Parent, TXAction* Action, bool HasRow)
{
    const TXOperation& operation = *Action->Operation;
    auto* item = new TMenuItem;
    try {
        item->SetCaption(operation.Hint.isEmpty() ? operation.Caption : operation.Hint);
        // RunAction casts this Tag back to the action. It is not 0, so a top-level item is also
        // recognised as a built one at the next opening.
        item->SetTag(reinterpret_cast<intptr_t>(Action));
        // Only an operation that uses an object needs a row: UseObject true with HasRow false
        // disables the item, and the other combinations leave it enabled.
        item->setEnabled(!(operation.UseObject && !HasRow));
        item->SetImageIndex(operation.ImageIndex);
        const std::weak_ptr<TTreeLoader* const> alive = fAlive;
        item->OnClick = [alive](QObject* Sender) {
            if (const auto loader = alive.lock())
                (*loader)->RunAction(Sender);
        };
    } catch (...) {
        delete item;
        throw;
    }
    Parent->Add(item);
    return item;
}

// Fills the item's submenu with the dictionary's entries sorted by their text. Each entry carries
// its key in the hint, from where RunAction hands it to the frame as the sub-action.
void TTreeLoader::AddDictionaryItems(TMenuItem* Item, const QString& Reference)
{
    TDictionaryName name = SplitDictionaryName(Reference);
    QString lookup = name.Base;
    if (!name.Params.isEmpty()) {
        QString param = name.Params;
        // A parameter starting with a quote is a literal and is kept; another one is looked up in
        // the master data if there is any. With ID as the parameter and GetNode giving 7, Base
        // becomes Base(7).
        if (!param.startsWith(u'\'') && XFrame && XFrame->MasterData)
            param = XFrame->MasterData->GetNode(param);
        lookup += u'(' + param + u')';
    }
    std::shared_ptr<IXDictionary> dictionary;
    GetDictionary(AppServer, XFrame, nullptr, lookup, dictionary);
    if (!dictionary)
        return;
    TStringList values;
    TStringList keys;
    dictionary->ValuesToStrings(values);
    dictionary->KeysToStrings(keys);
    std::vector<std::pair<QString, QString>> entries;
    // Values and keys are paired by index up to the end of the shorter list.
    for (int32_t i = 0; i < values.Count() && i < keys.Count(); ++i)
        entries.emplace_back(values.Strings(i), keys.Strings(i));
    // Pairs are sorted rather than the values alone, so each key stays with its text. Entries with
    // equal texts keep the dictionary's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& A, const auto& B) { return AnsiCompareText(A.first, B.first) < 0; });
    const std::weak_ptr<TTreeLoader* const> alive = fAlive;
    for (const auto& [value, key] : entries) {
        // Tag 0 makes RunAction take the action from the parent item and the key from this item's
        // hint.
        TMenuItem* sub = AddItem(Item, value, 0);
        sub->SetHint(key);
        sub->OnClick = [alive](QObject* Sender) {
            if (const auto loader = alive.lock())
                (*loader)->RunAction(Sender);
        };
    }
}

// The common click handler of the action, sub-action and dictionary items. Items tagged
// BuiltItemTag must not be wired to it, because their Tag would be read as a pointer.
void TTreeLoader::RunAction(QObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    TVXMLTree* tree = T;
    if (!item || !tree || !XFrame)
        return;
    TVirtualNode* node = tree->FocusedNode();
    // Without a focused node the action runs with a null row, as tree->XML raises an exception for
    // a null node.
    TXMLNode* row = node ? tree->XML(node) : nullptr;
    const int32_t column = tree->FocusedColumn();
    const QString field = column >= 0 ? tree->FieldName(column) : QString();
    auto* action = reinterpret_cast<TXAction*>(item->Tag());
    // A Tag of 0 marks a dictionary entry: the parent holds the action and this item's hint is the
    // chosen key. It is stored in the frame before ExecuteAction runs.
    if (!action && item->Parent()) {
        action = reinterpret_cast<TXAction*>(item->Parent()->Tag());
        XFrame->SubAction = item->Hint();
    }
    if (!action)
        return;
    // The sub-action found for the row takes the place of the clicked action, which was shown
    // without a submenu.
    if (ChoosesByType(*action))
        action = action->ActionBySchema(row);
    XFrame->ExecuteAction(action, row, item, field);
}

} // namespace framework
