#pragma once

#include "Libs/pipeline/dictionary.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace framework {

// A dictionary kept as one XML document in a row of the table "objects":
//
//   <dictionary captionfield="name"><item id="1" name="..."/>...</dictionary>
//
// Every child element is an item keyed by its "id"; the ids are ordered as numbers while
// all of them are numbers, else as text. A document whose root is "SQL" holds a query
// instead (SQL mode): each of its rows gives an item <i id="column 1" name="column 2"/>,
// and the dictionary cannot be changed. The query may take one parameter (SetParam)
// where it says "%s": inside a quoted literal the parameter's quotes are doubled; standing
// bare it must be a number.
//
// Changes are written back at once (UpdateDB) as the current user (VornUser().User_ID).
class TXMLList : public TVornDictionary
{
public:
    explicit TXMLList(TVornCore* AOwner);
    // The dictionary kept in the object AObjectID; nothing is read until Load.
    static std::unique_ptr<TXMLList> CreatebyObject(TVornCore* AOwner, const QString& AObjectID);

    // Frees every item and reads the document again. A document that does not parse
    // raises the parser's error, and the dictionary stays empty.
    void Load();
    // Writes "<dictionary>" with the loaded root's attributes and every item, in order;
    // nothing in SQL mode.
    void UpdateDB();
    // Takes a new parameter for the stored query and, when it changed, refreshes.
    void SetParam(const QString& p);
    // Stores the item under the next free number (MaxID + 1), which also becomes its "id",
    // saves and notifies caAdd with that id. SQL mode raises
    // "Добавление элементов в SQL словарь заблокировано".
    int32_t AddItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Frees the item and saves; an absent id raises "Элемент <id> не найден". Nothing
    // in SQL mode.
    void DeleteItem(const QString& id) override;
    // Puts the item in place of the stored one (when it is another object) and saves.
    // Nothing in SQL mode.
    void UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item) override;
    // Loads again and notifies caRefresh with no id.
    void Refresh() override;

    QString fParam;
    QString ObjectID;
    // The largest numeric id; new items are numbered after it.
    int32_t MaxID = 0;
    bool SQLMode = false;

private:
    void LoadQuery(const QString& sql);
    // Orders the ids as numbers, or as text when one of them is no number.
    void OrderIds(bool Numeric);

    // The loaded root without its children, whose attributes UpdateDB writes again.
    std::unique_ptr<TXMLNode> fRoot;
};

// The stored query with Param put where it says "%s" (see TXMLList). Raises before
// anything runs when Param stands bare and is no number.
QString DictionaryQueryText(const QString& Query, const QString& Param);

} // namespace framework
