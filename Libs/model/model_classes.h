#pragma once

#include "Libs/model/model_actions.h"
#include "Libs/services/server/app_server.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXConnection;
class TXModel;
class TXProvider;

// A data class of the model: a business table with its caption, dictionary and the
// rights the user has on it, and the actions offered on it, which it owns.
class TXClass : public TObjectBase
{
public:
    TXClass(int32_t AID, TXModel* AModel);
    ~TXClass() override;
    TXClass(const TXClass&) = delete;
    TXClass& operator=(const TXClass&) = delete;

    // The actions, loaded by Reload on first use.
    virtual TXActionList& Actions();
    // Loads the actions from the provider's "CLASS_ACTIONS" of this class.
    void Reload();
    // Replaces the actions by one made of each row of Rows; null Rows leaves none.
    void LoadActions(const TXMLNode* Rows);
    // A new action of the model's action class, loaded from Data for this class.
    std::unique_ptr<TXAction> CreateAction(const TXMLNode& Data);
    // The actions User may run, in order: those whose operation needs no right (acNone)
    // and those whose right is in Access. A User other than 0 first asks the server for
    // the class's rights again. The list owns nothing; the actions stay the class's.
    std::vector<TXAction*> UserActions(int32_t User);
    // Makes a new action of this class from the provider's operation OperationID, with
    // its scripts filled in for the class's table, stores it in D's table gui_actions
    // (committed) and appends it to Actions. MasterField is a column the input schema
    // leaves out. An operation the provider lacks raises before anything is written.
    TXAction* AddAction(int32_t OperationID, TXConnection& D, const QString& MasterField);

    std::unique_ptr<TXActionList> fActions; // null until the actions are loaded
    TXModel* Model = nullptr;
    int32_t ID = 0;
    QString Name;
    QString Caption;
    QString Dictionary;
    TAccessRights Access;
    QString Table;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXClass>& PropertyTable();
};

// The model's classes by id; it owns them.
class TXClasses
{
public:
    // An id already present raises "SDuplicateString" and changes nothing.
    TXClass* Add(std::unique_ptr<TXClass> Class);
    // Null when no class has the id.
    TXClass* Find(int32_t ID) const;
    int32_t Count() const { return int32_t(fItems.size()); }
    void Clear() { fItems.clear(); }

    // In the order of the hash table.
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    std::unordered_map<int32_t, std::unique_ptr<TXClass>> fItems;
};

// The data model of an application: its classes with their actions, read from the
// provider the host hands in (and keeps). Actions are made of ActionClassFactory, which
// the host may set to its own action class before the first action loads.
class TXModel : public TObjectBase
{
public:
    // Stores the provider and loads the classes.
    explicit TXModel(TXProvider* AProvider);
    ~TXModel() override;
    TXModel(const TXModel&) = delete;
    TXModel& operator=(const TXModel&) = delete;

    // Replaces the classes by those of the provider's "CLASSES", each with the rights the
    // server gives user "0" on it.
    void LoadClasses();

    TXClasses Classes;
    CXAction ActionClassFactory = CXAction::Of<TXAction>();
    TXProvider* Provider = nullptr;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXModel>& PropertyTable();
};

} // namespace framework
