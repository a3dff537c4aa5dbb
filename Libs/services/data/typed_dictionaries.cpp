/*
 * Looks up display texts by key and keys by display text, and copies either side into a string
 * list, over the hash table held by the base class. A lookup by key uses the hash; a lookup by
 * text walks the entries and returns the first match in hash order. A miss gives an empty string
 * rather than an error. The two XML-backed classes differ in key type and in trimming, while the
 * third stores plain text.
 */
#include "Libs/services/data/typed_dictionaries.h"

#include "Libs/services/xml/xml_dictionary.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/lists/string_list.h"

namespace framework {

namespace {

// A row's display text; a key stored without a row shows nothing.
QString RowText(const TXMLNode* row, const QString& NameAttr)
{
    return row ? row->GetAttr(NameAttr) : QString();
}

// Keeps the list's update bracket balanced whatever happens inside it.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(TStringList& List) : fList(List) { fList.BeginUpdate(); }
    ~TUpdateBracket() { fList.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TStringList& fList;
};

} // namespace

// Defined here because destroying the owned XML tree needs the complete TXMLNode, which the header
// only declares.
TXDictionary::TXDictionary() = default;
TXDictionary::~TXDictionary() = default;

QString TXDictionary::ValuebyKey(const QString& Key)
{
    TXMLNode* row = nullptr;
    return TryGetValue(StrToInt(Key), row) ? RowText(row, NameAttr) : QString();
}

// The stored text is trimmed but Value is not, so a Value with outer spaces never matches. An
// empty Value matches a row whose text is blank.
QString TXDictionary::KeybyValue(const QString& Value)
{
    for (const auto& [key, row] : fItems)
        if (RowText(row, NameAttr).trimmed() == Value)
            return IntToStr(key);
    return QString();
}

void TXDictionary::ValuesToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(RowText(entry.second, NameAttr).trimmed());
}

// Adds to what Strings already holds. Keys and values are walked in the same order as long as the
// dictionary is not changed in between.
void TXDictionary::KeysToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(IntToStr(entry.first));
}

std::unique_ptr<TXMLDictionary> TXDictionary::ToXMLDictionary() const
{
    auto result = std::make_unique<TXMLDictionary>();
    // An entry stored without a row still gets a node, holding just an empty "name", so no key is
    // lost.
    for (const auto& [key, row] : fItems) {
        // A copy made from the row's text, so the new dictionary shares nothing with XML.
        auto copy = row ? TXMLNode::CreateDoc(row->Code()) : std::make_unique<TXMLNode>();
        copy->SetAttr(QStringLiteral("name"), RowText(row, NameAttr).trimmed());
        result->AddItem(IntToStr(key), std::move(copy));
    }
    return result;
}

TSXDictionary::TSXDictionary() = default;
TSXDictionary::~TSXDictionary() = default;

QString TSXDictionary::ValuebyKey(const QString& Key)
{
    // The key is used as it stands, so no text raises a conversion error here.
    TXMLNode* row = nullptr;
    return TryGetValue(Key, row) ? RowText(row, NameAttr) : QString();
}

QString TSXDictionary::KeybyValue(const QString& Value)
{
    // Nothing is trimmed on either side: a row showing " A" is found by " A" but not by "A".
    for (const auto& [key, row] : fItems)
        if (RowText(row, NameAttr) == Value)
            return key;
    return QString();
}

void TSXDictionary::ValuesToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(RowText(entry.second, NameAttr));
}

void TSXDictionary::KeysToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(entry.first);
}

QString TStringDictionary::ValuebyKey(const QString& Key)
{
    QString value;
    // A missing key and a key stored with empty text look the same to the caller; ContainsKey
    // tells them apart.
    return TryGetValue(Key, value) ? value : QString();
}

QString TStringDictionary::KeybyValue(const QString& Value)
{
    for (const auto& [key, value] : fItems)
        if (value == Value)
            return key;
    return QString();
}

void TStringDictionary::ValuesToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(entry.second);
}

void TStringDictionary::KeysToStrings(TStringList& Strings)
{
    TUpdateBracket bracket(Strings);
    for (const auto& entry : fItems)
        Strings.Add(entry.first);
}

} // namespace framework
