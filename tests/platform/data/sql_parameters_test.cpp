// Finding ":name" parameters in SQL text, and replacing them by position markers.
#include "platform/data/sql_parameters.h"

#include <gtest/gtest.h>

TEST(SqlParameters, NamesInOrderWithRepeats)
{
    const struct {
        const char* SQL;
        QStringList Names;
    } cases[] = {
        {"select * from T where a=:A and b = :b2 or c=:A", {"a", "b2", "a"}},
        {"insert into T values(:0,:1,:id)", {"0", "1", "id"}},
        {"where x in (:p1)\r\nand y<:P2", {"p1", "p2"}},
        {"select a : from T", {}},                   // a lone colon names nothing
        {"where x=':skip' and y=:y", {"y"}},          // literal
        {"where x='it''s :no' and y=:y", {"y"}},      // doubled quote inside it
        {"select \":col\" from T where y=:y", {"y"}}, // quoted identifier
        {"select 1 -- :note\nfrom T where y=:y", {"y"}},
        {"select /* :a */ 1 from T where y=:y", {"y"}},
        {"where x=5-:d", {"d"}},                      // a minus is no comment
        {"where x=':open", {}},                       // an unterminated literal runs to the end
        {"select a||:b||:c;", {"b", "c"}},            // a name ends at any other character
        {"select x:y, t.a::int", {}},                 // a colon after a name or a colon
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlParameterNames(QString::fromUtf8(c.SQL)), c.Names) << c.SQL;
}

TEST(SqlParameters, ReplacesOnlyTheParameters)
{
    EXPECT_EQ(ReplaceSqlParameters(QStringLiteral("update T set s=':x -- ?', n=:n where id=:ID /* :c */")),
              QStringLiteral("update T set s=':x -- ?', n=? where id=? /* :c */"));
    EXPECT_EQ(ReplaceSqlParameters(QStringLiteral("select :a||:b from T"), QStringLiteral("@")),
              QStringLiteral("select @||@ from T"));
}
