/*
 * Builds a tool bar from the user actions of the frame's data class and routes clicks, menu
 * choices and shortcuts back to the frame. UpdateToolbar rebuilds the buttons, UpdateButtonStates
 * then sets what is enabled, and RunAction turns a sender into an action and executes it with the
 * focused row. Items links buttons to actions, while the tags of menu items and shortcuts hold
 * addresses that KnownAction looks up among the listed actions. Handlers reach the loader through
 * a weak pointer, so they do nothing once it is gone.
 */
#include "Libs/frames/loaders/toolbar_loader.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/model/model_actions.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/lists/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"

#include <QIcon>
#include <QPixmap>

namespace framework {

namespace {

// LoadLinkedObjectsMenu reads the columns by position, 0 as the id and 1 as the caption, so their
// order matters. The parameter "id" is the class of the action, "c2" the class of the linked
// objects.
const QString LinkedObjectsSQL = QStringLiteral(
    "select object_id, object_name from objects o join gui_links gl  on gl.linked_object=o.object_id and "
    "gl.linked_class=o.class_id where gl.class_id=:id and o.class_id=:c2");

// Whether the action has sub-actions chosen by the row's TYPE: its schema's root is
// named "*".
bool ChoosesByRowType(TXAction& Action)
{
    if (Action.SubActions.empty())
        return false;
    const TXMLNode* schema = Action.SchemaNode();
    return schema && schema->GetAttr(QStringLiteral("name")) == QLatin1String("*");
}

// Menus show the images of the bar's list.
void SetImage(TMenuItem* Item, const TToolBar* Bar, int32_t ImageIndex)
{
    // No bar, no image list or a null image all end in an empty icon.
    const TCustomImageList* images = Bar ? Bar->Images() : nullptr;
    const QImage image = images ? images->Item(ImageIndex) : QImage();
    Item->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

// The name of the dictionary the action's reference names for the frame: a parameter
// in parentheses that is not quoted is a path into the master's record; without that
// record there is no dictionary (empty).
QString DictionaryName(const QString& Reference, const TGUIFrame* Frame)
{
    // "CITY(REGION)" with a master record whose REGION is 5 becomes "CITY(5)". "CITY('A')" keeps
    // its quoted parameter, and "CITY" is returned unchanged.
    const qsizetype open = Reference.indexOf(u'(');
    if (open < 0)
        return Reference;
    QString param = Reference.mid(open + 1).trimmed();
    if (param.endsWith(u')'))
        param.chop(1);
    param = param.trimmed();
    if (!param.startsWith(u'\'')) {
        if (!Frame || !Frame->MasterData)
            return QString();
        param = Frame->MasterData->GetNode(param);
    }
    return Reference.left(open) + u'(' + param + u')';
}

// The dictionary of the action's reference; null when it cannot be had.
std::shared_ptr<IXDictionary> ActionDictionary(const TXAction& Action, const TGUIFrame* Frame)
{
    const QString name = DictionaryName(Action.DictionaryReference(), Frame);
    if (name.isEmpty())
        return nullptr;
    std::shared_ptr<IXDictionary> dictionary;
    try {
        // The cast is there because GetDictionary takes a frame that is not const. An error raised
        // here becomes a null result, for which UpdateToolbar leaves the button out.
        GetDictionary(AppServer, const_cast<TGUIFrame*>(Frame), nullptr, name, dictionary);
    } catch (const Exception&) {
        return nullptr;
    }
    return dictionary;
}

// The grid's focused row; null without one.
TXMLNode* FocusedRow(TVXMLTree* Tree)
{
    return Tree && Tree->FocusedNode() ? Tree->Focused() : nullptr;
}

// The field name of the grid's focused column; empty without one.
QString FocusedField(TVXMLTree* Tree)
{
    if (!Tree || !Tree->currentIndex().isValid())
        return QString();
    return Tree->FieldName(Tree->currentIndex().column());
}

bool IsSave(const TXAction& Action)
{
    // Recognised by the operation's name, not its caption. Such a button follows the frame's
    // changes as well as the row.
    return Action.Operation && Action.Operation->Name == QLatin1String("SAVE");
}

bool UsesRecord(const TXAction& Action)
{
    return Action.Operation && Action.Operation->UseObject;
}

} // namespace

// TXToolBarItem

const THtPropertyTable<TXToolBarItem>& TXToolBarItem::PropertyTable()
{
    // The table has no entries and is built once, at the first call.
    static const THtPropertyTable<TXToolBarItem> table(std::initializer_list<THtPropertyInfo<TXToolBarItem>>{});
    return table;
}

std::unique_ptr<TXMLNode> TXToolBarItem::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TToolbarLoader

TToolbarLoader::~TToolbarLoader()
{
    // The buttons and actions call back into the loader; they end with it.
    ClearItems();
}

void TToolbarLoader::PrepareComponent(TComponent* C, TXFrame* Frame)
{
    TComponentLoader::PrepareComponent(C, Frame);
    ToolBar = dynamic_cast<TToolBar*>(C);
}

void TToolbarLoader::LoadComponent(TXMLNode* AData)
{
    TComponentLoader::LoadComponent(AData);
    try {
        // The order matters: building looks at the row and the changes, and the second call adds
        // the check for a missing master record. An error in the first skips the second and is
        // shown instead of leaving the load.
        UpdateToolbar();
        UpdateButtonStates();
    } catch (const Exception& E) {
        ShowErrorMessage(E.Message());
    }
}

std::function<void(TObjectBase*)> TToolbarLoader::RunHandler()
{
    // A weak pointer is captured rather than the loader itself, so a button, action or menu item
    // that fires late finds nothing to call.
    const std::weak_ptr<TToolbarLoader* const> alive = fAlive;
    return [alive](TObjectBase* Sender) {
        if (const auto loader = alive.lock())
            (*loader)->RunAction(Sender);
    };
}

TMenuClickEvent TToolbarLoader::MenuRunHandler()
{
    const std::function<void(TObjectBase*)> run = RunHandler();
    // Menu clicks arrive as QObject, so the sender is cast to the type RunAction tests for.
    // Another sender becomes null, and RunAction finds no action for it.
    return [run](QObject* Sender) { run(dynamic_cast<TMenuItem*>(Sender)); };
}

void TToolbarLoader::ClearItems()
{
    // Taken from the end until the count is 0, which relies on a deleted action leaving the list.
    if (TActionList* list = AL)
        while (list->ActionCount() > 0)
            delete list->Actions(list->ActionCount() - 1);
    // The reference may already be null when the button is gone, and deleting null does nothing.
    // The items go last, because the button tags hold their addresses.
    for (const auto& item : Items)
        delete item->Button.get();
    Items.clear();
}

void TToolbarLoader::UpdateToolbar()
{
    TToolBar* bar = ToolBar;
    if (!bar)
        return;
    // Made once and kept for later rebuilds, which empty and refill it.
    if (!AL) {
        // Owned by the bar's owner, or by the bar when it has none.
        AL = new TActionList(bar->Owner() ? bar->Owner() : bar);
    }
    AL->SetImages(bar->Images());
    ClearItems();

    // The bar shows exactly when it has buttons, also after a load that failed.
    struct TShowWhenFilled
    {
        // As a destructor this runs on each way out, the exceptions below included. With 0 buttons
        // the bar is hidden.
        TToolBar* Bar;
        ~TShowWhenFilled() { Bar->setVisible(Bar->ButtonCount() > 0); }
    } showWhenFilled{bar};

    // Without a frame the class is 0, so the bar stays empty. A class above 0 implies a frame,
    // which is why XFrame is used below without another test.
    const int32_t dataClass = XFrame ? XFrame->DataClass : 0;
    if (dataClass > 0) {
        TXView* view = View ? View : XFrame->View;
        TXClass* xclass = view && view->Model ? view->Model->Classes.Find(dataClass) : nullptr;
        // The old buttons are gone by now, so an unknown class leaves the bar empty and hidden.
        if (!xclass)
            throw Exception(Format(QStringLiteral("Класс %d не найден"), {dataClass}));
        // Row and changes are read once, so the buttons of one build are judged by the same state.
        const bool hasRow = FocusedRow(Tree) != nullptr;
        const bool changed = XFrame->HasChanges || XFrame->HasGlobalChanges;
        for (TXAction* action : xclass->UserActions(0)) {
            const TXOperation& operation = *action->Operation;
            auto* button = new TToolButton(bar);
            button->SetStyle(tbsTextButton);
            // An operation captioned "-" gets a button without text.
            button->SetCaption(operation.Caption == QLatin1String("-") ? QString() : operation.Caption);
            button->SetHint(operation.Hint);
            button->SetImageIndex(operation.ImageIndex);
            bar->AddButton(button);
            // Listed at once, so that a load that fails on a later step frees it too.
            Items.push_back(std::make_unique<TXToolBarItem>());
            // The address stays valid as Items grows, since the vector moves the owning pointers
            // and not the items.
            TXToolBarItem* item = Items.back().get();
            item->Action = action;
            item->Button = button;
            button->SetTag(reinterpret_cast<intptr_t>(item));
            // An operation that uses a record needs a focused row, and SAVE needs changes besides.
            // A SAVE without UseObject is on when there are changes, even with no row.
            bool enabled = !(operation.UseObject && !hasRow);
            if (enabled && IsSave(*action))
                enabled = changed;
            button->SetEnabled(enabled);

            TAction* shortcut = nullptr;
            if (const QString text = action->ShortCutText(); !text.isEmpty()) {
                shortcut = new TAction(AL);
                shortcut->SetShortCut(TextToShortCut(text));
                shortcut->SetCaption(button->Caption());
                shortcut->SetHint(operation.Hint);
                shortcut->SetImageIndex(operation.ImageIndex);
                // This tag is the action's address, while the button's tag is the item's.
                // KnownAction knows action addresses, so the two must not be swapped.
                shortcut->SetTag(reinterpret_cast<intptr_t>(action));
                shortcut->OnExecute = RunHandler();
                button->SetAction(shortcut);
            }

            // Tested before the plain sub-action case, because such an action has sub-actions too
            // and would otherwise get a menu. Here the row decides when the button is clicked.
            if (ChoosesByRowType(*action)) {
                button->OnClick = RunHandler();
            } else if (!action->SubActions.empty()) {
                auto* menu = new TPopupMenu(button);
                for (const auto& sub : action->SubActions) {
                    auto* menuItem = new TMenuItem;
                    const TXOperation& subOperation = *sub->Operation;
                    // The hint serves as the menu text, and the caption stands in when there is no
                    // hint.
                    menuItem->SetCaption(subOperation.Hint.isEmpty() ? subOperation.Caption : subOperation.Hint);
                    SetImage(menuItem, bar, subOperation.ImageIndex);
                    // The address of the sub-action lets both RunAction and UpdateButtonStates
                    // find it again through KnownAction.
                    menuItem->SetTag(reinterpret_cast<intptr_t>(sub.get()));
                    menuItem->setEnabled(!(subOperation.UseObject && !hasRow));
                    menuItem->OnClick = MenuRunHandler();
                    menu->Items()->Add(menuItem);
                }
                button->SetDropdownMenu(menu);
                button->SetStyle(tbsDropDown);
                button->OnClick = RunHandler();
            } else if (!action->DictionaryReference().isEmpty()) {
                const std::shared_ptr<IXDictionary> dictionary = ActionDictionary(*action, XFrame);
                if (!dictionary) {
                    // Undoes what this pass made: the shortcut, which may be null, the button, and
                    // the item just added at the end of Items. The loop then goes on with the next
                    // action.
                    delete shortcut;
                    delete button;
                    Items.pop_back();
                    continue;
                }
                auto* menu = new TPopupMenu(button);
                // The action's address sits on the menu's root, not on the entries. RunAction sees
                // an entry tagged 0, finds the action through its parent and takes the key from
                // the hint.
                menu->Items()->SetTag(reinterpret_cast<intptr_t>(action));
                TStringList keys;
                TStringList values;
                dictionary->KeysToStrings(keys);
                dictionary->ValuesToStrings(values);
                // Keys and values are paired by position and the shorter list ends the loop: 3
                // keys and 2 values give 2 entries.
                for (int32_t i = 0; i < keys.Count() && i < values.Count(); ++i) {
                    auto* menuItem = new TMenuItem;
                    menuItem->SetCaption(values.Strings(i));
                    menuItem->SetHint(keys.Strings(i));
                    menuItem->OnClick = MenuRunHandler();
                    menu->Items()->Add(menuItem);
                }
                button->SetDropdownMenu(menu);
                button->SetStyle(tbsDropDown);
                button->OnClick = RunHandler();
            } else if (operation.Name == QLatin1String("PRINT") || operation.Name == QLatin1String("SCEN")) {
                auto* menu = new TPopupMenu(button);
                // These entries stand for stored objects and bring their own click handler, so
                // they bypass RunAction.
                LoadLinkedObjectsMenu(menu->Items(), action,
                                      operation.Name == QLatin1String("PRINT") ? LinkedDocumentsClass
                                                                               : LinkedScenariosClass);
                button->SetDropdownMenu(menu);
                button->SetStyle(tbsDropDown);
                // The button itself names no document or scenario: a click opens the
                // menu.
                button->setPopupMode(QToolButton::InstantPopup);
            } else {
                button->OnClick = RunHandler();
            }
        }
    }
}

void TToolbarLoader::UpdateButtonStates()
{
    // A frame that has a master but no master record yet turns the whole bar off, whatever the row
    // or the changes say.
    const bool blocked = XFrame && XFrame->Master() && !XFrame->MasterData;
    const bool hasRow = FocusedRow(Tree) != nullptr;
    const bool changed = XFrame && (XFrame->HasChanges || XFrame->HasGlobalChanges);
    for (const auto& item : Items) {
        TToolButton* button = item->Button;
        if (!button)
            continue;
        // The same rule as in UpdateToolbar with the master check added; a change to one belongs
        // in the other.
        bool enabled = !blocked && !(UsesRecord(*item->Action) && !hasRow);
        if (enabled && IsSave(*item->Action))
            enabled = changed;
        button->SetEnabled(enabled);
        if (TPopupMenu* menu = button->DropdownMenu())
            for (int32_t i = 0; i < menu->Items()->Count(); ++i) {
                TMenuItem* menuItem = menu->Items()->Items(i);
                // A sub-action that works on a record stays off without one, as the
                // menu was built.
                const TXAction* sub = KnownAction(menuItem->Tag());
                // An entry is never on while its button is off. An entry that matches no listed
                // action, such as a dictionary key, simply follows the button.
                menuItem->setEnabled(enabled && !(sub && UsesRecord(*sub) && !hasRow));
            }
    }
}

void TToolbarLoader::DataChanged(bool Changed)
{
    // Touches the SAVE buttons alone and goes by the argument, without looking at the row or the
    // master record.
    for (const auto& item : Items)
        if (TToolButton* button = item->Button; button && IsSave(*item->Action))
            button->SetEnabled(Changed);
}

void TToolbarLoader::LoadLinkedObjectsMenu(TMenuItem* Menu, TXAction* Action, int32_t LinkedClass)
{
    if (!Menu || !Action)
        return;
    TXConnection* connection = CheckedAppServer(AppServer).DBConnection();
    // The error passes through UpdateToolbar, where the buttons made so far are already listed and
    // can be cleared later.
    if (!connection)
        throw Exception(QStringLiteral("The application server has no database connection"));
    // The query belongs to the connection, so it is not freed here. Its SQL is set before the
    // parameters that the text names.
    TXQuery* query = connection->QSelect();
    query->SetSQL(LinkedObjectsSQL);
    query->SetParam(QStringLiteral("id"), Action->ClassID);
    query->SetParam(QStringLiteral("c2"), LinkedClass);
    query->ExecSQL();
    const int32_t imageIndex = Action->Operation ? Action->Operation->ImageIndex : -1;
    const bool documents = LinkedClass == LinkedDocumentsClass;
    const std::weak_ptr<TToolbarLoader* const> alive = fAlive;
    for (; !query->Eof(); query->Next()) {
        auto* item = new TMenuItem;
        item->SetCaption(query->FieldValues(1));
        SetImage(item, ToolBar, imageIndex);
        // The tag is the object's id and not an action's address, as the handler below needs the
        // id for the frame call.
        item->SetTag(query->AsInteger(0));
        item->OnClick = [alive, documents](QObject* Sender) {
            const auto loader = alive.lock();
            auto* clicked = dynamic_cast<TMenuItem*>(Sender);
            // The frame is looked up at the click, so the one the loader holds then is used. The
            // kind of object was fixed when the menu was built.
            TGUIFrame* frame = loader ? (*loader)->XFrame : nullptr;
            if (!frame || !clicked)
                return;
            if (documents)
                frame->PrintDocument(int32_t(clicked->Tag()), clicked->Caption());
            else
                frame->RunScenario(int32_t(clicked->Tag()), clicked->Caption());
        };
        Menu->Add(item);
    }
}

TXAction* TToolbarLoader::KnownAction(intptr_t Tag) const
{
    // Zero marks an entry without an action of its own. Other tags are compared with the addresses
    // of the listed actions and their direct sub-actions, and not followed as pointers, so a tag
    // left from an earlier build that matches none gives null.
    if (Tag == 0)
        return nullptr;
    for (const auto& item : Items) {
        if (reinterpret_cast<intptr_t>(item->Action) == Tag)
            return item->Action;
        for (const auto& sub : item->Action->SubActions)
            if (reinterpret_cast<intptr_t>(sub.get()) == Tag)
                return sub.get();
    }
    return nullptr;
}

void TToolbarLoader::RunAction(TObjectBase* Sender)
{
    if (!XFrame)
        return;
    TXAction* action = nullptr;
    // A button is matched by identity, not by its tag, and one that is no longer listed yields no
    // action.
    if (auto* button = dynamic_cast<TToolButton*>(Sender)) {
        for (const auto& item : Items)
            if (item->Button.get() == button)
                action = item->Action;
    } else if (auto* menuItem = dynamic_cast<TMenuItem*>(Sender)) {
        action = KnownAction(menuItem->Tag());
        // A dictionary entry captioned "North" with the hint "7" has tag 0. Its parent's tag gives
        // the action, and "7" becomes the frame's SubAction before the action is executed.
        if (!action && menuItem->Tag() == 0 && menuItem->Parent()) {
            action = KnownAction(menuItem->Parent()->Tag());
            if (action)
                XFrame->SubAction = menuItem->Hint();
        }
    } else if (auto* shortcut = dynamic_cast<TAction*>(Sender)) {
        action = KnownAction(shortcut->Tag());
    }
    if (!action)
        return;
    // May be null when no row is focused, and is handed on like that, both to the choice by row
    // type and to the frame.
    TXMLNode* row = FocusedRow(Tree);
    // The shortcut of such an action chooses as its button does.
    if (ChoosesByRowType(*action))
        action = action->ActionBySchema(row);
    // Buttons, menu entries and shortcuts meet here, so they run with the same row and focused
    // field. The sender goes along unchanged.
    XFrame->ExecuteAction(action, row, Sender, FocusedField(Tree));
}

} // namespace framework
