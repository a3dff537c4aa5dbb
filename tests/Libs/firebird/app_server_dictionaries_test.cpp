/*
 * Tests the services that build, cache and refresh dictionaries, using a test server with a small
 * CITIES table. A name such as cities(5) selects a definition, supplies its parameters and becomes
 * the key of the result in server.Dictionaries. The fixture's tests ask through Get, change the
 * table behind the cache through Rename and look into the cache through Cached. Several also
 * compare the pool's idle connections with its total, which shows that a connection comes back
 * after failures too.
 */
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/system/translation.h"
#include "support/test_app_server.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Statements are separated by ^. Three cities are in RU, and ID 4 is left out.
const QString Schema = QStringLiteral(R"(
create table CITIES (ID integer not null primary key, NAME varchar(40), COUNTRY varchar(40))^
insert into CITIES values (1, 'Moscow', 'RU')^
insert into CITIES values (2, 'Paris', 'FR')^
insert into CITIES values (3, 'Kazan', 'RU')^
insert into CITIES values (5, 'Omsk', 'RU')^
)");

class AppServerDictionariesTest : public ::testing::Test
{
protected:
    AppServerDictionariesTest()
    {
        // SCRIPTED uses its first parameter as the row's ID and its second to look up the name, so
        // the two can be told apart. BROKEN is registered but is not valid SQL, so it fails only
        // when it is run.
        server.DictionaryDefinitions = {
            {QStringLiteral("CITIES"), QStringLiteral("select ID, NAME from CITIES where ID = %s")},
            {QStringLiteral("BYCOUNTRY"), QStringLiteral("select ID, NAME from CITIES where COUNTRY = '%s'")},
            {QStringLiteral("SCRIPTED"),
             QStringLiteral("[result := '<ROWDATA><R ID=\"' + '%s' + '\" NAME=\"' + connection.select("
                            "'select NAME from CITIES where ID = ' + '%s') + '\"/></ROWDATA>';]")},
            {QStringLiteral("BROKEN"), QStringLiteral("select from nowhere")},
        };
    }

    std::shared_ptr<IXDictionary> Get(const QString& Name)
    {
        std::shared_ptr<IXDictionary> dictionary;
        GetDictionary(&server, nullptr, nullptr, Name, dictionary);
        return dictionary;
    }
    void Rename(int32_t ID, const QString& Name)
    {
        TXQuery* update = server.DBConnection()->QUpdate();
        update->Update(QStringLiteral("CITIES"), QStringLiteral("NAME"), {Name}, QStringLiteral("ID = ") + QString::number(ID));
        // Committed, so that a dictionary built afterwards reads the new name.
        update->Commit();
    }
    // Looks at the map directly, because asking through Get would build the missing entry.
    bool Cached(const QString& Key) const { return server.Dictionaries.count(Key) != 0; }

    TTestAppServer server{Schema};
};

TEST_F(AppServerDictionariesTest, AParameterSelectsTheRowsAndTheCacheHoldsThemUnderOneKey)
{
    auto cities = Get(QStringLiteral("cities(5)"));
    EXPECT_TRUE(Cached(QStringLiteral("CITIES(5)")));
    // The IDs are numbers, so the dictionary is of the class with numeric keys.
    EXPECT_NE(dynamic_cast<TXDictionary*>(cities.get()), nullptr);
    EXPECT_EQ(cities->GetCount(), 1);
    EXPECT_EQ(cities->ValuebyKey(QStringLiteral("5")), QStringLiteral("Omsk"));
    // Another spelling of the same name is the cached object; nothing is selected again.
    Rename(5, QStringLiteral("Tomsk"));
    // Comparing the pointers proves the cache hit: a rebuilt dictionary would be another object
    // and would hold Tomsk.
    EXPECT_EQ(Get(QStringLiteral("CITIES( 5 )")), cities);
    std::shared_ptr<IXDictionary> found;
    FindXDictionary(&server, QStringLiteral("Cities"), QStringLiteral("5"), found);
    EXPECT_EQ(found, cities);
    EXPECT_EQ(server.Pool().Idle.size(), 1u);
}

TEST_F(AppServerDictionariesTest, RefreshBuildsAgainWhileAHeldDictionaryLivesOn)
{
    auto before = Get(QStringLiteral("bycountry(RU)"));
    // Moscow, Kazan and Omsk.
    EXPECT_EQ(before->GetCount(), 3);
    Rename(3, QStringLiteral("Samara"));
    EXPECT_EQ(Get(QStringLiteral("ByCountry(RU)")), before);

    RefreshDictionary(&server, QStringLiteral("bycountry(RU)"));
    EXPECT_FALSE(Cached(QStringLiteral("BYCOUNTRY(RU)")));
    auto after = Get(QStringLiteral("bycountry(RU)"));
    // The old dictionary is still held here, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->ValuebyKey(QStringLiteral("3")), QStringLiteral("Samara"));
    // The editor that still holds the old one reads it safely.
    EXPECT_EQ(before->ValuebyKey(QStringLiteral("3")), QStringLiteral("Kazan"));

    // A parameter keeps its case in the key, for the lookup and the refresh alike.
    EXPECT_EQ(Get(QStringLiteral("bycountry(ru)"))->GetCount(), 0);
    // No country matches the lower-case text, yet the empty dictionary is cached like one with
    // rows.
    EXPECT_TRUE(Cached(QStringLiteral("BYCOUNTRY(ru)")));
    RefreshDictionary(&server, QStringLiteral("BYCOUNTRY(ru)"));
    EXPECT_FALSE(Cached(QStringLiteral("BYCOUNTRY(ru)")));
}

TEST_F(AppServerDictionariesTest, ParametersAreValuesThatCannotChangeTheStatement)
{
    // The quotes stay part of the country's text, which matches no row. Pasted in as they are,
    // they would make the condition true for all four cities.
    EXPECT_EQ(Get(QStringLiteral("bycountry(RU' or '1'='1)"))->GetCount(), 0);
    EXPECT_THROW(Get(QStringLiteral("cities(1) or (1=1)")), Exception);
    // Idle equal to Count means that no connection is still lent out, after the exception as well.
    EXPECT_EQ(server.Pool().Idle.size(), size_t(server.Pool().Count));
}

TEST_F(AppServerDictionariesTest, ABracketedScriptReceivesTheParameters)
{
    auto scripted = Get(QStringLiteral("scripted(2, 3)"));
    // Key 2 comes from the first parameter and Kazan, the city with ID 3, from the second.
    EXPECT_EQ(scripted->ValuebyKey(QStringLiteral("2")), QStringLiteral("Kazan"));
}

TEST_F(AppServerDictionariesTest, WrongNamesAndDefinitionsRaiseAndGiveTheConnectionBack)
{
    // The cases are too many parameters for one placeholder, an unregistered name, two unfinished
    // brackets and a failing statement. For "((" the name before the bracket is empty, which
    // leaves two spaces in the message.
    const struct
    {
        const char* name;
        const char* message; // empty: the database's own error
    } cases[] = {
        {"cities(5, 6)", "Словарь не содержит указанного числа параметров (select ID, NAME from CITIES where ID = %s)"},
        {"nowhere", "Словарь nowhere не зарегистрирован"},
        {"x(", "Словарь x не зарегистрирован"},
        {"((", "Словарь  не зарегистрирован"},
        {"broken", ""},
    };
    for (const auto& c : cases) {
        try {
            Get(QString::fromUtf8(c.name));
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            // With no expected message, it is enough that an Exception was raised.
            if (*c.message) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
            }
        }
        EXPECT_EQ(server.Pool().Idle.size(), size_t(server.Pool().Count)) << c.name;
    }
    // None of the failed requests left an entry behind.
    EXPECT_TRUE(server.Dictionaries.empty());

    // Whatever a host put in the cache must be a dictionary to be handed out as one.
    server.Dictionaries[QStringLiteral("PLAIN")] = std::make_shared<TXMLNode>();
    // The request finds the entry under PLAIN, but an XML node is no dictionary, so it raises
    // instead of returning null.
    try {
        Get(QStringLiteral("plain"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("IXDictionary interface not supported"));
    }
}

TEST_F(AppServerDictionariesTest, TheUnknownNameMessageIsTranslatedBeforeItIsFormatted)
{
    // The lookup knows only the pattern with %s. If the name were filled in first, the text would
    // not match and the message would stay untranslated.
    SetTranslationLookup([](const QString& text) {
        return text == QStringLiteral("Словарь %s не зарегистрирован") ? QStringLiteral("No dictionary %s") : text;
    });
    try {
        Get(QStringLiteral("nowhere"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No dictionary nowhere"));
    }
    // The lookup is set apart from the server, so it would otherwise stay in place for later
    // tests.
    SetTranslationLookup({});
}

TEST_F(AppServerDictionariesTest, ScriptRowsAreKeyedByNumberWhenTheyCanBe)
{
    // numbered tells which of the two classes is expected: TXDictionary for numeric keys,
    // TSXDictionary for text keys. The last case shows that no rows count as numbered and that an
    // absent key gives an empty text.
    const struct
    {
        const char* rows;
        bool numbered;
        const char* key;
        const char* value;
    } cases[] = {
        {"<R ID=\"1\" NAME=\"one\"/><R ID=\"2\" NAME=\"two\"/>", true, "2", "two"},
        // A key that is not a number: text keys, and NAME taken from the key where missing.
        {"<R CODE=\"b\" NAME=\"Bee\"/><R CODE=\"a\"/>", false, "a", "a"},
        // 1 and 01 are one number but two texts.
        {"<R ID=\"1\" NAME=\"one\"/><R ID=\"01\" NAME=\"zero one\"/>", false, "01", "zero one"},
        {"", true, "1", ""},
    };
    for (const auto& c : cases) {
        server.DictionaryDefinitions[QStringLiteral("ROWS")] =
            QStringLiteral("$result := '<ROWDATA>") + QString::fromUtf8(c.rows) + QStringLiteral("</ROWDATA>';");
        // The name stays the same from case to case, so without this the dictionary of the
        // previous case would come from the cache and the new definition would not be used.
        RefreshDictionary(&server, QStringLiteral("rows"));
        auto rows = Get(QStringLiteral("rows"));
        EXPECT_EQ(dynamic_cast<TXDictionary*>(rows.get()) != nullptr, c.numbered) << c.rows;
        EXPECT_EQ(dynamic_cast<TSXDictionary*>(rows.get()) != nullptr, !c.numbered) << c.rows;
        EXPECT_EQ(rows->ValuebyKey(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.rows;
    }
    // The same text twice cannot be told apart even as text.
    server.DictionaryDefinitions[QStringLiteral("ROWS")] = QStringLiteral("$result := '<ROWDATA><R ID=\"1\"/><R ID=\"1\"/></ROWDATA>';");
    RefreshDictionary(&server, QStringLiteral("rows"));
    EXPECT_THROW(Get(QStringLiteral("rows")), Exception);
}

TEST(AppServerDictionaries, WithoutAServerTheServicesRaise)
{
    // With a null server the four services raise an Exception.
    std::shared_ptr<IXDictionary> dictionary;
    EXPECT_THROW(GetDictionary(nullptr, nullptr, nullptr, QStringLiteral("cities(5)"), dictionary), Exception);
    EXPECT_THROW(FindXDictionary(nullptr, QStringLiteral("cities"), QStringLiteral("5"), dictionary), Exception);
    EXPECT_THROW(RefreshDictionary(nullptr, QStringLiteral("cities")), Exception);
    EXPECT_THROW(ScriptXDictionary(nullptr, QStringLiteral("result := '';")), Exception);
}

} // namespace
