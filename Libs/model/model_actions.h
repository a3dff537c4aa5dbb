#pragma once

#include "Libs/services/server/app_server.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXAction;
// An action's editor form; the frames read it when they run the action.
class TXSDEditor;

using TXActionList = std::vector<std::unique_ptr<TXAction>>;

// What an action does, as its operation template describes it.
class TXOperation : public TObjectBase
{
public:
    int32_t ID = 0;
    QString Name;
    QString Caption;
    QString Hint;
    int32_t ImageIndex = 0;
    int32_t GroupIndex = 0;
    // The operation works on a record.
    bool UseObject = false;
    // The right a user needs on the class; acNone: none. Read from the stored ordinal,
    // which may lie above acNone (a right nobody has).
    TAccessRight Access = acView;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXOperation>& PropertyTable();
};

// A class of actions: makes empty actions of TXAction or of a class derived from it. An
// action made through its class remembers it, so that its sub-actions are of the same
// class.
class CXAction
{
public:
    using TMake = std::unique_ptr<TXAction> (*)();

    template <class T>
    static CXAction Of()
    {
        return CXAction([]() -> std::unique_ptr<TXAction> { return std::make_unique<T>(); });
    }

    std::unique_ptr<TXAction> New() const;
    bool operator==(const CXAction&) const = default;

private:
    explicit CXAction(TMake Make) : fMake(Make) {}
    TMake fMake;
};

// An action offered on a data class: its operation, its scripts, the XSD text of its
// input and the sub-actions nested below it. It owns its operation, its parsed schema
// and its sub-actions.
class TXAction : public TObjectBase
{
public:
    TXAction();
    ~TXAction() override;
    TXAction(const TXAction&) = delete;
    TXAction& operator=(const TXAction&) = delete;

    // Fills the action from a row (attribute names upper case) for the class AClass:
    // OPERATION_ID, ID and GROUP_INDEX must be integers, IMAGEINDEX and ACCESS may be
    // empty (0); child elements become sub-actions of this action's class, in order.
    // A conversion error leaves the action as it was.
    virtual void Load(const TXMLNode& A, int32_t AClass);
    // Schema parsed on the first call and kept; null while Schema is empty. Text that
    // is no XML raises the parser's error and leaves the action as it was.
    TXMLNode* SchemaNode();
    // The first sub-action whose schema's root is named (attribute "name") exactly as
    // XN's TYPE; this action itself without XN, without sub-actions or without a match.
    TXAction* ActionBySchema(const TXMLNode* XN);
    // The dictionary whose values a menu offers for the action: a dictionary name,
    // optionally followed by one parameter in parentheses; empty for none. The host's
    // action class reads it from its rows.
    virtual QString DictionaryReference() const { return QString(); }
    // The text of the action's keyboard shortcut ("Ctrl+S"); empty for none.
    virtual QString ShortCutText() const { return QString(); }

    std::unique_ptr<TXMLNode> fSchemaNode;
    int32_t ID = 0;
    int32_t ClassID = 0;
    std::unique_ptr<TXOperation> Operation;
    QString Script;    // run on the server
    QString GUIScript; // run by the frame
    QString WebScript;
    QString Schema; // XSD text of the action's input
    QString Submenu;
    // Empty when the action has none.
    TXActionList SubActions;
    // Set by the host, not owned; null otherwise.
    TXSDEditor* Editor = nullptr;

    // The class the action was made of.
    const CXAction& ClassType() const { return fClass; }

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXAction>& PropertyTable();

private:
    friend class CXAction;
    CXAction fClass;
};

} // namespace framework
