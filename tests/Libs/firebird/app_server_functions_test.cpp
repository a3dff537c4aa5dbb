/*
 * Tests AppServerFunctions, the handler that answers script functions by name from the server, its
 * user and the parser's connection. Some tests call it directly through Call and CallWith; others
 * install it as the parser's OnCallFunc and run a compiled script, so that the handles pass
 * through script variables. Queries it creates belong to the parser while their connection belongs
 * to someone else, and much of the file is about which of the two goes first.
 */
#include "Libs/services/server/app_server_functions.h"
#include "Libs/services/support/script_run.h"
#include "platform/system/local_files.h"
#include "support/test_app_server.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

class AppServerFunctionsTest : public ::testing::Test
{
protected:
    // Calls the handler as a frame's function handler does.
    TScriptValue Call(const QString& Name, TVariantParams Params = {})
    {
        // The result starts as null, so a name the handler does not know can be recognised by a
        // null answer.
        TScriptValue result = TScriptValue::Null();
        // The list is padded to MaxParams, so its size says nothing about how many arguments were
        // given; count carries that number.
        Params.resize(std::max<size_t>(Params.size(), MaxParams));
        AppServerFunctions(&server, *parser, Name, &Params, int32_t(count), result);
        return result;
    }
    TScriptValue CallWith(const QString& Name, const TScriptValue& Argument)
    {
        // Call passes count on as the number of arguments; it goes back to 0 so that later plain
        // calls have none.
        count = 1;
        const TScriptValue result = Call(Name, {Argument});
        count = 0;
        return result;
    }

    // Declared before the parser and therefore destroyed after it, so the parser can still free
    // queries on the server's connections.
    TTestAppServer server{QStringLiteral("create table T (N integer)^ insert into T values (4)^")};
    std::unique_ptr<TParser> parser = Compiled(QStringLiteral("x := 1;"));
    size_t count = 0;
};

TEST_F(AppServerFunctionsTest, TheServerAndTheUserByName)
{
    EXPECT_EQ(Call(QStringLiteral("current_user_name")), TScriptValue(QStringLiteral("clerk")));
    EXPECT_EQ(Call(QStringLiteral("current_user_id")), TScriptValue(QStringLiteral("7")));
    // The script value is a handle, which ObjectOf turns back into the object itself.
    EXPECT_EQ(parser->ObjectOf(Call(QStringLiteral("appservice"))), &server);
    EXPECT_EQ(CallWith(QStringLiteral("getservice"), TScriptValue(QStringLiteral("mail"))),
              TScriptValue(QStringLiteral("service:mail")));
    // The service's name is required: with no argument the call raises.
    EXPECT_THROW(Call(QStringLiteral("getservice")), Exception);
    const QString root = Call(QStringLiteral("root")).AsString();
    EXPECT_EQ(root, ProgramDirectory() + u'/');
    EXPECT_TRUE(Call(QStringLiteral("nothing")).IsNull());
}

TEST_F(AppServerFunctionsTest, TheParsersOwnConnectionComesBeforeTheServers)
{
    // ConnectionObject is not set yet, so the server's connection answers; once it is set, the
    // same name gives that one.
    EXPECT_EQ(parser->ObjectOf(Call(QStringLiteral("dbconnection"))), server.DBConnection());
    auto own = server.Database().Connect();
    parser->ConnectionObject = own.get();
    EXPECT_EQ(parser->ObjectOf(Call(QStringLiteral("dbconnection"))), own.get());

    // A new query of that connection belongs to the parser from now on.
    auto* query = dynamic_cast<TXQuery*>(parser->ObjectOf(CallWith(QStringLiteral("txquery.create"), TScriptValue(true))));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Connection, own.get());
    // The parser frees the query, so the test must not delete it.
    EXPECT_EQ(parser->Objects.OwnershipOf(query), ooParser);
    EXPECT_EQ(query->Select(QStringLiteral("select N from T")), QStringLiteral("4"));
    auto* dataset = dynamic_cast<TXQuery*>(parser->ObjectOf(Call(QStringLiteral("txdataset.create"))));
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(parser->Objects.OwnershipOf(dataset), ooParser);
    // The connection is a local and would go at the end of this test, while the parser is a member
    // and would live on until the fixture is destroyed.
    parser.reset(); // frees both queries before their connection goes
}

TEST_F(AppServerFunctionsTest, AScriptCreatesAQueryThroughTheHandler)
{
    parser = Compiled(QStringLiteral("q := txquery.create(); n := q.select('select N + 1 from T');"));
    // Passes on the parser that makes the call and the real number of arguments, as the handler
    // expects.
    parser->OnCallFunc = [this](TParser& p, const QString& name, TVariantParams& params, int32_t paramCount) {
        TScriptValue result = TScriptValue::Null();
        AppServerFunctions(&server, p, name, &params, paramCount, result);
        return result;
    };
    parser->Run();
    // The table holds 4, so N + 1 is 5, and select answers it as text.
    EXPECT_EQ(Var(*parser, QStringLiteral("n")), TScriptValue(QStringLiteral("5")));
    parser.reset();
}

// The parser may hold its queries past their connection: the script then gets a clear
// error for them, and for the connection's own handle, and the parser frees them later
// without reaching the freed connection.
TEST_F(AppServerFunctionsTest, TheParsersQueriesOutliveTheirConnection)
{
    auto own = server.Database().Connect();
    parser = Compiled(QStringLiteral("c := dbconnection(); q := txquery.create(); d := txdataset.create();\n"
                                     "n := q.select('select N from T'); d.select('select N from T'); ds := d.dataset();"));
    // Set before the run, so that all three handles in the script depend on this connection and
    // not on the server's.
    parser->ConnectionObject = own.get();
    parser->OnCallFunc = [this](TParser& p, const QString& name, TVariantParams& params, int32_t paramCount) {
        TScriptValue result = TScriptValue::Null();
        AppServerFunctions(&server, p, name, &params, paramCount, result);
        return result;
    };
    parser->Run();
    EXPECT_EQ(Var(*parser, QStringLiteral("n")), TScriptValue(QStringLiteral("4")));
    // The handles are kept here because each case below compiles another script and needs them put
    // back as variables.
    const TScriptValue c = Var(*parser, QStringLiteral("c"));
    const TScriptValue q = Var(*parser, QStringLiteral("q"));

    // Cleared first, so that the parser does not keep a pointer to the freed connection.
    parser->ConnectionObject = nullptr;
    own.reset();

    const struct
    {
        const char* Script;
        const char* Error;
    } cases[] = {
        {"n := 0;\nn := q.select('select N from T');", "1: The query's connection was freed"},
        {"n := 0;\nn := c.select('select N from T');", "1: Object was freed. Method: select"},
        {"e := q.eof();", "(no error)"},
    };
    for (const auto& k : cases) {
        parser->Script = QString::fromLatin1(k.Script);
        parser->Compile();
        parser->SetVariable(QStringLiteral("q"), q);
        parser->SetVariable(QStringLiteral("c"), c);
        EXPECT_EQ(RunErrorOf(*parser), QString::fromLatin1(k.Error)) << k.Script;
    }
    // Frees the queries with their connection already gone, which is the order this test is about.
    parser.reset();
}

TEST(AppServerFunctions, WithoutAServerOnlyTheServersNamesRaise)
{
    auto parser = Compiled(QStringLiteral("x := 1;"));
    TVariantParams params(MaxParams);
    TScriptValue result = TScriptValue::Null();
    EXPECT_THROW(AppServerFunctions(nullptr, *parser, QStringLiteral("current_user_name"), &params, 0, result), Exception);
    // This name is not one of the server's, so a null server does no harm and the result stays
    // null.
    AppServerFunctions(nullptr, *parser, QStringLiteral("format"), &params, 0, result);
    EXPECT_TRUE(result.IsNull());
}

} // namespace
