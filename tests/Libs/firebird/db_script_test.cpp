/*
 * Runs small scripts against a Firebird test database and checks what they leave behind. The
 * fixture creates the database from the schema, opens a connection, and compiles each script with
 * that connection bound to a variable. A test then either runs the script and reads its variables
 * back from the parser, or takes the text of the error it raised. The connection outlives the
 * parsers, so a test can run several scripts on it and inspect its update query afterwards.
 */
#include "Libs/firebird/fb_connection.h"
#include "Libs/services/support/script_run.h"
#include "Libs/services/xml/xml_node.h"
#include "support/firebird_database.h"

#include <gtest/gtest.h>

namespace db_script_test {

using namespace framework;

namespace {

// Statements end with ^ because the procedure bodies contain semicolons of their own.
const QString Schema = QStringLiteral(R"(
create table ROLES (USER_ID integer not null, ROLE_ID integer not null, NAME varchar(20))^
create sequence ROLE_IDS^
create exception E_REFUSED 'refused'^
create procedure ADD_ROLE (U integer, R integer) as begin insert into ROLES (USER_ID, ROLE_ID) values (:U, :R); end^
create procedure ADD_NOBODY as begin insert into ROLES (USER_ID, ROLE_ID) values (0, 0); end^
create procedure REFUSE (U integer) as begin exception E_REFUSED '*user ' || :U || ' is locked*'; end^
)");

class DBScriptTest : public ::testing::Test
{
protected:
    // The order of these two members matters: the connection is opened from db, and being declared
    // later it is destroyed first, before the database object.
    TTestDatabase db{Schema};
    std::unique_ptr<TFBConnection> connection = db.Connect();

    // Compiles script with "c" naming the connection.
    std::unique_ptr<TParser> Script(const QString& script)
    {
        auto parser = Compiled(script);
        // The fixture's unique_ptr stays the owner; a test may compile several scripts on this one
        // connection, so a parser must not free it.
        parser->SetVariable(QStringLiteral("c"), TScriptValue(parser->Objects.Borrow(connection.get())));
        return parser;
    }
    QString Count()
    {
        // Commits first, since rows inserted through the update query stay invisible to other
        // transactions until then.
        connection->QUpdate()->Commit();
        return connection->SelectWP(QStringLiteral("select count(*) from ROLES"), {});
    }
};

TEST_F(DBScriptTest, QueriesReadColumnsByName)
{
    auto parser = Script(QStringLiteral("q := c.createquery(true);\n"
                                        "q.insert('roles', 'user_id, role_id, name', 5, 1, 'admin');\n"
                                        "id := q.insertreturning('roles', 'user_id, role_id', 6, c.genid('ROLE_IDS'), 'ROLE_ID');\n"
                                        "q.sql('select USER_ID, NAME from ROLES order by USER_ID');\n"
                                        "q.execsql();\n"
                                        "n := q.name;\n"
                                        "u := q.fieldvalues(0);\n"
                                        "q.next();\n"
                                        "e := q.eof();\n"
                                        "s := c.select('select count(*) from rdb$database');\n"));
    parser->Run();
    // Rows 5 and 6 come in USER_ID order, so the first gives admin and 5; one next() lands on row
    // 6, which is why eof is still false.
    EXPECT_EQ(Var(*parser, QStringLiteral("n")), TScriptValue(QStringLiteral("admin")));
    EXPECT_EQ(Var(*parser, QStringLiteral("u")), TScriptValue(QStringLiteral("5")));
    // The first value drawn from the new sequence is 1, and insertreturning hands back the ROLE_ID
    // it stored.
    EXPECT_EQ(Var(*parser, QStringLiteral("id")), TScriptValue(QStringLiteral("1")));
    EXPECT_EQ(Var(*parser, QStringLiteral("e")), TScriptValue(false));
    EXPECT_EQ(Var(*parser, QStringLiteral("s")), TScriptValue(QStringLiteral("1")));

    auto wrong = Script(QStringLiteral("q := c.createquery();\nq.select('select USER_ID, NAME from ROLES');\nx := q.nope;\n"));
    // The bad read stands on the third line of the script and the message says 2, so lines count
    // from zero. The columns the query does have follow, each with a semicolon.
    EXPECT_EQ(RunErrorOf(*wrong), QStringLiteral("2: Поле nope не найдено в запросе. USER_ID;NAME;"));
}

TEST_F(DBScriptTest, OtherConnectionMethodsExecuteProcedures)
{
    auto parser = Script(QStringLiteral("c.add_role(5, 7);\n"));
    parser->Run();
    // A method the connection does not have itself becomes a procedure call under the name as
    // written, with one numbered parameter for each argument.
    EXPECT_EQ(connection->QUpdate()->GetSQL(), QStringLiteral("execute procedure add_role(:0,:1)"));
    // Without arguments the statement has no brackets, which the engine would refuse.
    parser = Script(QStringLiteral("c.add_nobody();\n"));
    parser->Run();
    EXPECT_EQ(connection->QUpdate()->GetSQL(), QStringLiteral("execute procedure add_nobody"));
    // One row from add_role and one from add_nobody.
    EXPECT_EQ(Count(), QStringLiteral("2"));

    // The procedure's own words, between the asterisks, replace the engine's text.
    auto refused = Script(QStringLiteral("c.refuse(5);\n"));
    // section drops everything up to the first ": ", which is the position prefix, and keeps the
    // message itself.
    EXPECT_EQ(RunErrorOf(*refused).section(QStringLiteral(": "), 1).toStdString(), "user 5 is locked");
    auto unknown = Script(QStringLiteral("c.nope(1, 2);\n"));
    // Upper case, because the engine folds unquoted names, so its message about the missing
    // procedure says NOPE.
    EXPECT_TRUE(RunErrorOf(*unknown).contains(QLatin1String("NOPE"))) << RunErrorOf(*unknown).toStdString();
}

TEST_F(DBScriptTest, RowSetsBelongToTheScript)
{
    connection->QUpdate()->Insert(QStringLiteral("ROLES"), QStringLiteral("USER_ID,ROLE_ID"), {5, 1}, QString());
    // Committed so that the script's own query can see the row.
    connection->QUpdate()->Commit();
    auto parser = Script(QStringLiteral("q := c.createquery();\n"
                                        "q.select('select USER_ID from ROLES');\n"
                                        "r := q.asrowset();\n"
                                        "k := r.classname;\n"));
    // Taken after Script has bound the connection, so the later difference comes from the run
    // alone.
    const int32_t before = parser->Objects.Count();
    parser->Run();
    EXPECT_EQ(Var(*parser, QStringLiteral("k")), TScriptValue(QStringLiteral("TXMLNode")));
    // The script variable holds a handle, which ObjectOf turns back into the object; the cast
    // gives null for another class, and the assertion then stops the test before packet is used.
    auto* packet = dynamic_cast<TXMLNode*>(parser->ObjectOf(Var(*parser, QStringLiteral("r"))));
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->Name, QStringLiteral("DATAPACKET"));
    const int32_t held = parser->Objects.Count();
    parser->CalcExpression(QStringLiteral("r.free()"));
    // Freeing the row set from the script removes exactly one object; the query and the connection
    // stay registered. packet must not be used from here on.
    EXPECT_EQ(parser->Objects.Count(), held - 1);
    EXPECT_GT(held, before);
}

TEST_F(DBScriptTest, MissingArgumentsAndWrongHandlesRaiseClearly)
{
    // Each case pairs a script with a part of the error it should raise: too few arguments, an
    // object of the wrong class (the connection where an XML node belongs), or a plain number in
    // place of an object.
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"s := c.select();", "\"select\" expects 1 argument(s), not 0"},
        {"s := c.genid();", "\"genid\" expects 1 argument(s), not 0"},
        {"q := c.createquery(); q.update('ROLES', 'NAME', 'x');", "\"update\" expects 4 argument(s), not 3"},
        {"q := c.createquery(); q.selectxml('select 1 from rdb$database', c);", "\"selectxml\" expects an XML node"},
        {"q := c.createquery(); q.selectxml('select 1 from rdb$database', 9999);", ""},
    };
    for (const auto& c : cases) {
        // A fresh parser for every case keeps variables and objects of one script out of the next.
        auto parser = Script(QString::fromLatin1(c.script));
        const QString error = RunErrorOf(*parser);
        // Checked separately so that a script which runs through without raising fails here, with
        // its source printed.
        EXPECT_NE(error, QStringLiteral("(no error)")) << c.script;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
    }
}

} // namespace

} // namespace db_script_test
