/*
 * Runs a chain of processors over one common list of fields. AddProcessor makes a processor from
 * its configuration element and chooses its editor class, then RegisterProcessor registers it and
 * puts it into the chain; a core is itself a processor, so chains nest. Fields are kept by the
 * topmost core: RegisterField and FindField adapt a name at each level and pass it to Parent.
 * ObjectList owns the processors made here and the shared objects, while Processors and
 * SharedObjects only point to them. Calls such as Refresh, SetTracing and SaveState go down the
 * chain in order.
 */
#include "Libs/pipeline/core.h"

#include "Libs/pipeline/config_elements.h"
#include "Libs/pipeline/editor.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

#include <algorithm>

namespace framework {

namespace {

// The processor's own configuration: the first child element of its Processor element,
// or that element itself when it has none.
TXMLNode* ProcessorConfiguration(TXMLNode* Node)
{
    if (Node->NodesIfAny())
        for (const auto& child : *Node->NodesIfAny())
            if (child->NodeType == ntNode)
                return child.get();
    return Node;
}

// Gives every field that Processor or anything inside it created the creator Core, so
// that no field names a freed processor.
void ReassignCreator(TVornFieldList& Fields, TVornProcessor* Processor, TVornCore* Core)
{
    for (int32_t i = 0; i < Fields.Count(); ++i)
        if (Fields.GetField(i)->Creator == Processor)
            Fields.GetField(i)->Creator = Core;
    // The fields of a nested chain lie in the same list, so its processors have to be walked as
    // well.
    if (TVornCore* nested = Processor->AsCore())
        for (TVornProcessor* p : nested->Processors)
            ReassignCreator(Fields, p, Core);
}

} // namespace

// A core made without an owner names itself as Owner, so a climb along Owner has to stop at a core
// that owns itself, as TraceWanted does.
TVornCore::TVornCore(TVornCore* AOwner)
    : TVornProcessor(AOwner ? AOwner : this), DictionaryList(false, false), SharedObjects(false, true),
      Reasons(true, true)
{
    fName = StaticClass()->ClassCaption();
}

TVornCore::~TVornCore()
{
    ReleaseDictionaries();
    // Freed here, while the core can still log what fails.
    FreeEditorQuietly();
    FreeObjectList();
    // The chain holds plain pointers, so this frees nothing; it only leaves none behind for the
    // base destructor, which runs next.
    Processors.clear();
}

const CVornClass* TVornCore::StaticClass()
{
    // Built on first use, which builds the parent's class object before it, so the order in which
    // files initialise their statics does not matter.
    static const CVornClass c(QStringLiteral("TVornCore"), TVornProcessor::StaticClass(), VornFactory<TVornCore>(),
                              [] { return TranslateText(QStringLiteral("Ядро")); });
    return &c;
}

void TVornCore::WriteLog(const QString& s)
{
    LastLogMessage = s;
    TVornProcessor::WriteLog(s);
}

void TVornCore::Log(int32_t Level, const QString& s, int32_t Offset)
{
    // Messages are passed on to the root, so its LogLevel decides and that of a nested core is not
    // looked at.
    if (!IsRoot()) {
        Owner->Log(Level, s, Offset);
        return;
    }
    // Lower levels matter more: with a LogLevel of 1, messages of level 0 and 1 are written and
    // those of level 2 are dropped.
    if (Level > LogLevel)
        return;
    // An Offset of 0 means no position; with 12 the text "x" is written as "[12]x".
    WriteLog(Offset != 0 ? QStringLiteral("[") + QString::number(Offset) + QStringLiteral("]") + s : s);
}

void TVornCore::SelfTrace(const QString& s)
{
    TraceStr += QStringLiteral("\r") + s;
}

bool TVornCore::TraceWanted()
{
    TVornProcessor* root = this;
    while (root->Owner && root->Owner != root)
        root = root->Owner;
    return bool(root->OnTrace());
}

TXMLNode* TVornCore::ConfigurationElement()
{
    // Lets processors be added to a core that was given no configuration. fOwnConfig owns the
    // element, Config only points to it.
    if (!Config) {
        fOwnConfig = std::make_unique<TXMLNode>(QStringLiteral("<Core/>"));
        Config = fOwnConfig.get();
    }
    return Config;
}

// ---- registration ----------------------------------------------------------------------

void TVornCore::Register(TVornCore* AParent, TXMLNode* AConfig)
{
    // The base call comes first because the steps below read Parent and Config.
    TVornProcessor::Register(AParent, AConfig);
    // RegisterField may answer with a field that already exists, so cores can share one Skip and
    // one Reason field; the pointers kept here own nothing.
    SkipField = RegisterField(std::make_unique<TVornField>(this, cfString, QStringLiteral("Skip"), 10));
    fReason = RegisterField(std::make_unique<TVornField>(this, cfString, QStringLiteral("Reason"), 50));
    Prefix = Config ? Config->GetAttr(QStringLiteral("prefix")) : QString();
    RegisterConfigurationFields();
    // A core that is registered again keeps its processors and registers them anew with the
    // configuration they hold. Only an empty chain is built from the configuration.
    if (!Processors.empty()) {
        // A copy, because registering can change Processors and so break a loop over it.
        const std::vector<TVornProcessor*> chain = Processors;
        for (TVornProcessor* p : chain)
            RegisterProcessor(p, p->Config, -1);
    } else {
        LoadAllProcessors();
    }
}

void TVornCore::RegisterConfigurationFields()
{
    FieldsNode = ChildElement(Config, QStringLiteral("Fields"));
}

void TVornCore::LoadAllProcessors()
{
    TXMLNode* processors = ChildElement(Config, QStringLiteral("Processors"));
    if (!processors || !processors->NodesIfAny())
        return;
    // Gathered first, so that the loop over the child nodes is finished before AddProcessor works
    // on the same element.
    std::vector<TXMLNode*> nodes;
    for (const auto& child : *processors->NodesIfAny())
        if (child->NodeType == ntNode && child->Name == QLatin1String("Processor"))
            nodes.push_back(child.get());
    // An element whose class is not registered raises out of AddProcessor and ends the loading; an
    // error in a processor's own Register is handled in RegisterProcessor.
    for (TXMLNode* node : nodes)
        AddProcessor(node, -1);
}

TVornProcessor* TVornCore::AddProcessor(std::unique_ptr<TXMLNode> Node, int32_t Index)
{
    TXMLNode& processors = *ConfigurationElement()->Nodes().GetCreateNode(QStringLiteral("Processors"));
    // Kept because Node is empty after the move. The element then belongs to the configuration,
    // and the other AddProcessor finds it already in place.
    TXMLNode* node = Node.get();
    // Index counts the children of the Processors element. With three of them, 1 inserts before
    // the second, while -1 and 3 both append.
    if (Index < 0 || Index >= processors.Nodes().Count())
        processors.Nodes().AddChild(std::move(Node));
    else
        processors.Nodes().InsertChild(Index, std::move(Node));
    return AddProcessor(node, Index);
}

TVornProcessor* TVornCore::AddProcessor(TXMLNode* Node, int32_t Index)
{
    TXMLNode* processors = ConfigurationElement()->Nodes().GetCreateNode(QStringLiteral("Processors"));
    // An element from elsewhere is first moved under this core's Processors; the call then comes
    // back here with the element in its place.
    if (Node->Parent != processors) {
        // Without a parent there is nobody to take the element over from; a free element has to
        // come in through the overload that takes ownership.
        if (!Node->Parent)
            throw Exception(QStringLiteral("The Processor element belongs to no configuration"));
        // Climbs from Processors to the top of the document, since moving one of its ancestors
        // below it would put an element inside itself.
        for (const TXMLNode* up = processors; up; up = up->Parent)
            if (up == Node)
                throw Exception(QStringLiteral("The Processor element holds the core's own configuration"));
        std::unique_ptr<TXMLNode> moved = Node->Parent->Nodes().Extract(Node);
        return AddProcessor(std::move(moved), Index);
    }

    const QString className = Node->GetAttr(QStringLiteral("class"));
    const CVornClass* cls = ProcessorClasses().ClassbyName(className);
    std::unique_ptr<TVornClass> made;
    // The class test is what makes the cast to TVornProcessor below valid. A nested core passes on
    // its own Owner instead of itself, so Owner does not show the nesting; Parent does.
    if (cls && cls->InheritsFrom(TVornProcessor::StaticClass()))
        made = cls->Create(static_cast<TVornCore*>(IsRoot() ? this : Owner));
    if (!made)
        throw Exception(::Format(TranslateText(QStringLiteral("Класс %s не зарегистрирован")), {className}));
    auto* processor = static_cast<TVornProcessor*>(made.get());
    // Only the exact text "false" switches a processor off; without the attribute it is enabled.
    processor->Enabled = Node->GetAttr(QStringLiteral("enabled")) != QLatin1String("false");
    // The core takes ownership before registration, so a processor whose Register fails still
    // exists and is still owned.
    ObjectList.Add(std::move(made));
    processor->SetName(Node->GetAttr(QStringLiteral("name")));

    // The names are tried in turn. For a class TVornX derived from TVornY, these are the "editor"
    // attribute, then TVornXEditor, then TVornYEditor. No ancestor beyond the direct parent is
    // tried; after that the general TVornEditor is taken.
    const CVornClass* editor = EditorClasses().ClassbyName(Node->GetAttr(QStringLiteral("editor")));
    if (!editor)
        editor = EditorClasses().ClassbyName(cls->ClassName() + QStringLiteral("Editor"));
    if (!editor && cls->ClassParent())
        editor = EditorClasses().ClassbyName(cls->ClassParent()->ClassName() + QStringLiteral("Editor"));
    processor->EditorClass = editor ? editor : TVornEditor::StaticClass();

    RegisterProcessor(processor, ProcessorConfiguration(Node), Index);
    return processor;
}

void TVornCore::RegisterProcessor(TVornProcessor* Processor, TXMLNode* AConfig, int32_t Index)
{
    if (!Processor)
        throw Exception(QStringLiteral("Can't register null Processor"));
    try {
        // A processor enters the chain only after its Register has succeeded. One that fails the
        // first time stays outside, so a later Reload does not try it again.
        Processor->Register(this, AConfig);
        // Register and Reload come here with processors that are already in the chain; those keep
        // their position.
        if (IndexOfProcessor(Processor) < 0) {
            if (Index < 0 || Index >= int32_t(Processors.size()))
                Processors.push_back(Processor);
            else
                Processors.insert(Processors.begin() + Index, Processor);
        }
    } catch (...) {
        const QString message = ::Format(TranslateText(QStringLiteral("Ошибка при регистрации \"%s\": %s")),
                                          {Processor->Name(), CurrentExceptionText()});
        // Without BreakOnException the failure ends here as a log line and the caller goes on with
        // the next processor.
        Log(0, message);
        if (BreakOnException)
            throw Exception(message);
    }
}

int32_t TVornCore::IndexOfProcessor(const TVornProcessor* Processor) const
{
    const auto at = std::find(Processors.begin(), Processors.end(), Processor);
    return at == Processors.end() ? -1 : int32_t(at - Processors.begin());
}

void TVornCore::Reload()
{
    // The fields are in the topmost core, so a reload has to start there and takes in the whole
    // tree.
    if (Parent) {
        Parent->Reload();
        return;
    }
    // A field pointer held by a processor is stale from here until the loop below has registered
    // that processor again.
    Fields.DeleteFields();
    // The core's own fields went with all others: they come back before any processor
    // looks for them, so that SkipField and every "Reason" name live fields.
    SkipField = RegisterField(std::make_unique<TVornField>(this, cfString, QStringLiteral("Skip"), 10));
    fReason = RegisterField(std::make_unique<TVornField>(this, cfString, QStringLiteral("Reason"), 50));
    const std::vector<TVornProcessor*> chain = Processors;
    for (TVornProcessor* p : chain)
        RegisterProcessor(p, p->Config, -1);
}

TVornProcessor* TVornCore::FindProcessor(const QString& PName)
{
    // Searches depth first, so the processors inside a nested core come before that core's next
    // neighbour, and the first one with the name wins.
    for (TVornProcessor* p : Processors) {
        if (p->Name() == PName)
            return p;
        if (TVornCore* nested = p->AsCore())
            if (TVornProcessor* found = nested->FindProcessor(PName))
                return found;
    }
    return nullptr;
}

void TVornCore::DeleteProcessor(TVornProcessor* Processor)
{
    if (!Processor)
        return;
    // Done while the processor still exists, because the walk goes through its nested chain.
    ReassignCreator(*GetFields(), Processor, this);
    const int32_t at = IndexOfProcessor(Processor);
    if (at >= 0)
        Processors.erase(Processors.begin() + at);
    TXMLNode* element = nullptr;
    // Reverses ProcessorConfiguration: Config is either the Processor element itself or a child of
    // it, and it is the whole Processor element that has to go. Config must be read before the
    // processor is freed.
    if (Processor->Config)
        element = Processor->Config->Name == QLatin1String("Processor") ? Processor->Config : Processor->Config->Parent;
    if (std::unique_ptr<TObjectBase> owned = ObjectList.Extract(Processor)) {
        const QString failure = FreeVornObject(std::move(owned));
        if (!failure.isEmpty())
            Log(0, ::Format(TranslateText(QStringLiteral("Ошибка при освобождении %s: %s")), {Name(), failure}));
    } else {
        // This processor is not owned by the core and lives on, so it must not keep pointing at an
        // element that is deleted below.
        Processor->Config = nullptr;
    }
    // Deleted last, so that the processor can still read its configuration while it is being
    // freed.
    if (element && element->Parent)
        element->Parent->Nodes().DeleteNode(element);
}

// ---- fields ----------------------------------------------------------------------------

QString TVornCore::PublicName(const QString& Name) const
{
    if (!FieldsNode || !FieldsNode->NodesIfAny())
        return QString();
    // Only the name asked for is lowered, so the "name" attribute has to be in lower case to
    // match: "Price" finds "price". An empty answer means that there is no mapping.
    const QString lower = AnsiLowerCase(Name);
    for (const auto& child : *FieldsNode->NodesIfAny())
        if (child->NodeType == ntNode && child->GetAttr(QStringLiteral("name")) == lower)
            return child->GetAttr(QStringLiteral("publicname"));
    return QString();
}

TVornField* TVornCore::RegisterField(std::unique_ptr<TVornField> Field)
{
    // A public name replaces the field name whole, without the prefix. Otherwise the prefix goes
    // in front, except for "reason", which stays common to the cores. Each parent repeats this on
    // the result: "Price" in a core with the prefix "a_" inside one with "b_" ends up as
    // "b_a_Price".
    const QString mapped = PublicName(Field->Name);
    if (!mapped.isEmpty())
        Field->Name = mapped;
    else if (AnsiLowerCase(Field->Name) != QLatin1String("reason"))
        Field->Name = Prefix + Field->Name;
    if (Parent)
        return Parent->RegisterField(std::move(Field));
    // The first field of a name stays and the new one is freed. Its type gives way only to
    // cfInt64, so a string field registered again as cfInt64 becomes cfInt64, but not the other
    // way round.
    if (TVornField* existing = Fields.FindField(Field->Name)) {
        if (Field->DataType == cfInt64)
            existing->DataType = cfInt64;
        return existing;
    }
    return Fields.Add(std::move(Field));
}

TVornField* TVornCore::FindField(const QString& FieldName)
{
    // A public name wins over the prefix, and each parent adapts the result once more, so callers
    // ask with the name used inside their own core, not the one in the top list.
    QString name = PublicName(FieldName);
    if (name.isEmpty())
        name = Prefix + FieldName;
    return Parent ? Parent->FindField(name) : Fields.FindField(name);
}

TVornFieldList* TVornCore::GetFields()
{
    TVornCore* root = this;
    while (root->Parent)
        root = root->Parent;
    return &root->Fields;
}

// ---- shared objects, the chain, the database -------------------------------------------

void TVornCore::ShareObject(const QString& object_name, std::unique_ptr<TObjectBase> shared_object)
{
    int32_t at = 0;
    if (SharedObjects.Find(object_name, at))
        throw Exception(::Format(QStringLiteral("Object %s alredy shared!"), {object_name}));
    // The name list only points to the object, and the pointer has to be taken before the move
    // into ObjectList, which owns it.
    SharedObjects.AddObject(object_name, shared_object.get());
    ObjectList.Add(std::move(shared_object));
}

std::unique_ptr<TObjectBase> TVornCore::RemoveSharedObject(const QString& object_name)
{
    int32_t at = 0;
    if (!SharedObjects.Find(object_name, at))
        throw Exception(::Format(QStringLiteral("Cannot remove object. Object %s not found!"), {object_name}));
    TObjectBase* object = SharedObjects.Objects(at);
    // The name goes first, so that GetSharedObject no longer hands out an object that now belongs
    // to the caller.
    SharedObjects.Delete(at);
    return ObjectList.Extract(object);
}

TObjectBase* TVornCore::GetSharedObject(const QString& object_name) const
{
    TObjectBase* object = nullptr;
    SharedObjects.FindObject(object_name, object);
    return object;
}

void TVornCore::ForEach(const std::function<void(TVornProcessor*)>& AMethod)
{
    // Loops over a copy, so AMethod may add or remove processors without breaking the loop. One
    // that raises is logged at level 1 and the others still get their call.
    const std::vector<TVornProcessor*> chain = Processors;
    for (TVornProcessor* p : chain) {
        try {
            AMethod(p);
        } catch (...) {
            Log(1, p->Name() + QStringLiteral(": ") + CurrentExceptionText());
        }
    }
}

TXQuery* TVornCore::CreateDBQuery(const QString& DB, bool IsDataset)
{
    if (!DBConnection)
        throw Exception(QStringLiteral("No DB connection assigned to Core"));
    return IsDataset ? DBConnection->CreateDataset(false, false) : DBConnection->CreateQuery(false);
}

TXConnection* TVornCore::GetDatabase()
{
    throw Exception(QStringLiteral("Cannot get database from non-root core"));
}

std::unique_ptr<TXMLNode> TVornCore::GetSchema()
{
    return nullptr;
}

QString TVornCore::ExternalRequest(const QString& CDR, const QString& Source, const QString& Service)
{
    return QString();
}

std::unique_ptr<TXMLNode> TVornCore::XSU(const QString& ADatabase, const QString& sql, const TStringList* Params)
{
    // Raises where GetSchema and ExternalRequest answer with nothing, so a caller cannot mistake
    // the lack of support for an empty result.
    throw Exception(QStringLiteral("XSU is not supported by TVornCore base class"));
}

TVornNode* TVornCore::AddNode(TVornEditor* Sender, TVornNode* AParent, const QString& AName, int32_t Index,
                              const QFont* Font, const QImage* Picture)
{
    throw Exception(QStringLiteral("Cannot create node in base Core class"));
}

void TVornCore::DeleteNode(TVornNode* Node)
{
    throw Exception(QStringLiteral("Cannot delete node in base Core class"));
}

void TVornCore::GotoEditor(const QString& ClassID, const QString& ID, const QString& Query)
{
    throw Exception(QStringLiteral("Abstract Error"));
}

void TVornCore::NotifyAfterDictionaryChanged(TVornDictionary* Dictionary, const QString& id, TChangeAction Action)
{
    // A processor hears of the change before its nested chain, and its editor comes last. The loop
    // runs over Processors itself, so a handler must not add or remove processors of this core.
    for (TVornProcessor* p : Processors) {
        p->AfterDictionaryChanged(Dictionary, id, Action);
        if (TVornCore* nested = p->AsCore())
            nested->NotifyAfterDictionaryChanged(Dictionary, id, Action);
        if (p->Editor)
            p->Editor->AfterDictionaryChanged(Dictionary, id, Action);
    }
}

bool TVornCore::OnRequestDictionary(const QString& dName)
{
    // Asks nested cores only, and the first to answer true ends the search. A core without nested
    // ones answers false here.
    for (TVornProcessor* p : Processors)
        if (TVornCore* nested = p->AsCore())
            if (nested->OnRequestDictionary(dName))
                return true;
    return false;
}

// ---- passed down the chain -------------------------------------------------------------

void TVornCore::SetTracing(bool t)
{
    Tracing = t;
    for (TVornProcessor* p : Processors)
        p->SetTracing(t);
}

void TVornCore::FreeEditor()
{
    // The editors along the chain go before the core's own.
    for (TVornProcessor* p : Processors)
        p->FreeEditor();
    TVornProcessor::FreeEditor();
}

void TVornCore::SaveState(TXMLNode* State)
{
    for (TVornProcessor* p : Processors)
        p->SaveState(State);
}

void TVornCore::LoadState(TXMLNode* State)
{
    for (TVornProcessor* p : Processors)
        p->LoadState(State);
    // Set only when the whole chain has loaded, so an exception from a processor leaves the flag
    // as it was.
    StateLoaded = true;
}

void TVornCore::Refresh()
{
    for (TVornProcessor* p : Processors) {
        // Unlike ForEach, this stops at the first failure, and the processors before it stay
        // refreshed. An error inside a nested core is wrapped at each level, so the message names
        // the outer processor first and then the inner one.
        try {
            p->Refresh();
        } catch (...) {
            throw Exception(::Format(TranslateText(QStringLiteral("Ошибка при refresh %s: %s")),
                                     {p->Name(), CurrentExceptionText()}));
        }
    }
}

} // namespace framework
