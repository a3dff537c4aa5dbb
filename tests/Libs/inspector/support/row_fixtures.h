#pragma once

#include "Libs/inspector/dictionary_names.h"
#include "Libs/inspector/row_control.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/services/server/app_server.h"
#include "Libs/services/xml/dictionary_interfaces.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/lists/string_list.h"

#include "support/null_app_server.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// What the schema rows of the tests run against: a grid that answers from its fields,
// dictionaries and selectors that count their calls, a schema text with the prefix of a
// test's choice.
namespace inspector_test {

// A grid as the rows see it. Dictionaries are looked up by the expanded name, so a test
// also sees which name a row asked for.
class TFakeGrid : public framework::IRowControl
{
public:
    QString True = QStringLiteral("true");
    QString False = QStringLiteral("false");
    bool Check = true;
    bool GridReadOnly = false;
    TXMLNode* FilterNode = nullptr;
    TXMLNode* Current = nullptr;
    bool HasGroup = false;
    bool Handler = true;
    std::map<QString, std::shared_ptr<framework::IXDictionary>> Dictionaries;
    QStringList Requested;
    std::vector<std::unique_ptr<framework::TXMLPropEditor>> Rows;

    QString TrueText() const override { return True; }
    QString FalseText() const override { return False; }
    bool CheckPattern() const override { return Check; }
    bool ReadOnly() const override { return GridReadOnly; }
    TXMLNode* Filter() const override { return FilterNode; }
    TXMLNode* CurNode() const override { return Current; }
    void SetHasGroup() override { HasGroup = true; }
    bool HasDictionaryHandler() const override { return Handler; }
    std::shared_ptr<framework::IXDictionary> RequestDictionary(framework::TXSDSchemaEditor& Editor,
                                                               const QString& Name) override
    {
        const QString expanded = framework::ExpandDictionaryName(Name, *Editor.Node(), Current);
        Requested << expanded;
        const auto found = Dictionaries.find(expanded);
        return found == Dictionaries.end() ? nullptr : found->second;
    }
    void InsertRow(std::unique_ptr<framework::TXMLPropEditor> Row, void*) override { Rows.push_back(std::move(Row)); }
};

// Keys and display values in the order they were added.
class TFakeDictionary : public framework::IXDictionary
{
public:
    TFakeDictionary(std::initializer_list<std::pair<QString, QString>> entries) : Entries(entries) {}

    std::vector<std::pair<QString, QString>> Entries;
    int Lookups = 0;

    QString ValuebyKey(const QString& Key) override
    {
        ++Lookups;
        for (const auto& [key, value] : Entries)
            if (key == Key)
                return value;
        return QString();
    }
    QString KeybyValue(const QString& Value) override
    {
        for (const auto& [key, value] : Entries)
            if (value == Value)
                return key;
        return QString();
    }
    void ValuesToStrings(TStringList& Strings) override
    {
        for (const auto& entry : Entries)
            Strings.Add(entry.second);
    }
    void KeysToStrings(TStringList& Strings) override
    {
        for (const auto& entry : Entries)
            Strings.Add(entry.first);
    }
    int32_t GetCount() override { return static_cast<int32_t>(Entries.size()); }
};

// Shows "<" + value + ">" and counts the calls.
class TFakeSelector : public TObjectBase, public framework::IDictionarySelector
{
public:
    int Calls = 0;
    QString DisplayText(const QString& Value) override
    {
        ++Calls;
        return QLatin1Char('<') + Value + QLatin1Char('>');
    }
    QString SelectValue(const QString& Value) override { return Value + QStringLiteral("+"); }
};

// An application server that has nothing but its selectors; assigned to AppServer for
// its lifetime.
class TSelectorServer : public TNullAppServer
{
public:
    TSelectorServer() { framework::AppServer = this; }
    ~TSelectorServer() override { framework::AppServer = nullptr; }
};

// A schema whose root is Prefix + "schema", with "P:" in Body standing for the prefix.
// Single quotes in Body and in data code stand for double quotes ("&apos;" writes one).
inline std::unique_ptr<TXMLNode> Schema(const QString& Prefix, QString Body)
{
    Body.replace(QStringLiteral("P:"), Prefix).replace(QLatin1Char('\''), QLatin1Char('"'));
    return TXMLNode::CreateDoc(QLatin1Char('<') + Prefix + QStringLiteral("schema>") + Body + QStringLiteral("</") +
                               Prefix + QStringLiteral("schema>"));
}

inline std::unique_ptr<TXMLNode> Data(QString Code)
{
    return TXMLNode::CreateDoc(Code.replace(QLatin1Char('\''), QLatin1Char('"')));
}

// The first declaration in Schema's tree whose "name" is Name.
inline TXMLNode* Decl(TXMLNode& Schema, const QString& Name)
{
    return TXMLNode::FindNodebyAttr(&Schema, QStringLiteral("name"), Name);
}

} // namespace inspector_test
