/*
 * Runs each record through one of many processor instances, all of one configured class and each
 * built from its own dictionary entry. Register reads the key field, class and dictionary; Next
 * and Process then compare the key field with KeyValue and call Select when they differ, and
 * Select takes the instance from List or has MakeInstance build it. Without a key field LoadAll
 * builds them up front and Next picks one that delivers. A registered instance stands both in
 * List, which owns it, and in the chain Processors, so removal must clear both, as DropInstance
 * and FreeInstances do.
 */
#include "Libs/pipeline/processor_list.h"

#include "Libs/pipeline/dictionary.h"
#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/translation.h"

namespace framework {

namespace {

QString Tr(const char16_t* Text)
{
    return TranslateText(QString::fromUtf16(Text));
}

// Gives every field that Instance (or anything inside it) created the creator Core, so
// that no field names a freed instance.
void ReassignCreator(TVornFieldList& Fields, TVornProcessor* Instance, TVornCore* Core)
{
    // Each call scans the whole field list for one creator, and the recursion repeats the scan for
    // nested processors. If Instance holds a processor B, the fields B created pass to Core as
    // well.
    for (int32_t i = 0; i < Fields.Count(); ++i)
        if (Fields.GetField(i)->Creator == Instance)
            Fields.GetField(i)->Creator = Core;
    if (TVornCore* nested = Instance->AsCore())
        for (TVornProcessor* p : nested->Processors)
            ReassignCreator(Fields, p, Core);
}

} // namespace

TVornProcessorList::TVornProcessorList(TVornCore* AOwner) : TVornCore(AOwner), List(true)
{
    fName = StaticClass()->ClassCaption();
}

TVornProcessorList::~TVornProcessorList()
{
    // Done in the destructor body, while List and the base core still exist. GetFields still
    // resolves to this class here, so a Parent that is set must be alive if instances remain.
    FreeInstances();
}

const CVornClass* TVornProcessorList::StaticClass()
{
    // Built once, on the first call, and returned by the same address ever after; RefuseLoop
    // relies on that when it compares classes by pointer.
    static const CVornClass c(QStringLiteral("TVornProcessorList"), TVornCore::StaticClass(),
                              VornFactory<TVornProcessorList>());
    return &c;
}

// ---- the instances -----------------------------------------------------------------------

void TVornProcessorList::FreeInstance(TObjectBase* Instance) noexcept
{
    auto* processor = static_cast<TVornProcessor*>(Instance);
    try {
        // The creators are replaced while the instance is still whole, because ReassignCreator
        // walks the processors nested in it.
        ReassignCreator(*GetFields(), processor, this);
        const QString failure = FreeVornObject(std::unique_ptr<TObjectBase>(Instance));
        if (!failure.isEmpty())
            Log(0, ::Format(Tr(u"Ошибка при освобождении %s: %s"), {Name(), failure}));
    } catch (...) {
        // Logging failed; the instance is gone all the same.
    }
}

void TVornProcessorList::FreeInstances() noexcept
{
    Processor = nullptr;
    KeyValue = 0;
    Processors.clear();
    for (int32_t i = 0; i < List.Count(); ++i) {
        TObjectBase* instance = List.GetObject(i);
        // The slot is emptied before the instance is freed, so code that reaches List meanwhile
        // meets a null, which the loops over List skip, and the final Clear finds nothing to free
        // twice.
        List.PutObject(i, nullptr);
        if (instance)
            FreeInstance(instance);
    }
    List.Clear();
}

void TVornProcessorList::DropInstance(TVornProcessor* Instance) noexcept
{
    // KeyValue is not reset here; a caller that drops the current instance has to do it, as
    // AfterDictionaryChanged does.
    if (Processor == Instance)
        Processor = nullptr;
    const int32_t inChain = IndexOfProcessor(Instance);
    if (inChain >= 0)
        Processors.erase(Processors.begin() + inChain);
    const int32_t at = List.IndexOfObject(Instance);
    if (at >= 0) {
        // The entry gives up the instance before it is deleted, so that the owning list does not
        // free what FreeInstance is about to free.
        List.PutObject(at, nullptr);
        List.Delete(at);
    }
    FreeInstance(Instance);
}

void TVornProcessorList::RefuseLoop(int32_t AId, TXMLNode* Item)
{
    // An instance of the class and the entry of a core around it would register as that
    // core did, and make the same instance again, without end.
    const QString dictionary = Config ? Config->GetAttr(QStringLiteral("dictionary")) : QString();
    // The walk starts at the list itself, which may be the instance made for Item. Say entry 5 is
    // a list of its own class over the same dictionary: registered as instance 5, it reads the
    // object_id 5 that MakeInstance wrote, selects 5, and is stopped here because its Config is
    // Item and its class is AClass.
    for (TVornCore* around = this; around; around = around->Parent)
        if (around->Config == Item && around->ClassType() == AClass)
            throw Exception(::Format(
                QStringLiteral("The processor list %s contains itself through entry %d of the dictionary %s"),
                {around->Name(), AId, dictionary}));
}

TVornProcessor* TVornProcessorList::MakeInstance(int32_t AId, const QString& AName, TXMLNode* Item)
{
    RefuseLoop(AId, Item);
    std::unique_ptr<TVornClass> made = AClass->Create(this);
    if (!made)
        throw Exception(::Format(QStringLiteral("Class %s not found"), {AClass->ClassName()}));
    // The cast holds because RegisterList accepts only classes that inherit from TVornProcessor.
    auto* instance = static_cast<TVornProcessor*>(made.get());
    instance->SetName(AName);
    instance->ID = AId;
    instance->Tracing = Tracing;
    // Listed before it is registered: an instance that asks for its own dictionary while
    // it registers finds itself instead of being made again.
    List.AddObject(uint32_t(AId), made.release());
    // Written before registration, so that an instance reading object_id while it registers finds
    // its own id.
    Item->SetAttr(QStringLiteral("object_id"), IntToStr(AId));
    try {
        RegisterProcessor(instance, Item, -1);
    } catch (...) {
        DropInstance(instance);
        throw;
    }
    if (IndexOfProcessor(instance) < 0) {
        // Registration failed and was logged (BreakOnException off): an instance without
        // its fields must never run a record.
        DropInstance(instance);
        return nullptr;
    }
    return instance;
}

// Processor and KeyValue change only once an instance is ready. If making or starting one raises,
// the former selection stays, and the next record with the failing key tries again.
void TVornProcessorList::Select(int32_t AId)
{
    if (AId <= 0) {
        Processor = nullptr;
        KeyValue = 0;
        if (Tracing)
            Trace(Tr(u"Пустой ключ, поиск не производится"));
        return;
    }
    const int32_t at = List.IndexOf(uint32_t(AId));
    if (at >= 0) {
        Processor = static_cast<TVornProcessor*>(List.GetObject(at));
        KeyValue = AId;
        return;
    }
    const int32_t item = Dictionary ? Dictionary->IndexOf(IntToStr(AId)) : -1;
    if (item >= 0) {
        TVornProcessor* instance = MakeInstance(AId, Name(), Dictionary->Items(item));
        if (instance) {
            // An instance that fails to start is removed; left in List, it would be found by the
            // next lookup and run without having been started.
            try {
                instance->StartProcessing();
            } catch (...) {
                DropInstance(instance);
                throw;
            }
            Processor = instance;
            KeyValue = AId;
            return;
        }
    }
    // KeyValue becomes 0, not AId, so an unknown key is looked up anew for each record: a missing
    // 9 differs from 0 every time, and an entry 9 added later is found.
    Processor = nullptr;
    KeyValue = 0;
    if (Tracing)
        Trace(::Format(Tr(u"Значение ID %d не найдено в списке"), {AId}));
}

void TVornProcessorList::LoadAll()
{
    if (!Dictionary)
        return;
    // An id that is no integer raises from StrToInt and ends the loading. An instance whose
    // registration failure was only logged is left out, and the loop goes on.
    for (int32_t i = 0; i < Dictionary->GetCount(); ++i) {
        TXMLNode* item = Dictionary->Items(i);
        MakeInstance(StrToInt(Dictionary->Ids(i)), item->GetAttr(QStringLiteral("name")), item);
    }
}

// ---- registration ------------------------------------------------------------------------

void TVornProcessorList::Register(TVornCore* AParent, TXMLNode* AConfig)
{
    try {
        RegisterList(AParent, AConfig);
    } catch (...) {
        // A list that cannot register holds no instance, not even one made before the
        // failure.
        FreeInstances();
        throw;
    }
}

void TVornProcessorList::RegisterList(TVornCore* AParent, TXMLNode* AConfig)
{
    // Must come before Parent changes: freeing an instance replaces creators in GetFields, the
    // field list of the Parent it was registered under.
    FreeInstances();
    Parent = AParent;
    Config = AConfig;
    if (Parent)
        Tracing = Parent->Tracing;
    KeyField = nullptr;
    Dictionary = nullptr;
    AClass = nullptr;

    const QString key = Config ? TrimText(Config->GetAttr(QStringLiteral("keyfield"))) : QString();
    if (key.isEmpty())
        throw Exception(QStringLiteral("No keyfield found in ProcessorList configuration node"));
    if (key != QLatin1String("auto")) {
        TVornCore* core = Parent ? Parent : this;
        KeyField = core->FindField(key);
        // An existing field is shared, so it becomes an integer field for its other users too.
        if (KeyField)
            KeyField->DataType = cfInt;
        else
            KeyField = core->RegisterField(std::make_unique<TVornField>(this, cfInt, key, 0));
    }

    const QString itemClass = Config->GetAttr(QStringLiteral("itemclass"));
    const CVornClass* cls = ProcessorClasses().ClassbyName(itemClass);
    if (!cls || !cls->InheritsFrom(TVornProcessor::StaticClass()))
        throw Exception(::Format(QStringLiteral("Class %s not found"), {itemClass}));
    AClass = cls;

    TVornCore* owner = Owner && Owner != this ? Owner : this;
    // Dictionary and AClass must both be set before the lines below, since Select and LoadAll
    // build instances from them.
    Dictionary = owner->GetDictionary(Config->GetAttr(QStringLiteral("dictionary")), true, false);

    const QString objectID = Config->GetAttr(QStringLiteral("object_id"));
    if (!objectID.isEmpty())
        Select(StrToInt(objectID));
    if (!KeyField)
        LoadAll();
}

// ---- records -----------------------------------------------------------------------------

bool TVornProcessorList::Next()
{
    if (KeyField) {
        // For the keys 5, 5, 7 Select runs at the first 5 and at the 7. With nothing selected
        // KeyValue is 0, so a key of 0 needs no lookup.
        if (KeyField->AsInt != KeyValue)
            Select(KeyField->AsInt);
        return Processor ? Processor->Next() : false;
    }
    // Each call asks from the start of List, so a later instance gets its turn only when those
    // before it deliver nothing. If none delivers, Processor stays as it was.
    for (int32_t i = 0; i < List.Count(); ++i) {
        auto* instance = static_cast<TVornProcessor*>(List.GetObject(i));
        if (instance && instance->Next()) {
            Processor = instance;
            return true;
        }
    }
    return false;
}

bool TVornProcessorList::Process()
{
    // Compared again because the key may have been set after Next, or the record may not have come
    // through this list's Next at all.
    if (KeyField && KeyField->AsInt != KeyValue)
        Select(KeyField->AsInt);
    if (!Processor)
        return true;
    if (Tracing)
        Trace(::Format(Tr(u"Выбран %d %s"), {Processor->ID, Processor->Name()}));
    return Processor->Process();
}

void TVornProcessorList::NotifyEndProcessing()
{
    for (int32_t i = 0; i < List.Count(); ++i)
        if (auto* instance = static_cast<TVornProcessor*>(List.GetObject(i)))
            instance->NotifyEndProcessing();
}

void TVornProcessorList::SetTracing(bool t)
{
    // Kept in the list as well, since MakeInstance copies it into instances made later.
    Tracing = t;
    for (int32_t i = 0; i < List.Count(); ++i)
        if (auto* instance = static_cast<TVornProcessor*>(List.GetObject(i)))
            instance->SetTracing(t);
}

void TVornProcessorList::Refresh()
{
    // Without a key field no later record would make the instances again, so they stay.
    if (KeyField)
        FreeInstances();
}

void TVornProcessorList::AfterDictionaryChanged(TVornDictionary* ADictionary, const QString& id,
                                                TChangeAction Action)
{
    if (ADictionary && ADictionary == Dictionary) {
        if (Action == caRefresh) {
            FreeInstances();
            if (!KeyField)
                LoadAll();
        } else if (Action == caEdit || Action == caDelete) {
            // An instance is configured by its entry: an entry stored anew becomes its
            // configuration, and with a deleted entry its instance goes, since both the old
            // entries are freed.
            int32_t key = 0;
            // An id such as "abc" or "0" gives -1, and no instance is touched.
            const int32_t at = TryStrToInt(id, key) && key > 0 ? List.IndexOf(uint32_t(key)) : -1;
            auto* instance = at >= 0 ? static_cast<TVornProcessor*>(List.GetObject(at)) : nullptr;
            const int32_t item = instance ? Dictionary->IndexOf(id) : -1;
            if (instance && Action == caEdit && item >= 0) {
                instance->Config = Dictionary->Items(item);
                instance->Config->SetAttr(QStringLiteral("object_id"), IntToStr(key));
            } else if (instance) {
                // DropInstance clears Processor only. Were KeyValue left at 7 when instance 7
                // goes, the next record with key 7 would skip Select and pass unprocessed.
                if (Processor == instance)
                    KeyValue = 0;
                DropInstance(instance);
            }
        }
    }
    TVornCore::AfterDictionaryChanged(ADictionary, id, Action);
}

bool TVornProcessorList::OnRequestDictionary(const QString& dName)
{
    // A class without a dictionary of its own makes none.
    const QString prefix = AClass ? AClass->ClassDictionary() : QString();
    const qsizetype underscore = dName.indexOf(u'_');
    if (prefix.isEmpty() || !dName.startsWith(prefix) || underscore < 0)
        return TVornCore::OnRequestDictionary(dName);
    // If the class dictionary is "tariff", the name "tariff_12" gives the id 12, while "tariff_x"
    // is refused without asking the nested cores.
    int32_t id = 0;
    if (!TryStrToInt(dName.mid(underscore + 1), id))
        return false;
    // Select moves the current selection, which a mere request for a dictionary must not do. The
    // kept pointer stays valid, as Select removes no instance but one it has just made.
    const int32_t keptKey = KeyValue;
    TVornProcessor* kept = Processor;
    bool exists = false;
    try {
        Select(id);
        exists = Processor != nullptr;
    } catch (...) {
        KeyValue = keptKey;
        Processor = kept;
        throw;
    }
    KeyValue = keptKey;
    Processor = kept;
    return exists;
}

// ---- passed to the parent and the owner --------------------------------------------------

TVornDictionary* TVornProcessorList::GetDictionary(const QString& Name, bool MustExists, bool OnlyInRegistered)
{
    return Parent ? Parent->GetDictionary(Name, MustExists, OnlyInRegistered)
                  : TVornCore::GetDictionary(Name, MustExists, OnlyInRegistered);
}

void TVornProcessorList::RegisterDictionary(const QString& name, TVornDictionary* ADictionary)
{
    // An Owner equal to this must not be called: the call is virtual and would come back here
    // without end.
    if (Owner && Owner != this)
        Owner->RegisterDictionary(name, ADictionary);
    else
        TVornCore::RegisterDictionary(name, ADictionary);
}

void TVornProcessorList::UnregisterDictionary(TVornDictionary* ADictionary)
{
    if (Owner && Owner != this)
        Owner->UnregisterDictionary(ADictionary);
    else
        TVornCore::UnregisterDictionary(ADictionary);
}

TVornFieldList* TVornProcessorList::GetFields()
{
    return Parent ? Parent->GetFields() : TVornCore::GetFields();
}

TVornField* TVornProcessorList::FindField(const QString& FieldName)
{
    return Parent ? Parent->FindField(FieldName) : TVornCore::FindField(FieldName);
}

} // namespace framework
