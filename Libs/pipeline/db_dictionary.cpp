/*
 * Fills an in-memory dictionary from database rows and writes changes back to the table "objects".
 * Loading settles the table name first, then stores either complete rows or light placeholders
 * that Items replaces with their XML when they are asked for. Changes go to the database first,
 * are committed, then reach the memory copy, and last the owner core is notified, so a failed
 * statement announces nothing. All statements share one query object, so a result has to be read
 * out before the next statement runs.
 */
#include "Libs/pipeline/db_dictionary.h"

#include "Libs/pipeline/core.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

namespace framework {

namespace {

// Differs from "objects" only in case, and the comparisons in this code are case-sensitive:
// "ObjectS" loads placeholders, "objects" loads rows with name and isactive.
const QString kObjectTable = QStringLiteral("ObjectS");
// Marks the placeholders Load makes, so that a stored item that happens to be named "t"
// is not taken for one.
constexpr int32_t kPlaceholderTag = 0x7470;

bool IsPlaceholder(const TXMLNode* Item)
{
    return Item && Item->NodeType == ntNode && Item->Tag == kPlaceholderTag && Item->Name == QLatin1String("t");
}

QString Translated(const char* Text, std::initializer_list<TFormatArg> Args)
{
    return ::Format(TranslateText(QString::fromUtf8(Text)), Args);
}

} // namespace

// Without a connection the construction still succeeds and IQ stays null; the first DBQuery raises
// if there is still none.
TXDBList::TXDBList(TVornCore* AOwner) : TVornDictionary(AOwner)
{
    if (AOwner && AOwner->DBConnection)
        IQ = Query();
}

std::unique_ptr<TXDBList> TXDBList::CreatebyClass(TVornCore* AOwner, const QString& AClassID)
{
    auto list = std::make_unique<TXDBList>(AOwner);
    list->ClassID = AClassID;
    return list;
}

TXQuery* TXDBList::DBQuery()
{
    IQ = Query();
    return IQ;
}

// ---- loading ---------------------------------------------------------------------------

void TXDBList::Load(const QString& ATableName)
{
    // For "-" this is overwritten below with the name found, so a later Refresh loads that table
    // directly and does not look in "classes" again.
    TableName = ATableName;
    ClearItems();
    try {
        if (TableName == QLatin1String("-")) {
            TableName =
                DBQuery()->Select(QStringLiteral("select table_name from classes where class_id=") + ClassID).trimmed();
            if (TableName.isEmpty())
                TableName = kObjectTable;
        }
        if (TableName == kObjectTable)
            LoadPlaceholders();
        else
            LoadTable();
    } catch (...) {
        ClearItems(); // never half-loaded
        throw;
    }
}

void TXDBList::LoadPlaceholders()
{
    TXQuery* q = DBQuery();
    q->Select(QStringLiteral("select object_id, object_name from objects where class_id=") + ClassID);
    while (!q->Eof()) {
        const QString id = q->FieldValues(0);
        const QString name = q->FieldValues(1);
        try {
            auto item = std::make_unique<TXMLNode>(QStringLiteral("<t/>"));
            item->Tag = kPlaceholderTag;
            item->SetAttr(QStringLiteral("name"), name);
            // The base class's AddItem is named explicitly: the override here would insert the row
            // into the database again, on the very query this loop is reading.
            TXMLDictionary::AddItem(id, std::move(item));
        } catch (...) {
            throw Exception(Translated("Ошибка в объекте %s: %s", {id + u' ' + name, CurrentExceptionText()}));
        }
        q->Next();
    }
}

void TXDBList::LoadTable()
{
    // The prefix rule would make "cust" of this name and ask for cust_name, but the column is
    // called name.
    if (TableName == QLatin1String("customers")) {
        ReadRows(QStringLiteral("select cust_id, name, isactive from customers"));
        return;
    }
    if (TableName == QLatin1String("objects")) {
        ReadRows(QStringLiteral("select object_id,object_name, isactive from objects where class_id=") + ClassID);
        return;
    }
    // For a table "services" the first attempt has the prefix "serv" and selects serv_id,
    // serv_name and isactive.
    const auto rowsWithPrefix = [this](const QString& p) {
        ReadRows(QStringLiteral("select ") + p + QStringLiteral("_id,") + p + QStringLiteral("_name, isactive from ") +
                 TableName);
    };
    try {
        rowsWithPrefix(TableName.left(4));
        return;
    } catch (const Exception&) {
        // The columns are named otherwise: the prefix comes from the table's name column.
    }
    TXQuery* q = DBQuery();
    q->Select(QStringLiteral("select * from ") + TableName);
    QString prefix;
    for (int32_t i = 0; i < q->FieldCount() && prefix.isEmpty(); ++i) {
        const QString column = q->FieldNames(i);
        // Compared in upper case, but cut from the column as spelled. "grp_full_name" gives "grp",
        // so grp_id and grp_name are selected next, not the column that was matched.
        if (AnsiUpperCase(column).endsWith(QLatin1String("_NAME")))
            prefix = column.left(column.indexOf(u'_'));
    }
    q->Close();
    if (prefix.isEmpty())
        rowsWithPrefix(TableName.left(4)); // raises the database's own error again
    else
        rowsWithPrefix(prefix);
}

// Columns are read by position, so each statement passed in must select id, name and isactive in
// that order.
void TXDBList::ReadRows(const QString& sql)
{
    TXQuery* q = DBQuery();
    q->Select(sql);
    while (!q->Eof()) {
        auto item = std::make_unique<TXMLNode>(QStringLiteral("<item/>"));
        item->SetAttr(QStringLiteral("name"), q->FieldValues(1));
        item->SetAttr(QStringLiteral("isactive"), q->FieldValues(2));
        TXMLDictionary::AddItem(q->FieldValues(0), std::move(item));
        q->Next();
    }
}

TXMLNode* TXDBList::Items(int32_t Index)
{
    TXMLNode* item = TXMLDictionary::Items(Index);
    if (!IsPlaceholder(item))
        return item;
    const QString id = Ids(Index);
    TXQuery* q = DBQuery();
    const QString xml = q->SelectWP(QStringLiteral("select xml from objects where object_id=:id"), {id});
    // Tells a missing row, which raises, from a row whose XML is blank, which becomes an empty
    // item below.
    if (q->Empty())
        throw Exception(Translated("Объект %s не найден в таблице objects", {id}));
    std::unique_ptr<TXMLNode> body = std::make_unique<TXMLNode>(
        xml.trimmed().isEmpty() ? QStringLiteral("<item/>") : xml);
    body->SetAttr(QStringLiteral("name"), item->GetAttr(QStringLiteral("name")));
    // The new node is complete before it takes the place. Whatever throws earlier leaves the
    // placeholder in the list, and the next access tries again. A pointer to the placeholder taken
    // before is invalid after the delete.
    FList.PutObject(Index, body.release());
    delete item;
    return TXMLDictionary::Items(Index);
}

QString TXDBList::Names(int32_t Index)
{
    // The base Items is used because the override would run a select for each placeholder whose
    // name is shown.
    const TXMLNode* item = TXMLDictionary::Items(Index);
    if (!item)
        return QString();
    const QString name = item->GetAttr(QStringLiteral("name"));
    return name.isEmpty() ? item->GetAttr(QStringLiteral("NAME")) : name;
}

// ---- changes ---------------------------------------------------------------------------

int32_t TXDBList::AddItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    if (!Item)
        throw Exception(QStringLiteral("No item to add to dictionary ") + TableName);
    TXQuery* q = DBQuery();
    const QString newID = QueryConnection()->GenID(QStringLiteral("object_ids"), 1);
    q->SetSQL(QStringLiteral("insert into objects (object_id, class_id, object_name, xml, created_by) values (:id,") +
              ClassID + QStringLiteral(", :name, :xml, :user)"));
    q->SetParam(QStringLiteral("id"), newID);
    q->SetParam(QStringLiteral("name"), Item->GetAttr(QStringLiteral("name")));
    q->SetParam(QStringLiteral("xml"), Item->Code());
    q->SetParam(QStringLiteral("user"), VornUser().User_ID);
    q->ExecSQL();
    q->Commit();
    // Only now is Item given away, since its name and XML were needed for the parameters above.
    const int32_t at = TXMLDictionary::AddItem(newID, std::move(Item));
    Notify(Owner, newID, caAdd);
    return at;
}

void TXDBList::UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    // The stored item handed back in stays the dictionary's, whatever fails below.
    TXMLNode* item = Item.get();
    const bool stored = Holds(id, item);
    if (stored)
        Item.release();
    const QString xml = item ? item->FormattedCode(QString()).trimmed() : QString();
    if (xml.isEmpty())
        throw Exception(QStringLiteral("Warning: blank item in dictionary ") + TableName);
    TXQuery* q = DBQuery();
    q->SetSQL(QStringLiteral("update objects set object_name=:name, xml=:xml, updated_by=:auser where object_id=:aid"));
    q->SetParam(QStringLiteral("name"), item->GetAttr(QStringLiteral("name")));
    q->SetParam(QStringLiteral("xml"), xml);
    q->SetParam(QStringLiteral("auser"), VornUser().User_ID);
    q->SetParam(QStringLiteral("aid"), id);
    q->ExecSQL();
    q->Commit();
    // A stored item was changed in place and is already in the dictionary; only another object has
    // to be put there.
    if (!stored)
        TXMLDictionary::UpdateItem(id, std::move(Item));
    Notify(Owner, id, caEdit);
}

void TXDBList::DeleteItem(const QString& id)
{
    const int32_t at = IndexOf(id);
    if (at < 0)
        throw Exception(Translated("Элемент %s не найден", {id}));
    // SQL does not treat deleting no rows as an error, so an entry whose row has already gone
    // still leaves the dictionary.
    TXQuery* q = DBQuery();
    q->SetSQL(QStringLiteral("delete from objects where object_id=:id and class_id=") + ClassID);
    q->SetParam(QStringLiteral("id"), id);
    q->ExecSQL();
    q->Commit();
    TXMLDictionary::DeleteItem(id);
    Notify(Owner, id, caDelete);
}

void TXDBList::Refresh()
{
    // If this raises, the dictionary is empty and no refresh is notified.
    Load(TableName);
    Notify(Owner, QString(), caRefresh);
}

} // namespace framework
