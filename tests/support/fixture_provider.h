#pragma once

#include "Libs/model/xml_provider.h"
#include "Libs/services/xml/xml_node.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// A model provider as a host supplies one, over row sets given as XML text: SetRows
// stores the text of a key (and its parameters), GetData parses it anew on each call
// and keeps what it handed out until FreeData or its end. It records what it is asked
// and told, so tests see when a model reads, writes and gives back.
class TFixtureProvider : public framework::TXProvider
{
public:
    struct TWrite
    {
        QString Key;
        int32_t ID;
        QString Data; // empty for a deletion
    };

    // The row set of Key with Params (their texts joined by "/"), as XML text.
    void SetRows(const QString& Key, const QString& Rows, const QList<QVariant>& Params = {})
    {
        fRows[KeyOf(Key, Params)] = Rows;
    }

    TXMLNode* GetData(const QString& Key, const QList<QVariant>& Params) override
    {
        const QString key = KeyOf(Key, Params);
        Requests.append(key);
        const auto found = fRows.find(key);
        if (found == fRows.end())
            return nullptr;
        Handed.push_back(TXMLNode::CreateDoc(found->second));
        return Handed.back().get();
    }
    void SetData(const QString& Key, int32_t ID, const QString& Data) override { Writes.push_back({Key, ID, Data}); }
    void DeleteData(const QString& Key, int32_t ID) override { Writes.push_back({Key, ID, QString()}); }
    int32_t GenID() override { return ++LastID; }
    void FreeData(TXMLNode* Data) override
    {
        ++Freed;
        for (auto at = Handed.begin(); at != Handed.end(); ++at)
            if (at->get() == Data) {
                Handed.erase(at);
                return;
            }
    }

    // Each GetData's key with its parameters ("CLASS_ACTIONS/3").
    QStringList Requests;
    std::vector<TWrite> Writes;
    int32_t Freed = 0;
    int32_t LastID = 0;
    // The row sets handed out and not given back.
    std::vector<std::unique_ptr<TXMLNode>> Handed;

private:
    static QString KeyOf(const QString& Key, const QList<QVariant>& Params)
    {
        QString key = Key;
        for (const QVariant& param : Params)
            key += u'/' + param.toString();
        return key;
    }

    std::map<QString, QString> fRows;
};
