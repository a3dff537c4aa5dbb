#pragma once

#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/text/fast_list.h"
#include "Libs/services/xml/xml_node.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace framework {

// The id list of an XML dictionary: ids compare ignoring case (or, with SortAsInteger, as
// integers).
class TXMLDictionaryList : public TFastList
{
public:
    TXMLDictionaryList() : TFastList(true, true) {}
    int CompareStrings(QStringView a, QStringView b) const override;
};

// A dictionary from string ids to XML items that it owns, kept in id order. Its display
// value is an item's "name" attribute (or "NAME"). Derived dictionaries override the
// virtual operations to load, store and report their items.
class TXMLDictionary : public TObjectBase, public IXDictionary
{
public:
    TXMLDictionary();
    ~TXMLDictionary() override;

    virtual TXMLNode* Items(int32_t Index);
    virtual QString Ids(int32_t Index);
    // The item's "name" attribute, or its "NAME" when that is empty.
    virtual QString Names(int32_t Index);
    virtual TXMLNode* FindItem(const QString& id); // null when absent
    virtual int32_t IndexOf(const QString& id);    // -1 when absent
    // Stores the item under the id and answers its position. An id already present keeps
    // its item, answers its position, and the new item is freed.
    virtual int32_t AddItem(const QString& id, std::unique_ptr<TXMLNode> Item);
    // Replaces the item under the id, freeing the old one. An absent id stores nothing and
    // the new item is freed; handing in the item the id already holds changes nothing.
    virtual void UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item);
    // Frees and removes the item; an absent id raises "ID %s not found in dictionary".
    virtual void DeleteItem(const QString& id);

    QString ValuebyKey(const QString& Key) override;
    QString KeybyValue(const QString& Value) override; // the first match in id order
    void ValuesToStrings(TStringList& Strings) override;
    void KeysToStrings(TStringList& Strings) override;
    int32_t GetCount() override;

    QString Name;

protected:
    TXMLDictionaryList FList;
};

} // namespace framework
