#pragma once

#include "Libs/pipeline/vorn_class.h"
#include "Libs/services/xml/xml_dictionary.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;

namespace framework {

class TVornCore;
class TXConnection;
class TXQuery;

// A dictionary of the pipeline: reference data that processors and hosts find by name
// through the cores (TVornCore::GetDictionary). Every change is reported to a core
// (TVornCore::NotifyAfterDictionaryChanged), which passes it to its processors and their
// editors:
//   - AddItem, UpdateItem and DeleteItem of this class notify the core the dictionary is
//     registered with (Parent);
//   - the stored forms (TXDBList, TXMLList) notify their Owner of what they load and write.
// A dictionary that is registered with no core notifies nobody of the first kind.
//
// Owner must outlive the dictionary (a core frees the dictionaries it made itself). The
// cores the dictionary is registered with may go first: they let go of it as they go, and
// a dictionary that goes first takes itself out of their lists.
class TVornDictionary : public TXMLDictionary
{
public:
    explicit TVornDictionary(TVornCore* AOwner);
    ~TVornDictionary() override;
    TVornDictionary(const TVornDictionary&) = delete;
    TVornDictionary& operator=(const TVornDictionary&) = delete;

    // Stores the item under the id and notifies caAdd; an id already present raises
    // "Код <id> уже есть в словаре" (and the item is freed).
    int32_t AddItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Only notifies caEdit: the item is expected to have been changed in place. An item
    // handed in that is not the one stored under the id is freed.
    void UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Frees and removes the item and notifies caDelete; an absent id raises
    // "ID <id> not found in dictionary".
    void DeleteItem(const QString& id) override;
    // -1 as well for an id that is no integer while the ids are ordered as numbers (which
    // could not compare it).
    int32_t IndexOf(const QString& id) override;
    // Draws the picture of an entry; the base has none.
    virtual void DrawPicture(const QString& id, TCanvas* Canvas, int32_t x, int32_t y) {}
    // Reads the entries again from where they are kept; the base keeps them only in memory.
    virtual void Refresh() {}

    // The text shown for the entry at position i, by CaptionField: "id" gives the id,
    // "name" the name, anything else id + ". " + name.
    QString GetCaption(int32_t i);
    // The "name" attribute of the item under id; empty when there is none.
    QString NamebyID(const QString& id);

    // The core that made the dictionary.
    TVornCore* Owner;
    // The core the dictionary was last registered with; null while it is registered with
    // none.
    TVornCore* Parent = nullptr;
    QString CaptionField;

protected:
    // Passes the change on to Core (nothing when it is null).
    void Notify(TVornCore* Core, const QString& id, TChangeAction Action);
    // Whether Item is the very object stored under id. Operations that may be handed
    // the stored item release it first, so that no failure on the way frees it.
    bool Holds(const QString& id, const TXMLNode* Item) const;
    // Frees every item.
    void ClearItems();
    // The dictionary's query on the owner core's connection, made on first use and given
    // back to that connection when the dictionary goes. Raises "No DB connection assigned
    // to Core" when the owner has no connection.
    TXQuery* Query();
    // The connection that made Query.
    TXConnection* QueryConnection()
    {
        Query();
        return fQueryConnection;
    }

private:
    friend class TVornCore;
    int32_t Position(const QString& id) const;
    // The cores whose lists name this dictionary.
    std::vector<TVornCore*> fRegisteredWith;
    TXQuery* fQuery = nullptr;
    TXConnection* fQueryConnection = nullptr;
};

} // namespace framework
