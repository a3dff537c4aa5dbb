#pragma once

#include "Libs/services/xml/dictionary_interfaces.h"
#include "platform/runtime/exception.h"
#include "platform/lists/object_base.h"

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>

class TStringList;
class TXMLNode;

namespace framework {

class TXMLDictionary;

// A hash dictionary of K to V that can be handed around as IXDictionary. Handing out
// the interface never transfers ownership: whoever holds the dictionary frees it.
// Enumeration follows the hash table, not the order of insertion.
template <class K, class V>
class TIDictionary : public TObjectBase
{
public:
    using Storage = std::unordered_map<K, V>;

    TIDictionary() = default;
    TIDictionary(const TIDictionary&) = delete;
    TIDictionary& operator=(const TIDictionary&) = delete;

    // A key already present raises "SDuplicateString" and changes nothing.
    void Add(const K& Key, const V& Value)
    {
        if (!fItems.try_emplace(Key, Value).second)
            throw EStringListError(QStringLiteral("SDuplicateString"));
    }
    bool TryGetValue(const K& Key, V& Value) const
    {
        const auto found = fItems.find(Key);
        if (found == fItems.end())
            return false;
        Value = found->second;
        return true;
    }
    bool ContainsKey(const K& Key) const { return fItems.count(Key) != 0; }
    void Remove(const K& Key) { fItems.erase(Key); }
    void Clear() { fItems.clear(); }
    int32_t Count() const { return int32_t(fItems.size()); }

    typename Storage::const_iterator begin() const { return fItems.begin(); }
    typename Storage::const_iterator end() const { return fItems.end(); }

protected:
    Storage fItems;
};

// Integer keys to rows of XML; the display text of a row is its NameAttr attribute,
// trimmed by the value search and the lists. The rows live in XML, which the
// dictionary owns.
class TXDictionary : public TIDictionary<int32_t, TXMLNode*>, public IXDictionary
{
public:
    TXDictionary();
    ~TXDictionary() override;

    std::unique_ptr<TXMLNode> XML;
    QString NameAttr = QStringLiteral("NAME");

    // A key that is not a number raises EConvertError.
    QString ValuebyKey(const QString& Key) override;
    QString KeybyValue(const QString& Value) override;
    void ValuesToStrings(TStringList& Strings) override;
    void KeysToStrings(TStringList& Strings) override;
    int32_t GetCount() override { return Count(); }

    void ToStrings(TStringList& Strings) { ValuesToStrings(Strings); }
    // A new dictionary the caller owns: a copy of every row under its decimal key, with
    // "name" set to the row's trimmed display text.
    std::unique_ptr<TXMLDictionary> ToXMLDictionary() const;
};

// Text keys, compared exactly, to rows of XML; display texts are taken as they stand.
class TSXDictionary : public TIDictionary<QString, TXMLNode*>, public IXDictionary
{
public:
    TSXDictionary();
    ~TSXDictionary() override;

    std::unique_ptr<TXMLNode> XML;
    QString NameAttr = QStringLiteral("NAME");

    QString ValuebyKey(const QString& Key) override;
    QString KeybyValue(const QString& Value) override;
    void ValuesToStrings(TStringList& Strings) override;
    void KeysToStrings(TStringList& Strings) override;
    int32_t GetCount() override { return Count(); }
};

// Text to text, keys compared exactly.
class TStringDictionary : public TIDictionary<QString, QString>, public IXDictionary
{
public:
    QString ValuebyKey(const QString& Key) override;
    QString KeybyValue(const QString& Value) override;
    void ValuesToStrings(TStringList& Strings) override;
    void KeysToStrings(TStringList& Strings) override;
    int32_t GetCount() override { return Count(); }

    // Adds every string as its own key and value; a repeated string raises on the Add
    // that meets it, after the strings before it were added.
    template <class Range>
    void LoadfromEnumerator(const Range& E)
    {
        for (const auto& s : E)
            Add(QString(s), QString(s));
    }
};

} // namespace framework
