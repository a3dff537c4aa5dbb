#pragma once

#include "Libs/pipeline/core.h"
#include "Libs/services/text/id_list.h"

#include <QString>
#include <cstdint>

namespace framework {

// A core that keeps one processor (an instance of one class) per entry of a dictionary,
// one tariff processor per tariff plan for instance, and hands each record to one of
// them. Its configuration element:
//
//   <list keyfield="plan_id" itemclass="TTariff" dictionary="plans" object_id="5"/>
//
// keyfield names the field whose value is the entry's id; "auto" means no key field:
// then an instance is made for every entry at registration, and the record comes from
// whichever instance delivers one. With a key field the instance of a key is made, when
// the dictionary holds the key, the first time it is asked for, and started at once.
// Every instance is registered with its dictionary entry as its configuration, and the
// entry gets the attribute object_id. The list owns the instances (List).
class TVornProcessorList : public TVornCore
{
public:
    explicit TVornProcessorList(TVornCore* AOwner);
    // Frees the instances while the core can still log what fails.
    ~TVornProcessorList() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    // Replaces the core's registration: the instances go, then the key field, the class
    // and the dictionary are read. A blank keyfield raises "No keyfield found in
    // ProcessorList configuration node", an itemclass no processor class is registered
    // under "Class <itemclass> not found", a dictionary no core finds "Dictionary <name>
    // not found ", and an instance that would be of the class and the entry of a core
    // around it (a list that contains itself, through one dictionary or several)
    // "The processor list <name> contains itself through entry <id> of the dictionary
    // <dictionary>". A list that fails keeps no instance.
    void Register(TVornCore* AParent, TXMLNode* AConfig) override;
    // With a key field the instance of the key delivers (none: False); without one the
    // first instance that delivers becomes the current one.
    bool Next() override;
    // With a key field the instance of the key runs the record; without a current
    // instance the record passes untouched (True).
    bool Process() override;
    void NotifyEndProcessing() override;
    void SetTracing(bool t) override;
    // With a key field the instances go; they are made again as keys come.
    void Refresh() override;
    // A refresh of the list's own dictionary makes the instances anew (at once without a
    // key field, as keys come with one). An entry edited becomes its instance's
    // configuration; the instance of an entry deleted goes.
    void AfterDictionaryChanged(TVornDictionary* ADictionary, const QString& id, TChangeAction Action) override;
    // A name made of the instance class's dictionary, "_" and an id asks for the instance
    // of that id: True when it exists (it is made when the dictionary holds the id and
    // stays in the list); the current instance stays what it was. Other names go to
    // the nested cores as usual.
    bool OnRequestDictionary(const QString& dName) override;

    // Dictionaries are found through the parent and registered with the owner; the
    // fields are the parent's.
    TVornDictionary* GetDictionary(const QString& Name, bool MustExists, bool OnlyInRegistered) override;
    void RegisterDictionary(const QString& name, TVornDictionary* ADictionary) override;
    void UnregisterDictionary(TVornDictionary* ADictionary) override;
    TVornFieldList* GetFields() override;
    TVornField* FindField(const QString& FieldName) override;

    // Makes the instance of AId current (see the class comment); an id of 0 or less, or
    // one the dictionary does not hold, leaves no current instance.
    void Select(int32_t AId);
    // Makes and registers an instance for every dictionary entry, in order.
    virtual void LoadAll();

    // One entry per instance; not owned.
    TVornDictionary* Dictionary = nullptr;
    // Null without a key field; the parent's field, not owned.
    TVornField* KeyField = nullptr;
    // The key of the current instance; 0 for none.
    int32_t KeyValue = 0;
    // The current instance.
    TVornProcessor* Processor = nullptr;
    // Instance ID -> instance, owned.
    TIDList List;
    // The class of the instances.
    const CVornClass* AClass = nullptr;

private:
    void RegisterList(TVornCore* AParent, TXMLNode* AConfig);
    // Raises when an instance of AClass for Item would repeat a core around the list.
    void RefuseLoop(int32_t AId, TXMLNode* Item);
    // A new instance for the dictionary entry Item, kept under AId and registered with
    // Item; taken out again when it cannot be registered.
    TVornProcessor* MakeInstance(int32_t AId, const QString& AName, TXMLNode* Item);
    // Takes the instance out of the chain and the list and frees it.
    void DropInstance(TVornProcessor* Instance) noexcept;
    // Frees every instance and empties the chain; no instance is current.
    void FreeInstances() noexcept;
    void FreeInstance(TObjectBase* Instance) noexcept;
};

} // namespace framework
