#pragma once

#include "Libs/pipeline/dictionary.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace framework {

class TXQuery;

// The rows of a database table, or the objects of one class in the table "objects", as a
// dictionary. Load picks the table by these rules:
//   "-"          the table that "classes" names for ClassID; none there means "ObjectS";
//   "ObjectS"    the objects of class ClassID: each row of "objects" becomes a
//                placeholder <t name="..."/> whose XML body is read on first access
//                (Items);
//   "objects"    object_id, object_name, isactive of the objects of class ClassID;
//   "customers"  cust_id, name, isactive;
//   any other    p_id, p_name, isactive with p the table name's first four characters;
//                when there are no such columns, p is the part before the first "_" of the
//                first column whose name ends with "_NAME".
// Table rows become <item name="..." isactive="..."/> keyed by the first column.
// AddItem, UpdateItem and DeleteItem write to "objects" as the current user
// (VornUser().User_ID) and commit. Every change is reported to the owner core.
// ClassID and TableName come from the host's own data and go into the SQL text as they are.
class TXDBList : public TVornDictionary
{
public:
    explicit TXDBList(TVornCore* AOwner);
    // A dictionary of the class AClassID; nothing is read until Load.
    static std::unique_ptr<TXDBList> CreatebyClass(TVornCore* AOwner, const QString& AClassID);

    // Frees every item and reads them from ATableName by the rules above. A failure leaves
    // the dictionary empty and is raised.
    void Load(const QString& ATableName);
    // Completes a placeholder on first access: its XML body is read from "objects" and
    // becomes the item (keeping the placeholder's name). A row that has gone raises.
    TXMLNode* Items(int32_t Index) override;
    // The display name, read without completing a placeholder.
    QString Names(int32_t Index) override;
    // Inserts the item into "objects" under the next value of the generator object_ids
    // (the id given is not used), stores it under that id, notifies caAdd with it and
    // answers its position.
    int32_t AddItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Writes the item's name and XML text to the object id; a blank item raises
    // "Warning: blank item in dictionary <TableName>". The item replaces the stored one
    // when it is another object. Notifies caEdit.
    void UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Deletes the object of this class; an absent id raises "Элемент <id> не найден".
    // Notifies caDelete.
    void DeleteItem(const QString& id) override;
    // Loads TableName again and notifies caRefresh with no id.
    void Refresh() override;

    // The dictionary's query on the owner core's connection (null until first used).
    TXQuery* IQ = nullptr;
    QString ClassID;
    QString TableName;

private:
    TXQuery* DBQuery();
    void LoadPlaceholders();
    void LoadTable();
    void ReadRows(const QString& sql);
};

} // namespace framework
