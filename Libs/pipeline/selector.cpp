/*
 * Routes each record to the processor that a configured table names for the value of the key
 * field. Register reads the local fields and the table rows; Process looks up the row for the key,
 * and RowProcessor finds its processor in the chain or has MakeProcessor build it on first use.
 * While processors register, RegisterField and FindField turn local field names into the parent's
 * public fields through fPublicFields, so that map has to be filled before any processor
 * registers. Without a key field the base core loads the processors and finds the one that
 * delivers.
 */
#include "Libs/pipeline/selector.h"

#include "Libs/pipeline/config_elements.h"
#include "Libs/pipeline/editor.h"
#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

#include <QSet>

namespace framework {

namespace {

QString Tr(const char16_t* Text)
{
    return TranslateText(QString::fromUtf16(Text));
}

} // namespace

TVornSelector::TVornSelector(TVornCore* AOwner) : TVornCore(AOwner), List(true, true)
{
    fName = StaticClass()->ClassCaption();
}

TVornSelector::~TVornSelector() = default;

const CVornClass* TVornSelector::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornSelector"), TVornCore::StaticClass(), VornFactory<TVornSelector>(),
                              [] { return Tr(u"Селектор"); });
    return &c;
}

// ---- registration ------------------------------------------------------------------------

void TVornSelector::ClearRows()
{
    // The row objects are freed while the entries still lead to them. The processors they cached
    // are not theirs and stay in the chain, where the new rows find them by name.
    List.FreeObjects();
    List.Clear();
}

void TVornSelector::Register(TVornCore* AParent, TXMLNode* AConfig)
{
    ClearRows();
    fPublicFields.clear();
    Parent = AParent;
    // A configuration that is the first child of a Processor element is traded for that element.
    // MakeProcessor passes on such a child, so a nested selector handed its Fields element steps
    // up to reach Table and Processors too.
    Config = AConfig && AConfig->Name != QLatin1String("Processor") && AConfig->Parent ? AConfig->Parent : AConfig;
    if (Parent)
        Tracing = Parent->Tracing;
    KeyField = nullptr;
    KeyValue = 0;
    Processor = nullptr;
    Table = ChildElement(Config, QStringLiteral("Table"));

    const QString key = Config ? TrimText(Config->GetAttr(QStringLiteral("KeyField"))) : QString();
    if (key.isEmpty()) {
        // A plain core.
        if (Processors.empty()) {
            // The processors loaded here need no second registration, hence the return. A keyed
            // selector loads none at this point, since RowProcessor makes them as keys come.
            LoadAllProcessors();
            return;
        }
    } else {
        KeyField = NewField(cfInt, key, 0);
        RegisterLocalFields(Config);
        // Rows are read by the lower-cased name: KeyField="Kind" names the field Kind but takes
        // each row's key from the attribute kind.
        ReadTable(AnsiLowerCase(key));
    }
    // The processors made so far take their fields anew (after a reload the old ones are
    // gone).
    const std::vector<TVornProcessor*> chain = Processors;
    // The loop runs over a copy because registering can change Processors, which would invalidate
    // its iterators.
    for (TVornProcessor* p : chain)
        RegisterProcessor(p, p->Config, -1);
}

void TVornSelector::RegisterLocalFields(TXMLNode* Element)
{
    // Names are compared without regard to case and the first element of a name counts: after
    // "amount", an element "Amount" is skipped.
    QSet<QString> seen;
    for (TXMLNode* f : ChildElements(ChildElement(Element, QStringLiteral("Fields")))) {
        const QString name = f->GetAttr(QStringLiteral("name"));
        if (name.isEmpty() || seen.contains(AnsiUpperCase(name)))
            continue;
        seen.insert(AnsiUpperCase(name));
        const TVornFieldType type = FieldTypeByName(f->GetAttr(QStringLiteral("type")));
        const int32_t size = StrToIntDef(f->GetAttr(QStringLiteral("size")), 0);
        // A local field left from an earlier registration is used again, so a reload adds no
        // second one.
        TVornField* local = Fields.FindField(name);
        if (!local)
            local = Fields.Add(std::make_unique<TVornField>(this, type, name, size));
        if (!Parent)
            continue;
        QString publicName = f->GetAttr(QStringLiteral("publicname"));
        if (publicName.isEmpty())
            publicName = name;
        TVornField* field = Parent->RegisterField(std::make_unique<TVornField>(this, type, publicName, size));
        // A public field that was already there is only ever widened: size 6 grows to 10 for a
        // local size of 10, while 20 stays 20.
        if (field->Size < size)
            field->Size = size;
        fPublicFields[local] = field;
    }
}

void TVornSelector::ReadTable(const QString& KeyAttribute)
{
    for (TXMLNode* row : ChildElements(Table)) {
        const QString key = row->GetAttr(KeyAttribute);
        // The first row of a key holds.
        if (key.isEmpty() || List.IndexOf(key) >= 0)
            continue;
        // The key is kept as text and Process searches for IntToStr of the field, so a row with
        // "7" serves the key 7 and one with "07" does not.
        List.AddObject(key, new TSelectorRow(TrimText(row->Value())));
    }
}

// ---- fields ------------------------------------------------------------------------------

TVornField* TVornSelector::PublicField(const QString& Name)
{
    if (!Parent)
        return nullptr;
    TVornField* local = Fields.FindField(Name);
    // A name that is not local and a local field without a public one both end as end(), and so as
    // null.
    const auto found = local ? fPublicFields.find(local) : fPublicFields.end();
    return found == fPublicFields.end() ? nullptr : found->second;
}

TVornField* TVornSelector::RegisterField(std::unique_ptr<TVornField> Field)
{
    // A processor registering "amount" may thus receive the parent's "route_amount". The type and
    // size it asked for are dropped with its own field.
    if (TVornField* field = PublicField(Field->Name))
        return field; // the given field is freed
    return TVornCore::RegisterField(std::move(Field));
}

TVornField* TVornSelector::FindField(const QString& FieldName)
{
    if (TVornField* field = PublicField(FieldName))
        return field;
    return TVornCore::FindField(FieldName);
}

// ---- records -----------------------------------------------------------------------------

bool TVornSelector::Next()
{
    if (KeyField)
        return false;
    // StartProcessor is checked against the chain as it stands now; an index outside it, or a
    // disabled processor, leaves the search to the core.
    if (StartProcessor >= 0 && StartProcessor < int32_t(Processors.size()) &&
        Processors[size_t(StartProcessor)]->Enabled)
        return Processors[size_t(StartProcessor)]->Next();
    return TVornCore::Next();
}

TVornProcessor* TVornSelector::MakeProcessor(TXMLNode* Node)
{
    const QString className = Node->GetAttr(QStringLiteral("class"));
    const CVornClass* cls = ProcessorClasses().ClassbyName(className);
    std::unique_ptr<TVornClass> made;
    // The inheritance check is what makes the cast to TVornProcessor below valid; an unsuitable
    // class ends in the same exception as an unknown one.
    if (cls && cls->InheritsFrom(TVornProcessor::StaticClass()))
        made = cls->Create(static_cast<TVornCore*>(IsRoot() ? this : Owner));
    if (!made)
        throw Exception(::Format(Tr(u"Класс %s не зарегистрирован"), {className}));
    auto* processor = static_cast<TVornProcessor*>(made.get());
    ObjectList.Add(std::move(made));
    processor->SetName(Node->GetAttr(QStringLiteral("name")));
    const CVornClass* editor = EditorClasses().ClassbyName(Node->GetAttr(QStringLiteral("editor")));
    processor->EditorClass = editor ? editor : TVornEditor::StaticClass();

    const std::vector<TXMLNode*> children = ChildElements(Node);
    // A Processor element without children serves as its own configuration.
    TXMLNode* config = children.empty() ? Node : children.front();
    // Undoes a failed start: the processor leaves the chain before it is freed, so the chain does
    // not name a freed object.
    const auto drop = [this, processor] {
        const int32_t at = IndexOfProcessor(processor);
        if (at >= 0)
            Processors.erase(Processors.begin() + at);
        FreeVornObject(ObjectList.Extract(processor));
    };
    try {
        RegisterProcessor(processor, config, -1);
        if (IndexOfProcessor(processor) < 0) {
            // Its registration failed and was logged: a processor without its fields
            // runs no record.
            drop();
            return nullptr;
        }
        processor->StartProcessing();
    } catch (...) {
        drop();
        throw;
    }
    return processor;
}

TVornProcessor* TVornSelector::RowProcessor(TSelectorRow& Row)
{
    // A cached processor that has left the chain is looked for again.
    if (Row.Cached && IndexOfProcessor(Row.Cached) >= 0)
        return Row.Cached;
    // The old pointer may name a freed processor, so it was only compared with the chain, not
    // followed.
    Row.Cached = nullptr;
    if (Row.s.isEmpty())
        return nullptr;
    // Rows that name the same processor share it: if kinds 1 and 3 both say "tariff", the second
    // finds in the chain what the first had made.
    for (TVornProcessor* p : Processors)
        if (p->Name() == Row.s)
            return Row.Cached = p;
    // Cached stays null when MakeProcessor raises or returns null, so the next record with this
    // key tries again.
    for (TXMLNode* node : ChildElements(ChildElement(Config, QStringLiteral("Processors"))))
        if (node->Name == QLatin1String("Processor") && node->GetAttr(QStringLiteral("name")) == Row.s)
            return Row.Cached = MakeProcessor(node);
    return nullptr;
}

bool TVornSelector::Process()
{
    // Under a parent the selector's own list holds only its local fields; at the root it
    // is the record itself, which must not be lost.
    if (Parent)
        Fields.ClearFields();
    if (!KeyField) {
        Processor = StartProcessor >= 0 && StartProcessor < int32_t(Processors.size())
                        ? Processors[size_t(StartProcessor)]
                        : nullptr;
    } else {
        // A key without a row, 0 among them, selects nothing.
        Processor = nullptr;
        const int32_t key = KeyField->AsInt;
        TObjectBase* row = nullptr;
        // ReadTable stores TSelectorRow objects in List, which the cast relies on.
        if (key != 0 && List.FindObject(IntToStr(key), row))
            Processor = RowProcessor(*static_cast<TSelectorRow*>(row));
    }
    if (!Processor)
        return false;

    if (Tracing)
        Trace(Processor->Name());
    bool r = false;
    try {
        r = Processor->Process();
    } catch (...) {
        // The processor's name is put before the error text, as in "tariff. <text>". With
        // BreakOnException off the error is logged and only this record stops, without being
        // counted in Processed.
        const QString message = Processor->Name() + QStringLiteral(". ") + CurrentExceptionText();
        if (BreakOnException)
            throw Exception(message);
        Log(1, message);
        return false;
    }
    if (r) {
        ++Processed;
        if (TraceWanted())
            Trace(Tr(u"----- Обработка завершена -----"));
        return true;
    }
    if (TraceWanted())
        Trace(Tr(u"XXXXX Обработка прервана XXXXX"));
    return false;
}

} // namespace framework
