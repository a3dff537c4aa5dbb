/*
 * Owns the fields in registration order, finds them by name, resets them and renders them as text
 * or XML. fFields holds the objects, while Index only caches pointers to those FindField has met,
 * so the two must be emptied together. ClearFields keeps the field objects, so pointers that
 * processors hold stay valid from record to record; DeleteFields ends them.
 */
#include "Libs/pipeline/field_list.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

namespace framework {

TVornFieldList::TVornFieldList() : Index(false, true) {}

TVornFieldList::~TVornFieldList() = default;

TVornField* TVornFieldList::GetField(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return fFields[static_cast<size_t>(Index)].get();
}

TVornField* TVornFieldList::Add(std::unique_ptr<TVornField> Field)
{
    fFields.push_back(std::move(Field));
    return fFields.back().get();
}

TVornField* TVornFieldList::FindField(const QString& FieldName)
{
    const QString key = AnsiUpperCase(FieldName);
    TObjectBase* cached = nullptr;
    if (Index.FindObject(key, cached))
        return static_cast<TVornField*>(cached);
    // A miss is not cached, so a name registered later is still found by this scan. Of two fields
    // with the same name the earlier one wins.
    for (const std::unique_ptr<TVornField>& field : fFields)
        if (AnsiSameText(field->Name, FieldName)) {
            Index.AddObject(key, field.get());
            return field.get();
        }
    return nullptr;
}

void TVornFieldList::DeleteFields()
{
    // The index goes first because it holds plain pointers to the fields that the next line frees.
    Index.Clear();
    fFields.clear();
}

void TVornFieldList::ClearFields()
{
    for (const std::unique_ptr<TVornField>& field : fFields) {
        switch (field->DataType) {
        case cfString:
        case cfInteger:
            field->Value.clear();
            break;
        case cfInt64:
            // A cleared integer therefore prints as -1 in AsString and AsXML; only IsNull tells it
            // from a stored -1.
            field->AsInt64 = -1;
            break;
        case cfInt:
            field->AsInt = -1;
            break;
        default:
            field->AsDateTime = 0;
            break;
        }
        field->IsNull = true;
        field->Data = nullptr;
    }
}

QString TVornFieldList::AsString(const QString& Divider) const
{
    QString text;
    for (const std::unique_ptr<TVornField>& field : fFields)
        text += field->Name + u':' + field->AsString() + Divider;
    return text;
}

namespace {

// The test looks at the value and not at IsNull: a cleared date is 0 and is dropped, while a
// cleared cfInt is written as -1 and a cfBoolean as an empty attribute.
bool LeftOutOfXML(const TVornField& Field)
{
    switch (Field.DataType) {
    case cfFloat:
    case cfDate:
    case cfTime:
    case cfDateTime:
        return Field.AsDateTime == 0;
    default:
        return false;
    }
}

// SetAttr drops an attribute whose value is empty; a record writes it all the same.
void SetAttrKeepingEmpty(TXMLNode& Node, const QString& Name, const QString& Value)
{
    if (!Value.isEmpty())
        return Node.SetAttr(Name, Value);
    if (Name.isEmpty())
        throw Exception(QStringLiteral("Attribute/Node name cannot be empty"));
    TXMLNodeList& attributes = Node.Attributes();
    if (TXMLNode* existing = attributes.NodebyName(Name))
        existing->SetValue(QString());
    else
        attributes.AddNode(Name, QString(), ntAttr);
}

} // namespace

std::unique_ptr<TXMLNode> TVornFieldList::AsXML() const
{
    std::unique_ptr<TXMLNode> node = TXMLNode::CreateDoc(QStringLiteral("<f/>"));
    for (const std::unique_ptr<TVornField>& field : fFields)
        if (!LeftOutOfXML(*field))
            SetAttrKeepingEmpty(*node, AnsiLowerCase(field->Name), field->AsString());
    return node;
}

} // namespace framework
