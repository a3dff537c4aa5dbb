/*
 * Turns a dictionary name into a dictionary object. The name is split into base and parameters,
 * which form the cache key; on a miss the base finds a definition, whose script or SQL yields rows
 * as XML. The rows become a dictionary keyed by integer if possible, otherwise by text, which is
 * then stored in the server's cache. Cache and definitions both live in the server object, so each
 * entry point checks that pointer first.
 */
#include "Libs/services/server/app_server_dictionaries.h"

#include "Libs/services/server/app_server.h"
#include "Libs/services/server/app_server_queries.h"
#include "Libs/services/text/number_routines.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/translation.h"

#include <limits>

namespace framework {

namespace {

std::shared_ptr<IXDictionary> AsXDictionary(const std::shared_ptr<TObjectBase>& Object)
{
    auto* dictionary = dynamic_cast<IXDictionary*>(Object.get());
    if (!dictionary)
        throw Exception(QStringLiteral("IXDictionary interface not supported"));
    // Shares the object's ownership, so the interface keeps the dictionary alive.
    return std::shared_ptr<IXDictionary>(Object, dictionary);
}

// A row without attributes gives a null string instead of an error.
QString FirstAttributeText(const TXMLNode& Row)
{
    const TXMLNodeList* attributes = Row.AttributesIfAny();
    if (!attributes || attributes->Count() == 0)
        return QString();
    return attributes->Nodes(0)->Value();
}

// Rows by integer key, or null when a row's key is no integer or repeats one.
std::unique_ptr<TXDictionary> IntegerDictionary(std::unique_ptr<TXMLNode>& Rows)
{
    // Rows comes by reference because this is only an attempt: on a null result the caller still
    // owns the rows and can pass them to TextDictionary.
    auto dictionary = std::make_unique<TXDictionary>();
    try {
        for (const auto& row : *Rows) {
            if (row->NodeType != ntNode)
                continue;
            // Read as 64 bits so that a key such as 3000000000 is seen to be out of the 32-bit
            // range instead of wrapping to a wrong one.
            const int64_t key = iStrToInt(FirstAttributeText(*row));
            if (key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max())
                return nullptr;
            dictionary->Add(int32_t(key), row.get());
        }
    } catch (const Exception&) {
        return nullptr;
    }
    // Moved only once all rows are accepted. The move hands over the tree without relocating its
    // nodes, so the row pointers added above stay valid.
    dictionary->XML = std::move(Rows);
    return dictionary;
}

// Rows under the text of their first attribute, which also becomes the display text of
// a row that has none.
std::unique_ptr<TSXDictionary> TextDictionary(std::unique_ptr<TXMLNode> Rows)
{
    auto dictionary = std::make_unique<TSXDictionary>();
    // Taken before the move, which leaves Rows null.
    TXMLNode* rows = Rows.get();
    dictionary->XML = std::move(Rows);
    for (const auto& row : *rows) {
        if (row->NodeType != ntNode)
            continue;
        const QString key = FirstAttributeText(*row);
        const TXMLNodeList* attributes = row->AttributesIfAny();
        if (!attributes || !attributes->NodebyName(dictionary->NameAttr))
            row->SetAttr(dictionary->NameAttr, key);
        dictionary->Add(key, row.get());
    }
    return dictionary;
}

std::shared_ptr<TObjectBase> DictionaryOfRows(std::unique_ptr<TXMLNode> Rows)
{
    if (Rows->Count() == 0) {
        auto empty = std::make_shared<TXDictionary>();
        empty->XML = std::move(Rows);
        return empty;
    }
    // Integer keys are tried first; one unsuitable key sends the whole set to the text dictionary,
    // so the two kinds never mix.
    if (auto numbered = IntegerDictionary(Rows))
        return numbered;
    return TextDictionary(std::move(Rows));
}

// Where the next "%s" of Text lies from From, widened to the quotes around it; -1 when
// there is none.
qsizetype NextMark(const QString& Text, qsizetype From, qsizetype& Length)
{
    // In "name = '%s'" the mark is at 8 with a quote on both sides, so the result is 7 and Length
    // 4. Without both quotes the result is the mark itself and Length 2. Length is not set when
    // the result is -1.
    const qsizetype mark = Text.indexOf(QLatin1String("%s"), From);
    if (mark < 0)
        return -1;
    if (mark > 0 && mark + 2 < Text.size() && Text.at(mark - 1) == u'\'' && Text.at(mark + 2) == u'\'') {
        Length = 4;
        return mark - 1;
    }
    Length = 2;
    return mark;
}

QString TranslatedFormat(const QString& Message, const QString& Argument)
{
    // Translated before the argument goes in, so the lookup sees the constant message with its
    // "%s".
    return Format(TranslateText(Message), {Argument});
}

} // namespace

// "streets(5, 12)" gives the base "streets" and the parameters "5, 12". Once Name has a "(", the
// Params argument is ignored, even for "cities()".
TDictionaryName SplitDictionaryName(const QString& Name, const QString& Params)
{
    const qsizetype open = Name.indexOf(u'(');
    if (open < 0)
        return {Name, Params};
    // Blanks inside the parentheses are dropped too, since the parameters are trimmed
    // anyway: "cities( 5 )" is the dictionary of "cities(5)" and shares its cache entry.
    const QString rest = Name.mid(open + 1).trimmed();
    return {Name.left(open), rest.left(rest.size() - 1).trimmed()};
}

QString DictionaryKey(const TDictionaryName& Name)
{
    // Only the base ignores case. The parameter text is kept as written, inner blanks included, so
    // "streets(5,12)" and "streets(5, 12)" are two cache entries.
    const QString base = Name.Base.toUpper();
    return Name.Params.isEmpty() ? base : base + u'(' + Name.Params + u')';
}

void GetDictionary(TAppServer* Server, TObjectBase*, TObjectBase*, const QString& Name,
                   std::shared_ptr<IXDictionary>& Dictionary)
{
    TAppServer& server = CheckedAppServer(Server);
    const TDictionaryName name = SplitDictionaryName(Name);
    const auto cached = server.Dictionaries.find(DictionaryKey(name));
    if (cached != server.Dictionaries.end()) {
        Dictionary = AsXDictionary(cached->second);
        return;
    }
    // The base no longer holds a "(", so the second split there leaves both parts as they are.
    FindXDictionary(Server, name.Base, name.Params, Dictionary);
}

void FindXDictionary(TAppServer* Server, const QString& Name, const QString& Params,
                     std::shared_ptr<IXDictionary>& Dictionary)
{
    TAppServer& server = CheckedAppServer(Server);
    const TDictionaryName name = SplitDictionaryName(Name, Params);
    const QString key = DictionaryKey(name);
    const auto cached = server.Dictionaries.find(key);
    if (cached != server.Dictionaries.end()) {
        Dictionary = AsXDictionary(cached->second);
        return;
    }
    // Looked up by the base alone: "cities(5)" and "cities(7)" share one definition but are cached
    // separately.
    const auto definition = server.DictionaryDefinitions.find(name.Base.toUpper());
    if (definition == server.DictionaryDefinitions.end())
        throw Exception(TranslatedFormat(QStringLiteral("Словарь %s не зарегистрирован"), Name));
    std::shared_ptr<TObjectBase> built = definition->second.startsWith(u'$')
                                             ? ScriptXDictionary(Server, definition->second.mid(1))
                                             : SQLXDictionary(Server, definition->second, name.Params);
    // The interface is checked before the object enters the cache, so an unsuitable object raises
    // here and is not stored. Dictionary is assigned last and keeps its old value if anything
    // raises.
    std::shared_ptr<IXDictionary> dictionary = AsXDictionary(built);
    server.Dictionaries[key] = std::move(built);
    Dictionary = std::move(dictionary);
}

std::shared_ptr<TObjectBase> ScriptXDictionary(TAppServer* Server, const QString& Script)
{
    CheckedAppServer(Server);
    TParser parser(Script);
    parser.Compile();
    parser.Run();
    // The script has to compile and run before its "result" variable can be read.
    return DictionaryOfRows(TXMLNode::CreateDoc(ScriptResultText(parser)));
}

std::shared_ptr<TObjectBase> SQLXDictionary(TAppServer* Server, const QString& SQL, const QString& Params)
{
    CheckedAppServer(Server);
    // Each parameter becomes a bound value: ":n" in a select, the variable "paramn" in a
    // bracketed script, so its text can never change the statement.
    const bool script = SQL.startsWith(u'[');
    QString text = SQL;
    QList<QVariant> values;
    qsizetype from = 0;
    if (!Params.isEmpty()) {
        // With "5, 12", the text "a = '%s' and b = %s" becomes "a = :0 and b = :1" with the values
        // "5" and "12". The quotes go with the mark, since a quoted ":0" would be plain text to
        // the database.
        for (const QString& item : Params.split(u',')) {
            qsizetype length = 0;
            const qsizetype mark = NextMark(text, from, length);
            if (mark < 0)
                throw Exception(QStringLiteral("Словарь не содержит указанного числа параметров (") + SQL
                                + QStringLiteral(")"));
            const QString number = QString::number(values.size());
            const QString bound = script ? QStringLiteral("param") + number : QStringLiteral(":") + number;
            text.replace(mark, length, bound);
            // The search goes on behind the inserted name, so parameters fill the marks from left
            // to right.
            from = mark + bound.size();
            values.append(QVariant(item.trimmed()));
        }
    }
    std::unique_ptr<TXMLNode> result = QueryOrScript(Server, text, values);
    if (result->Name == QLatin1String("ROWDATA"))
        return DictionaryOfRows(std::move(result));
    // Created when absent, so a packet without rows, such as the one for a script that sets no
    // "result", ends as an empty dictionary.
    TXMLNode* rows = result->Nodes().GetCreateNode(QStringLiteral("ROWDATA"));
    std::unique_ptr<TXMLNode> own = result->Nodes().Extract(rows);
    // The packet around the rows ends here: they stand alone from now on.
    own->Parent = nullptr;
    return DictionaryOfRows(std::move(own));
}

void RefreshDictionary(TAppServer* Server, const QString& Name)
{
    // Removes exactly one key: refreshing "cities" leaves "cities(5)" cached. A name that is not
    // cached is no error.
    CheckedAppServer(Server).Dictionaries.erase(DictionaryKey(SplitDictionaryName(Name)));
}

} // namespace framework
