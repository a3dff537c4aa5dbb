/*
 * Keeps items by id in memory, tells a core about each change and lends derived dictionaries one
 * database query. A change is made first and reported afterwards, so a core that reacts to it sees
 * the new state. The query is made on first use and lives as long as the dictionary; its
 * connection has to exist until then.
 */
#include "Libs/pipeline/dictionary.h"

#include "Libs/pipeline/core.h"
#include "Libs/services/data/db_connection.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/translation.h"

#include <algorithm>

namespace framework {

TVornDictionary::TVornDictionary(TVornCore* AOwner) : Owner(AOwner) {}

TVornDictionary::~TVornDictionary()
{
    // No core may keep naming a freed dictionary.
    const std::vector<TVornCore*> cores = fRegisteredWith;
    // Runs over a copy, so that ForgetDictionary may take cores out of fRegisteredWith without
    // disturbing the loop.
    for (TVornCore* core : cores)
        core->ForgetDictionary(this);
    if (fQuery && fQueryConnection)
        fQueryConnection->DeleteObject(fQuery);
}

int32_t TVornDictionary::AddItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    if (IndexOf(id) >= 0)
        throw Exception(::Format(TranslateText(QStringLiteral("Код %s уже есть в словаре")), {id}));
    const int32_t at = TXMLDictionary::AddItem(id, std::move(Item));
    Notify(Parent, id, caAdd);
    return at;
}

void TVornDictionary::UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    if (Holds(id, Item.get()))
        Item.release(); // the stored item, changed in place
    Item.reset();
    Notify(Parent, id, caEdit);
}

void TVornDictionary::DeleteItem(const QString& id)
{
    TXMLDictionary::DeleteItem(id);
    Notify(Parent, id, caDelete);
}

QString TVornDictionary::GetCaption(int32_t i)
{
    if (CaptionField == QLatin1String("id"))
        return Ids(i);
    if (CaptionField == QLatin1String("name"))
        return Names(i);
    return Ids(i) + QStringLiteral(". ") + Names(i);
}

QString TVornDictionary::NamebyID(const QString& id)
{
    const TXMLNode* item = FindItem(id);
    return item ? item->GetAttr(QStringLiteral("name")) : QString();
}

void TVornDictionary::Notify(TVornCore* Core, const QString& id, TChangeAction Action)
{
    if (Core)
        Core->NotifyAfterDictionaryChanged(this, id, Action);
}

int32_t TVornDictionary::IndexOf(const QString& id)
{
    return Position(id);
}

int32_t TVornDictionary::Position(const QString& id) const
{
    int64_t number = 0;
    // With numeric ordering an id such as "12a" ends here and never reaches Find.
    if (FList.SortAsInteger && !TryStrToInt64(id, number))
        return -1;
    int32_t at = 0;
    return FList.Find(id, at) ? at : -1;
}

bool TVornDictionary::Holds(const QString& id, const TXMLNode* Item) const
{
    const int32_t at = Item ? Position(id) : -1;
    // Reads the list directly instead of through Items, whose override may replace the stored
    // object. Identity counts, not equal content.
    return at >= 0 && FList.Objects(at) == Item;
}

void TVornDictionary::ClearItems()
{
    // The objects go first, while the list still holds the pointers to them.
    FList.FreeObjects();
    FList.Clear();
}

TXQuery* TVornDictionary::Query()
{
    if (!fQuery) {
        if (!Owner || !Owner->DBConnection)
            throw Exception(QStringLiteral("No DB connection assigned to Core"));
        // Remembered apart from the owner, whose DBConnection may be another one by the time the
        // destructor returns the query.
        fQueryConnection = Owner->DBConnection;
        fQuery = fQueryConnection->CreateQuery(false);
    }
    return fQuery;
}

} // namespace framework
