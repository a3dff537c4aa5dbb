#pragma once

#include "Libs/pipeline/field_list.h"
#include "Libs/pipeline/processor.h"
#include "Libs/services/text/fast_list.h"
#include "platform/lists/string_list.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFont;
class QImage;
class TXMLNode;

namespace framework {

class TVornDictionary;
class TVornEditor;
class TVornNode;
class TXConnection;
class TXQuery;

// A processor that holds a chain of processors over one shared list of fields: it finds
// the processor that delivers the next record, runs the record through the rest of the
// chain, counts what happened and logs a summary. Cores nest; the root core (the one
// without a parent) keeps the fields of the whole pipeline. The chain is built from a
// configuration element:
//
//   <Core prefix="x">
//     <Fields><f name="date" publicname="calldate"/></Fields>
//     <Processors>
//       <Processor class="TReader" name="in" enabled="true" editor="..." help="...">
//         <config .../>          (the processor's own element; without children the
//       </Processor>              Processor element itself)
//     </Processors>
//   </Core>
//
// A core owns (ObjectList) the processors it made, its dictionaries and the objects shared
// with it; Processors only lists the chain.
class TVornCore : public TVornProcessor
{
public:
    // AOwner: the root core; null makes the core its own owner.
    explicit TVornCore(TVornCore* AOwner);
    ~TVornCore() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }
    TVornCore* AsCore() override { return this; }

    void WriteLog(const QString& s) override;
    // Registers the fields "Skip" and "Reason", reads the prefix and the Fields element,
    // then registers the chain again or, while it is empty, loads it from the
    // configuration.
    void Register(TVornCore* AParent, TXMLNode* AConfig) override;
    void StartProcessing() override;
    bool Next() override;
    bool Process() override;
    void NotifyEndProcessing() override;
    void EndProcessing() override;
    void SetTracing(bool t) override;
    void Commit() override;
    void FreeEditor() override;
    void SaveState(TXMLNode* State) override;
    void LoadState(TXMLNode* State) override;
    void Refresh() override;

    // Registers Processor under this core with AConfig and puts it into the chain at
    // Index (-1: at the end) unless it is there already. Errors are logged at level 0 and
    // raised again when BreakOnException. A null Processor raises.
    virtual void RegisterProcessor(TVornProcessor* Processor, TXMLNode* AConfig, int32_t Index);
    virtual void RegisterConfigurationFields();
    // Runs records until no processor delivers one or StopFlag is set.
    virtual void Run();
    // Names Field by this core's rules and hands it on to the root, which keeps it; when
    // the root has a field of that name already, that one is answered and Field freed.
    virtual TVornField* RegisterField(std::unique_ptr<TVornField> Field);
    // The root's fields.
    virtual TVornFieldList* GetFields();
    virtual TVornField* FindField(const QString& FieldName);
    // A query (or, with IsDataset, a data-set query) of DBConnection, which owns it: give
    // it back with DBConnection->DeleteObject. DB is not used by the base core.
    virtual TXQuery* CreateDBQuery(const QString& DB, bool IsDataset);
    virtual TXConnection* GetDatabase();
    // Runs one record given from outside: the fields are cleared as for a record that Next
    // delivers, CDR goes into the field "CDR" and the record runs from the processor
    // SourceName on. Without a field "CDR" raises "Поле CDR не найдено" (translated).
    virtual void ProcessCDR(const QString& SourceName, const QString& CDR, const QString& Service);
    virtual std::unique_ptr<TXMLNode> GetSchema();
    virtual QString ExternalRequest(const QString& CDR, const QString& Source, const QString& Service);
    virtual std::unique_ptr<TXMLNode> XSU(const QString& ADatabase, const QString& sql, const TStringList* Params);
    virtual void Reload();
    virtual TVornNode* AddNode(TVornEditor* Sender, TVornNode* AParent, const QString& AName, int32_t Index,
                               const QFont* Font, const QImage* Picture);
    virtual void DeleteNode(TVornNode* Node);
    virtual void InitEditorFrame(TVornEditor* AEditor) {}
    virtual void GotoEditor(const QString& ClassID, const QString& ID, const QString& Query);
    // Tells every processor of the chain, in order, that Dictionary changed (its
    // AfterDictionaryChanged), a nested core also its own chain, and a processor's editor
    // too. id is the entry added, edited or deleted; empty for caRefresh, after which
    // the dictionary holds what it read anew.
    virtual void NotifyAfterDictionaryChanged(TVornDictionary* Dictionary, const QString& id, TChangeAction Action);
    // Asks the nested cores in chain order to make the dictionary dName (the name without
    // its bracketed part, as asked); True at the first that answers True. A core that
    // answers True has registered the dictionary where GetDictionary looks again: with
    // the core that asked it (its Parent).
    virtual bool OnRequestDictionary(const QString& dName);
    virtual void SetScenarioParam(const QString& param, const QString& value) {}

    // The dictionary Name (a "(" and what follows it are not part of the name): the one
    // registered under the lower-cased name; else, unless OnlyInRegistered, one a nested
    // core makes on request (OnRequestDictionary); else the parent's; at the root, unless
    // OnlyInRegistered, one built from the database (class 215 in "objects": a TXMLList of
    // that object; a row of "classes": a TXDBList of that class), which the root registers,
    // names and owns. Null when there is none, or with MustExists
    // "Dictionary <Name> not found ".
    virtual TVornDictionary* GetDictionary(const QString& Name, bool MustExists, bool OnlyInRegistered);
    // Registers Dictionary under the lower-cased name; the dictionary's Parent becomes
    // this core. A name registered for another dictionary raises
    // "Словарь <name> уже зарегистрирован"; registering the same one again does nothing.
    // The core does not own what is registered with it.
    virtual void RegisterDictionary(const QString& name, TVornDictionary* Dictionary);
    // Removes the first registration of Dictionary.
    virtual void UnregisterDictionary(TVornDictionary* Dictionary);
    // Refresh of every registered dictionary (each once).
    void RefreshDictionaries();

    // Writes s through the root when Level <= the root's LogLevel, with "[Offset]" in
    // front when Offset is not 0.
    void Log(int32_t Level, const QString& s, int32_t Offset = 0);
    // Collects a trace line into TraceStr; a host may hand it to OnTrace.
    void SelfTrace(const QString& s);
    // Finds the next record from Processor, which may lie in a nested core.
    bool Next2(TVornProcessor* Processor);
    // Adds every Processor element of the configuration's Processors element.
    void LoadAllProcessors();
    // Makes the processor that Node describes (its class from the processor registry) and
    // registers it at Index; Node is moved under the Processors element (made when
    // missing) when it is not there yet. An unregistered class raises
    // "Класс <class> не зарегистрирован".
    TVornProcessor* AddProcessor(TXMLNode* Node, int32_t Index);
    // The same for a new element, which the configuration takes.
    TVornProcessor* AddProcessor(std::unique_ptr<TXMLNode> Node, int32_t Index);
    // The first processor named PName exactly, depth first through nested cores.
    TVornProcessor* FindProcessor(const QString& PName);
    // Takes Processor out of the chain and the configuration; frees it when this core
    // owns it. Fields it made get this core as their creator.
    void DeleteProcessor(TVornProcessor* Processor);
    // The core takes the object over under a name no other shared object has.
    void ShareObject(const QString& object_name, std::unique_ptr<TObjectBase> shared_object);
    // Hands the shared object back to the caller.
    std::unique_ptr<TObjectBase> RemoveSharedObject(const QString& object_name);
    TObjectBase* GetSharedObject(const QString& object_name) const;
    // Calls AMethod for every processor of the chain; an error is logged and the loop goes on.
    void ForEach(const std::function<void(TVornProcessor*)>& AMethod);
    // Whether this is the root core, which keeps the fields and counts the reasons.
    bool IsRootCore() const { return Parent == nullptr; }
    int32_t IndexOfProcessor(const TVornProcessor* Processor) const;

    TXMLNode* FieldsNode = nullptr;
    // The chain position of the processor that delivered the current record; -1 for none.
    int32_t StartProcessor = -1;
    QString Prefix;
    int32_t StartCount = 0;
    int32_t LogLevel = 0;
    // The chain; not owned.
    std::vector<TVornProcessor*> Processors;
    // Lower-cased name -> dictionary; not owned (the dictionaries this core made are in
    // ObjectList).
    TFastList DictionaryList;
    // Name -> object; owned through ObjectList.
    TFastList SharedObjects;
    // Reason text -> TInt64Object counter; owned.
    TFastList Reasons;
    int32_t Warnings = 0;
    int32_t CriticalErrors = 0;
    int32_t Progress = 0;
    int64_t Errors = 0;
    int64_t Processed = 0;
    int64_t Blanks = 0;
    bool BreakOnException = true;
    bool StopFlag = false;
    bool Silent = false;
    TVornField* SkipField = nullptr;
    TVornFieldList Fields;
    QString LastLogMessage;
    QString TraceStr;
    TDatabaseType DatabaseType = dtInterbase;
    // The host's connection; not owned.
    TXConnection* DBConnection = nullptr;
    QString Connect;
    TStringList Params;
    bool StateLoaded = false;
    bool OnlineMode = false;
    TVornProcessor* LastProcessor = nullptr;

protected:
    // Told the step below it on the way from a source processor up to the core that runs
    // a record from outside (ProcessCDR); a core that chooses a processor per record
    // takes it as its current one.
    virtual void SetCurrentStep(TVornProcessor* Step) {}
    // The name Name gets by this core's Fields element; empty when it maps nothing.
    QString PublicName(const QString& Name) const;
    // The root of the configuration, made by the core when the host gave none.
    TXMLNode* ConfigurationElement();
    // Whether anything receives trace lines at the end of the owner chain.
    bool TraceWanted();

private:
    friend class TVornDictionary;
    // Takes every registration of Dictionary out of the list (the dictionary goes).
    void ForgetDictionary(TVornDictionary* Dictionary);
    // Lets go of every registered dictionary (the core goes).
    void ReleaseDictionaries() noexcept;
    TVornDictionary* RegisteredDictionary(const QString& Name) const;
    TVornDictionary* DictionaryFromDatabase(const QString& Name);
    void CountReason(const QString& Reason);
    void ProcessError(TVornProcessor* Processor);
    void SourceError(TVornProcessor* Processor);

    std::unique_ptr<TXMLNode> fOwnConfig;
};

} // namespace framework
