// The dictionaries of a core: registration by name, the search up the cores, and the
// dictionaries a root core builds from its database.
#include "Libs/pipeline/core.h"

#include "Libs/pipeline/db_dictionary.h"
#include "Libs/pipeline/dictionary.h"
#include "Libs/pipeline/xml_list.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/data/db_query.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

#include <algorithm>

namespace framework {

namespace {

// A query of a connection for one lookup, given back when done.
class TLookupQuery
{
public:
    explicit TLookupQuery(TXConnection& AConnection)
        : fConnection(AConnection), fQuery(AConnection.CreateQuery(false))
    {
    }
    // The connection owns the query, so it is handed back here rather than deleted; this also
    // happens when Select throws.
    ~TLookupQuery() { fConnection.DeleteObject(fQuery); }
    // A copy would hand the same query back twice.
    TLookupQuery(const TLookupQuery&) = delete;
    TLookupQuery& operator=(const TLookupQuery&) = delete;

    // The first column of the first row, "" for none; Value is bound to the statement's
    // one parameter.
    QString Select(const QString& sql, const QString& Value) { return fQuery->SelectWP(sql, {Value}); }

private:
    TXConnection& fConnection;
    TXQuery* fQuery;
};

// The dictionaries kept as XML objects have this class in "objects".
const QString kXMLDictionaryClass = QStringLiteral("215");

} // namespace

// Looks in this core's own list only, neither up nor down the chain of cores. "Clients" and
// "CLIENTS" find the same entry, since keys are stored lower-cased.
TVornDictionary* TVornCore::RegisteredDictionary(const QString& Name) const
{
    const int32_t at = DictionaryList.IndexOf(AnsiLowerCase(Name));
    return at < 0 ? nullptr : static_cast<TVornDictionary*>(DictionaryList.Objects(at));
}

TVornDictionary* TVornCore::GetDictionary(const QString& Name, bool MustExists, bool OnlyInRegistered)
{
    // "Rates(2024)" is searched as "Rates"; a name without a bracket is used whole.
    const qsizetype bracket = Name.indexOf(u'(');
    const QString name = bracket >= 0 ? Name.left(bracket) : Name;

    TVornDictionary* found = RegisteredDictionary(name);
    // A True answer carries no pointer, so the list is searched again. If nothing turns up there,
    // the search simply goes on to the parent.
    if (!found && !OnlyInRegistered && OnRequestDictionary(name))
        found = RegisteredDictionary(name);
    // The parent gets the full Name, bracket included, and cuts it itself, so the exception raised
    // at the root quotes the name as it was first asked for.
    if (!found && Parent)
        return Parent->GetDictionary(Name, MustExists, OnlyInRegistered);
    // Only a core without a parent gets this far, so dictionaries built from the database end up
    // with the root and are shared by the cores below it.
    if (!found && DBConnection && !OnlyInRegistered)
        found = DictionaryFromDatabase(name);
    if (!found && MustExists)
        throw Exception(::Format(QStringLiteral("Dictionary %s not found "), {Name}));
    return found;
}

TVornDictionary* TVornCore::DictionaryFromDatabase(const QString& Name)
{
    // The name is bound as a parameter: whatever it holds, it is only ever compared.
    std::unique_ptr<TVornDictionary> made;
    QString objectID;
    QString classID;
    {
        // The inner block ends the lookup query before the dictionary is created and loaded over
        // the same connection.
        TLookupQuery lookup(*DBConnection);
        objectID = lookup.Select(QStringLiteral("select object_id from objects where class_id=") + kXMLDictionaryClass +
                                     QStringLiteral(" and object_name=:name"),
                                 Name);
        // An object takes precedence: the classes table is asked only when no object has the name.
        if (objectID.isEmpty())
            classID = lookup.Select(QStringLiteral("select class_id from classes where dictionary=:name"), Name);
    }
    if (!objectID.isEmpty())
        made = TXMLList::CreatebyObject(this, objectID);
    else if (!classID.isEmpty())
        made = TXDBList::CreatebyClass(this, classID);
    else
        return nullptr;

    TVornDictionary* dictionary = made.get();
    ObjectList.Add(std::move(made));
    // Registration comes before loading, so a search for the same name made during Load would find
    // this dictionary instead of building a second one.
    RegisterDictionary(Name, dictionary);
    try {
        if (auto* xmlList = dynamic_cast<TXMLList*>(dictionary))
            xmlList->Load();
        else
            static_cast<TXDBList*>(dictionary)->Load(QStringLiteral("-"));
    } catch (...) {
        // A dictionary that could not be read is not left behind, registered and empty,
        // for the next search to find.
        UnregisterDictionary(dictionary);
        // Extract hands ownership back and the unused result destroys the dictionary, so this must
        // follow the unregistering, which still writes to it.
        ObjectList.Extract(dictionary); // freed here
        throw;
    }
    // Keeps the spelling of the request without its bracket, while the registration key is
    // lower-cased.
    dictionary->Name = Name;
    return dictionary;
}

// The link is kept on both sides: the list maps names to the dictionary, and fRegisteredWith names
// each core once, however many names it uses. Parent is the core that registered it last.
void TVornCore::RegisterDictionary(const QString& name, TVornDictionary* Dictionary)
{
    if (!Dictionary)
        throw Exception(QStringLiteral("Can't register null Dictionary"));
    const QString key = AnsiLowerCase(name);
    const int32_t at = DictionaryList.IndexOf(key);
    if (at >= 0) {
        if (DictionaryList.Objects(at) == Dictionary)
            return;
        throw Exception(::Format(TranslateText(QStringLiteral("Словарь %s уже зарегистрирован")), {name}));
    }
    DictionaryList.AddObject(key, Dictionary);
    auto& cores = Dictionary->fRegisteredWith;
    if (std::find(cores.begin(), cores.end(), this) == cores.end())
        cores.push_back(this);
    Dictionary->Parent = this;
}

void TVornCore::UnregisterDictionary(TVornDictionary* Dictionary)
{
    const int32_t at = DictionaryList.IndexOfObject(Dictionary);
    if (at < 0)
        return;
    DictionaryList.Delete(at);
    // With the names "a" and "b", the first call removes one entry and stops here; the second
    // removes the other and cuts the back link.
    if (DictionaryList.IndexOfObject(Dictionary) >= 0)
        return; // still registered here under another name
    auto& cores = Dictionary->fRegisteredWith;
    cores.erase(std::remove(cores.begin(), cores.end(), this), cores.end());
    // Another core may have registered the dictionary later and become its Parent; that link is
    // left alone.
    if (Dictionary->Parent == this)
        Dictionary->Parent = nullptr;
}

void TVornCore::RefreshDictionaries()
{
    // The pointers are gathered first, so a dictionary with two names is refreshed once and a
    // Refresh that changes the registrations does not shift the loop.
    std::vector<TVornDictionary*> dictionaries;
    for (int32_t i = 0; i < DictionaryList.Count(); ++i) {
        auto* dictionary = static_cast<TVornDictionary*>(DictionaryList.Objects(i));
        if (std::find(dictionaries.begin(), dictionaries.end(), dictionary) == dictionaries.end())
            dictionaries.push_back(dictionary);
    }
    for (TVornDictionary* dictionary : dictionaries)
        dictionary->Refresh();
}

void TVornCore::ForgetDictionary(TVornDictionary* Dictionary)
{
    // Each pass removes one entry, so the loop ends once no name is left.
    while (DictionaryList.IndexOfObject(Dictionary) >= 0)
        UnregisterDictionary(Dictionary);
}

void TVornCore::ReleaseDictionaries() noexcept
{
    // Entries stay in place until the final Clear, so indexes hold during the walk. A dictionary
    // met again under a second name has nothing left to unlink.
    for (int32_t i = 0; i < DictionaryList.Count(); ++i) {
        auto* dictionary = static_cast<TVornDictionary*>(DictionaryList.Objects(i));
        auto& cores = dictionary->fRegisteredWith;
        cores.erase(std::remove(cores.begin(), cores.end(), this), cores.end());
        if (dictionary->Parent == this)
            dictionary->Parent = nullptr;
    }
    DictionaryList.Clear();
}

} // namespace framework
