#pragma once

#include "Libs/pipeline/editor.h"
#include "Libs/pipeline/field.h"
#include "Libs/pipeline/vorn_class.h"
#include "platform/lists/object_list.h"

#include <QString>
#include <cstdint>
#include <memory>

class TXMLNode;

namespace framework {

class TVornCore;
class TVornDictionary;

// One step of a pipeline: it may deliver records (Next) and it works on the current record
// (Process) through the fields it obtained from its core when it was registered. Hosts
// derive their readers, parsers and writers from it.
class TVornProcessor : public TVornClass
{
public:
    explicit TVornProcessor(TVornCore* AOwner);
    // Frees what ObjectList holds, one object after another; a failure of one is logged
    // at level 0 through the owner core (or written to the debugger output when there is
    // no owner core) and the others are freed all the same.
    ~TVornProcessor() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    // The core this processor is, or null.
    virtual TVornCore* AsCore() { return nullptr; }

    // Passes s to the owner (and traces it when tracing); the root hands it to OnWriteLog.
    virtual void WriteLog(const QString& s);
    // Takes the place in AParent's chain (null for a root) with its configuration
    // element; under a parent also takes the parent's tracing and obtains the shared
    // field "Reason".
    virtual void Register(TVornCore* AParent, TXMLNode* AConfig);
    virtual void StartProcessing() {}
    // Whether the processor delivered a new record into the fields.
    virtual bool Next() { return false; }
    // Works on the current record; False stops the record here.
    virtual bool Process() = 0;
    virtual void NotifyEndProcessing() {}
    virtual void EndProcessing() {}
    virtual void SetTracing(bool t) { Tracing = t; }
    // Writes enabled="true" or "false" on the processor's Processor element.
    virtual void SaveConfiguration();
    virtual void Commit() {}
    virtual void FreeEditor();
    virtual void AfterDictionaryChanged(TVornDictionary* Dictionary, const QString& id, TChangeAction Action) {}
    // Trace, status and the translation hook travel up the owner chain to the root; a
    // trace line is indented by two blanks at every step.
    virtual void Trace(const QString& s);
    virtual void Status(const QString& s);
    virtual QString Trans(const QString& s);
    virtual void SaveState(TXMLNode* State) {}
    virtual void LoadState(TXMLNode* State) {}
    virtual void Refresh() {}

    // The field AName from the core: an existing one grows to ASize when narrower, a
    // missing one is registered. A processor without a core keeps the field itself. An
    // empty description takes ADescription; a text field asked for as cfInt becomes cfInt.
    TVornField* NewField(TVornFieldType AType, const QString& AName, int32_t ASize,
                         const QString& ADescription = QString());

    // The name from the configuration; the class name while it is empty.
    QString Name() const { return fName.isEmpty() ? ClassName() : fName; }
    void SetName(const QString& Value) { fName = Value; }

    const TStatusEvent& OnStatus() const { return fOnStatus; }
    void SetOnStatus(const TStatusEvent& Value) { fOnStatus = Value; }
    const TStatusEvent& OnTrace() const { return fOnTrace; }
    void SetOnTrace(const TStatusEvent& Value) { fOnTrace = Value; }
    const TStatusEvent& OnWriteLog() const { return fOnWriteLog; }
    void SetOnWriteLog(const TStatusEvent& Value) { fOnWriteLog = Value; }

    // What the processor made and owns.
    TObjectList ObjectList;
    // The processor's configuration element; part of the host's configuration.
    TXMLNode* Config = nullptr;
    bool Tracing = false;
    int32_t ID = 0;
    const CVornClass* EditorClass = nullptr;
    std::unique_ptr<TVornEditor> Editor;
    // Performance-counter nanoseconds spent in the calls that went through.
    int64_t Timing = 0;
    // Records this processor stopped.
    int64_t SkipCount = 0;
    // The shared field "Reason"; not owned.
    TVornField* fReason = nullptr;

protected:
    // Whether messages end here rather than going on to an owner.
    bool IsRoot() const;
    // Frees what ObjectList holds, reporting failures as the destructor describes.
    void FreeObjectList() noexcept;
    void FreeEditorQuietly() noexcept;

    TStatusEvent fOnStatus;
    TStatusEvent fOnTrace;
    TStatusEvent fOnWriteLog;
    QString fName;

private:
    void ReportFreeingFailure(const QString& Failure) noexcept;
};

} // namespace framework
