/*
 * Keeps a dictionary in step with one database row. Load reads the row's XML, or runs the query
 * stored in it, and fills the item list of the base class. A later change alters that list first,
 * then UpdateDB writes the whole document again, then the change is announced. Load has to come
 * before the first change, because it decides SQLMode, counts MaxID and keeps the root attributes
 * for the next write.
 */
#include "Libs/pipeline/xml_list.h"

#include "Libs/pipeline/core.h"
#include "Libs/services/data/db_query.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/translation.h"

#include <QRegularExpression>
#include <vector>

namespace framework {

namespace {

// Whether every id is a whole number, so that the ids can be ordered as numbers.
bool AllNumeric(const TStringList& Ids)
{
    // An empty list counts as numeric.
    for (int32_t i = 0; i < Ids.Count(); ++i) {
        int64_t number = 0;
        if (!TryStrToInt64(Ids.Strings(i), number))
            return false;
    }
    return true;
}

// Where the format specifiers of Query that take a text stand: inside a quoted literal,
// bare, or both.
struct TParamPlaces
{
    bool Quoted = false;
    bool Bare = false;
};

// Walks the query once, tracking whether the position is inside a literal. For "name='%s' and
// n=%s" both flags end up set.
TParamPlaces FindParamPlaces(const QString& Query)
{
    TParamPlaces places;
    bool inLiteral = false;
    for (qsizetype i = 0; i < Query.size(); ++i) {
        const QChar c = Query[i];
        if (c == u'\'') {
            inLiteral = !inLiteral; // a doubled quote leaves and enters the literal again
            continue;
        }
        // A quote inside a comment opens no literal.
        if (!inLiteral && c == u'-' && i + 1 < Query.size() && Query[i + 1] == u'-') {
            // Ends on the line break, which the loop's own step then passes; without one the scan
            // is over.
            const qsizetype end = Query.indexOf(u'\n', i);
            i = end < 0 ? Query.size() : end;
            continue;
        }
        if (!inLiteral && c == u'/' && i + 1 < Query.size() && Query[i + 1] == u'*') {
            const qsizetype end = Query.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? Query.size() : end + 1;
            continue;
        }
        if (c != u'%')
            continue;
        // A doubled percent sign is plain text: in '%%s' the "s" belongs to no specifier.
        if (i + 1 < Query.size() && Query[i + 1] == u'%') {
            ++i;
            continue;
        }
        // "%" [index ":"] ["-"] [width] ["." precision] type
        qsizetype j = i + 1;
        // Passes over index, width and precision, so "%0:s" and "%-10s" are recognised as well as
        // "%s".
        while (j < Query.size() && (Query[j].isDigit() || Query[j] == u':' || Query[j] == u'-' ||
                                    Query[j] == u'.' || Query[j] == u'*'))
            ++j;
        if (j < Query.size() && (Query[j] == u's' || Query[j] == u'S')) {
            if (inLiteral)
                places.Quoted = true;
            else
                places.Bare = true;
        }
        i = j;
    }
    return places;
}

} // namespace

QString DictionaryQueryText(const QString& Query, const QString& Param)
{
    const TParamPlaces places = FindParamPlaces(Query);
    QString value = Param;
    if (places.Bare) {
        // The pattern covers the whole value: "-12.5" passes, while "1e3", "1,5" and an empty text
        // are refused.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
        if (!number.match(Param).hasMatch())
            throw Exception(::Format(TranslateText(QStringLiteral("Параметр запроса словаря не является числом: %s")),
                                     {Param}));
    }
    // O'Neil becomes O''Neil and stays one literal. When the query also has a bare place, the
    // value has already passed as a number and has no quotes to double, so one value serves both
    // places.
    if (places.Quoted)
        value.replace(u'\'', QStringLiteral("''"));
    return ::Format(Query, {value});
}

TXMLList::TXMLList(TVornCore* AOwner) : TVornDictionary(AOwner) {}

std::unique_ptr<TXMLList> TXMLList::CreatebyObject(TVornCore* AOwner, const QString& AObjectID)
{
    auto list = std::make_unique<TXMLList>(AOwner);
    list->ObjectID = AObjectID;
    return list;
}

// ---- loading and saving ----------------------------------------------------------------

void TXMLList::Load()
{
    MaxID = 0;
    SQLMode = false;
    ClearItems();
    // Text order holds while items are added, since an id that is no number may still come;
    // OrderIds switches over at the end.
    FList.SortAsInteger = false;
    try {
        TXQuery* q = Query();
        const QString text = q->SelectWP(QStringLiteral("select xml from objects where object_id=:id"), {ObjectID});
        std::unique_ptr<TXMLNode> doc = TXMLNode::CreateDoc(text);
        CaptionField = doc->GetAttr(QStringLiteral("captionfield"));
        if (doc->Name == QLatin1String("SQL")) {
            SQLMode = true;
            const QString sql = doc->Value();
            // With no parameter the stored query runs exactly as written, without passing through
            // Format.
            LoadQuery(fParam.isEmpty() ? sql : DictionaryQueryText(sql, fParam));
            OrderIds(true);
        } else {
            // The children are gathered first because Extract below takes nodes out of the very
            // list being walked.
            std::vector<TXMLNode*> children;
            if (doc->NodesIfAny())
                for (const auto& child : *doc->NodesIfAny())
                    if (child->NodeType == ntNode)
                        children.push_back(child.get());
            bool numeric = true;
            for (TXMLNode* child : children) {
                const QString id = child->GetAttr(QStringLiteral("id"));
                int32_t number = 0;
                int64_t wide = 0;
                // Ids "3", "7" and "abc" give 7, so the next new item becomes "8". An id too wide
                // for 32 bits does not count.
                if (TryStrToInt(id, number) && number > MaxID)
                    MaxID = number;
                // A signed id such as "-5" does not begin with a digit and puts the whole list in
                // text order.
                if (!id.isEmpty() && !(id[0].isDigit() && TryStrToInt64(id, wide)))
                    numeric = false;
                std::unique_ptr<TXMLNode> item = doc->Nodes().Extract(child);
                // The item now lives apart from the document, whose root is replaced by a later
                // Load.
                item->Parent = nullptr;
                TXMLDictionary::AddItem(id, std::move(item));
            }
            OrderIds(numeric);
        }
        // Drops whatever is left under the root, so that fRoot carries attributes only.
        doc->Nodes().ClearNodes();
        fRoot = std::move(doc);
    } catch (...) {
        ClearItems(); // never half-loaded
        FList.SortAsInteger = false;
        throw;
    }
}

void TXMLList::LoadQuery(const QString& sql)
{
    TXQuery* q = Query();
    q->Select(sql);
    // With a single column the items still get a "name", but an empty one.
    const bool named = q->FieldCount() > 1;
    while (!q->Eof()) {
        auto item = std::make_unique<TXMLNode>(QStringLiteral("<i/>"));
        const QString id = q->FieldValues(0);
        item->SetAttr(QStringLiteral("id"), id);
        item->SetAttr(QStringLiteral("name"), named ? q->FieldValues(1) : QString());
        // Calls the base method directly: this class's AddItem refuses in SQL mode and would
        // replace the id with a number of its own.
        TXMLDictionary::AddItem(id, std::move(item));
        q->Next();
    }
    q->Close();
}

void TXMLList::OrderIds(bool Numeric)
{
    FList.SortAsInteger = false;
    // For query rows this is the only test of the ids, as Load passes true for them.
    if (!Numeric || !AllNumeric(FList))
        return;
    FList.SortAsInteger = true;
    try {
        // The items came in under text order, where "10" stands before "9", so the new rule needs
        // a fresh sort.
        FList.Sort();
    } catch (const EConvertError&) {
        FList.SortAsInteger = false; // the list stays in text order
    }
}

void TXMLList::UpdateDB()
{
    if (SQLMode)
        return;
    auto doc = std::make_unique<TXMLNode>(QStringLiteral("<dictionary/>"));
    if (fRoot)
        doc->CopyAttributesFrom(*fRoot);
    // Each item is written out and parsed into a new node, so the list keeps its own nodes when
    // the temporary document is freed.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (const TXMLNode* item = TXMLDictionary::Items(i))
            doc->Nodes().Add(std::make_unique<TXMLNode>(item->Code(), doc.get()));
    TXQuery* q = Query();
    q->SetSQL(QStringLiteral("update objects set xml=:xml, updated_by=:user where object_id=:id"));
    q->SetParam(QStringLiteral("xml"), doc->Code());
    q->SetParam(QStringLiteral("user"), VornUser().User_ID);
    q->SetParam(QStringLiteral("id"), ObjectID);
    q->ExecSQL();
    q->Commit();
}

void TXMLList::SetParam(const QString& p)
{
    if (p == fParam)
        return;
    // Stored before the refresh because Load builds the query from it.
    fParam = p;
    Refresh();
}

void TXMLList::Refresh()
{
    Load();
    // Reached only when Load succeeds; a load that raises sends no notice.
    Notify(Owner, QString(), caRefresh);
}

// ---- changes ---------------------------------------------------------------------------

int32_t TXMLList::AddItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    if (SQLMode)
        throw Exception(TranslateText(QStringLiteral("Добавление элементов в SQL словарь заблокировано")));
    if (!Item)
        throw Exception(QStringLiteral("No item to add to dictionary ") + Name);
    // The id passed in is ignored. MaxID moves on before the item is stored, so a number is not
    // handed out twice even if storing or saving raises.
    const QString newID = QString::number(MaxID + 1);
    Item->SetAttr(QStringLiteral("id"), newID);
    ++MaxID;
    const int32_t at = TXMLDictionary::AddItem(newID, std::move(Item));
    UpdateDB();
    Notify(Parent, newID, caAdd);
    return at;
}

void TXMLList::DeleteItem(const QString& id)
{
    if (SQLMode)
        return;
    if (IndexOf(id) < 0)
        throw Exception(::Format(TranslateText(QStringLiteral("Элемент %s не найден")), {id}));
    TXMLDictionary::DeleteItem(id);
    UpdateDB();
    Notify(Parent, id, caDelete);
}

void TXMLList::UpdateItem(const QString& id, std::unique_ptr<TXMLNode> Item)
{
    // A caller may edit the stored node in place and hand that same node back. Letting go of it
    // here prevents a second owner from freeing it, and it comes before the SQL mode exit so that
    // this holds there too. Only saving and notifying then remain.
    if (Holds(id, Item.get()))
        Item.release(); // the stored item stays the dictionary's
    if (SQLMode)
        return;
    if (Item)
        TXMLDictionary::UpdateItem(id, std::move(Item));
    UpdateDB();
    Notify(Parent, id, caEdit);
}

} // namespace framework
