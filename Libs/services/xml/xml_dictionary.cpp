/*
 * Keeps XML nodes under string ids in one sorted list and looks them up by id, position or display
 * name. Lookups by id go through the virtual IndexOf, and display names through the virtual Names,
 * so an override of either also changes the key and value conversions built on it.
 */
#include "Libs/services/xml/xml_dictionary.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

namespace framework {

int TXMLDictionaryList::CompareStrings(QStringView a, QStringView b) const
{
    // As text "10" sorts before "9"; as integers it sorts after.
    return SortAsInteger ? TFastList::CompareStrings(a, b) : AnsiCompareText(a, b);
}

TXMLDictionary::TXMLDictionary() = default;

TXMLDictionary::~TXMLDictionary() = default; // the list frees the items

TXMLNode* TXMLDictionary::Items(int32_t Index)
{
    // Only TXMLNode items ever enter the list (AddItem, UpdateItem).
    return static_cast<TXMLNode*>(FList.Objects(Index));
}

QString TXMLDictionary::Ids(int32_t Index)
{
    return FList.Strings(Index);
}

QString TXMLDictionary::Names(int32_t Index)
{
    const TXMLNode* item = Items(Index);
    // AddItem accepts a null pointer, so an id can stand without an item.
    if (!item)
        return QString();
    const QString name = item->GetAttr(QStringLiteral("name"));
    return name.isEmpty() ? item->GetAttr(QStringLiteral("NAME")) : name;
}

TXMLNode* TXMLDictionary::FindItem(const QString& id)
{
    const int32_t i = IndexOf(id);
    return i < 0 ? nullptr : Items(i);
}

int32_t TXMLDictionary::IndexOf(const QString& id)
{
    return FList.IndexOf(id);
}

int32_t TXMLDictionary::AddItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    const int32_t i = FList.AddObject(id, Item.get());
    // The position alone can't tell a new entry from an existing id; the stored pointer can.
    if (FList.Objects(i) == Item.get())
        Item.release(); // stored: the list owns it now
    return i;
}

void TXMLDictionary::UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    const int32_t i = IndexOf(id);
    if (i < 0)
        return;
    TObjectBase* old = FList.Objects(i);
    // Without this check, the delete below would free the node just stored.
    if (old == Item.get()) {
        Item.release(); // already the list's own
        return;
    }
    FList.PutObject(i, Item.release());
    delete old;
}

void TXMLDictionary::DeleteItem(const QString& id)
{
    const int32_t i = IndexOf(id);
    if (i < 0)
        throw Exception(QStringLiteral("ID %1 not found in dictionary").arg(id));
    std::unique_ptr<TObjectBase> item(FList.Objects(i));
    FList.Delete(i);
}

QString TXMLDictionary::ValuebyKey(const QString& Key)
{
    const int32_t i = IndexOf(Key);
    // An absent key and an item without a name both give an empty string.
    return i < 0 ? QString() : Names(i);
}

QString TXMLDictionary::KeybyValue(const QString& Value)
{
    // A linear scan; an empty Value finds the first nameless item.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (Names(i) == Value)
            return Ids(i);
    return QString();
}

void TXMLDictionary::ValuesToStrings(TStringList& Strings)
{
    // Appends without clearing; nameless items add empty strings, keeping step with KeysToStrings.
    for (int32_t i = 0; i < GetCount(); ++i)
        Strings.Add(Names(i));
}

void TXMLDictionary::KeysToStrings(TStringList& Strings)
{
    for (int32_t i = 0; i < GetCount(); ++i)
        Strings.Add(Ids(i));
}

int32_t TXMLDictionary::GetCount()
{
    return FList.Count();
}

} // namespace framework
