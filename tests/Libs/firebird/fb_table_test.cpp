/*
 * Checks what a table object reports about its columns, keys, alias and naming column, all read
 * from a live database with a small schema. Tables are created by name through the connection and
 * answer with XML nodes whose attributes hold the details. ForeignKeyJoin uses the same kind of
 * knowledge to build a join condition.
 */
#include "Libs/firebird/fb_connection.h"
#include "Libs/services/xml/xml_node.h"
#include "support/firebird_database.h"

#include <gtest/gtest.h>

namespace fb_table_test {

using namespace framework;

namespace {

// The tables differ on purpose: ROLES has a two-column key, GUI_ACTIONS refers to CLASSES, and
// only SHORTNAME carries a comment.
const QString Schema = QStringLiteral(R"(
create table CLASSES (ID integer not null primary key, CODE varchar(10), TITLE varchar(200))^
create table GUI_ACTIONS (ID integer not null primary key, CLASS_ID integer references CLASSES(ID),
  SHORTNAME varchar(30) default 'x' not null, QTY integer default 0)^
comment on column GUI_ACTIONS.SHORTNAME is 'Short name'^
create table ROLES (USER_ID integer not null, ROLE_ID integer not null, primary key (USER_ID, ROLE_ID))^
)");

class FBTableTest : public ::testing::Test
{
protected:
    // Declared before the connection, so it is destroyed after it.
    TTestDatabase db{Schema};
    std::unique_ptr<TFBConnection> connection = db.Connect();
};

TEST_F(FBTableTest, FieldsDescribeEachColumnInOrder)
{
    // The name is given in lower case and stored in upper case, as the engine keeps unquoted
    // names.
    TXTable* table = connection->CreateTable(QStringLiteral("gui_actions"));
    EXPECT_EQ(table->TableName, QStringLiteral("GUI_ACTIONS"));
    TXMLNode* fields = table->Fields();
    ASSERT_EQ(fields->Nodes().Count(), 4);
    // Nodes follow the declared column order from 0, so 2 is SHORTNAME and 3 is QTY.
    const TXMLNode* shortName = fields->Nodes()[2];
    EXPECT_EQ(shortName->GetAttr(QStringLiteral("FIELD_NAME")), QStringLiteral("SHORTNAME"));
    EXPECT_EQ(shortName->GetAttr(QStringLiteral("NULL_FLAG")), QStringLiteral("1"));
    EXPECT_EQ(shortName->GetAttr(QStringLiteral("C_LENGTH")), QStringLiteral("30"));
    // The type names are the engine's: VARYING for varchar and LONG for integer.
    EXPECT_EQ(shortName->GetAttr(QStringLiteral("TYPE_NAME")), QStringLiteral("VARYING"));
    EXPECT_EQ(shortName->GetAttr(QStringLiteral("DEFAULT_SOURCE")), QStringLiteral("default 'x'"));
    EXPECT_EQ(fields->Nodes()[3]->GetAttr(QStringLiteral("TYPE_NAME")), QStringLiteral("LONG"));

    EXPECT_FALSE(table->Nullable(QStringLiteral("SHORTNAME")));
    EXPECT_TRUE(table->Nullable(QStringLiteral("QTY")));
    // The caption is the column's comment; QTY has none and falls back to its own name.
    EXPECT_EQ(table->FieldCaption(QStringLiteral("SHORTNAME")), QStringLiteral("Short name"));
    EXPECT_EQ(table->FieldCaption(QStringLiteral("QTY")), QStringLiteral("QTY"));
    EXPECT_TRUE(table->HasField(QStringLiteral("QTY")));
    // Unlike the table name above, a field name must match in case.
    EXPECT_FALSE(table->HasField(QStringLiteral("qty")));
    // The plus sign turns each lambda into a plain function pointer, giving both the one type that
    // the list needs.
    for (const auto& call : {+[](TXTable* t) { t->Nullable(QStringLiteral("NOPE")); },
                             +[](TXTable* t) { t->FieldCaption(QStringLiteral("NOPE")); }}) {
        try {
            call(table);
            ADD_FAILURE();
        } catch (const Exception& e) {
            // The message says, in Russian, that field NOPE was not found.
            EXPECT_EQ(e.Message(), QStringLiteral("Поле NOPE не найдено"));
        }
    }
}

TEST_F(FBTableTest, KeysAliasesAndTheNamingColumn)
{
    // The columns of a compound key are joined by a comma, without a space.
    EXPECT_EQ(connection->CreateTable(QStringLiteral("ROLES"))->PrimaryKey(), QStringLiteral("USER_ID,ROLE_ID"));
    TXTable* classes = connection->CreateTable(QStringLiteral("CLASSES"));
    // The alias takes the first letter of each word between underscores: CLASSES gives C and
    // GUI_ACTIONS gives GA.
    EXPECT_EQ(classes->Alias(), QStringLiteral("C"));
    // CODE is a text column too and comes first, yet TITLE is the one chosen.
    EXPECT_EQ(classes->NameField()->GetAttr(QStringLiteral("FIELD_NAME")), QStringLiteral("TITLE"));
    TXTable* actions = connection->CreateTable(QStringLiteral("GUI_ACTIONS"));
    EXPECT_EQ(actions->Alias(), QStringLiteral("GA"));
    EXPECT_EQ(actions->NameField()->GetAttr(QStringLiteral("FIELD_NAME")), QStringLiteral("SHORTNAME"));
    TXMLNode* keys = actions->ForeignKeys();
    ASSERT_EQ(keys->Nodes().Count(), 1);
    EXPECT_EQ(keys->Nodes()[0]->GetAttr(QStringLiteral("FK_TABLE")), QStringLiteral("CLASSES"));
    EXPECT_EQ(keys->Nodes()[0]->GetAttr(QStringLiteral("FK_FIELD")), QStringLiteral("ID"));
    EXPECT_EQ(keys->Nodes()[0]->GetAttr(QStringLiteral("ONFIELD")), QStringLiteral("CLASS_ID"));
    // An unknown table does not raise; its field list is just empty.
    EXPECT_EQ(connection->CreateTable(QStringLiteral("NOPE"))->Fields()->Nodes().Count(), 0);
}

TEST_F(FBTableTest, ForeignKeyJoinPairsTheKeyColumns)
{
    // The referenced table's key stands on the left and the referring column on the right, each
    // with the alias passed in.
    EXPECT_EQ(ForeignKeyJoin(*connection, QStringLiteral("CLASSES"), QStringLiteral("c"),
                             QStringLiteral("GUI_ACTIONS"), QStringLiteral("ga")),
              QStringLiteral("c.ID = ga.CLASS_ID"));
    // No foreign key links these two tables, so there is no condition and the result is empty.
    EXPECT_EQ(ForeignKeyJoin(*connection, QStringLiteral("ROLES"), QStringLiteral("r"),
                             QStringLiteral("GUI_ACTIONS"), QStringLiteral("ga")),
              QString());
    TXTable* table = connection->CreateTable(QStringLiteral("CLASSES"));
    connection->DeleteObject(table);
    connection->DeleteObject(table); // no longer the connection's: nothing happens
}

} // namespace

} // namespace fb_table_test
