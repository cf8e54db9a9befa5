/*
 * Checks how Jet SQL text is rewritten into SQLite's dialect, and which queries count as simple
 * enough for their rows to be written back to one table. Everything works on strings alone, with
 * no database open.
 */
#include "platform/db/jet_sql.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* jet;
    const char* sqlite;
};

TEST(JetSql, TranslatesTheEngineFormsTheProgramWrites) {
    // Results are compared exactly, so letter case matters too: a plain select keeps its own and
    // loses just the semicolon, while "select top 20 ..." comes back with an upper-case SELECT and
    // LIMIT 20 at its end.
    const std::vector<Case> cases = {
        {"DELETE * FROM pomiary;", "DELETE FROM pomiary"},
        {"delete * from temp;", "DELETE FROM temp"},
        {"select * from pomiary;", "select * from pomiary"},
        {"select top 20 lptekst, masa from pomiary order by godzina desc",
         "SELECT lptekst, masa from pomiary order by godzina desc LIMIT 20"},
        {"SELECT Max(masa) AS maksimum, StDev(masa) AS odchylenie FROM pomiary;",
         "SELECT Max(masa) AS maksimum, StDev(masa) AS odchylenie FROM pomiary"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::toSqlite(c.jet), c.sqlite) << c.jet;
}

TEST(JetSql, OnlySimpleOneTableQueriesCanBeWrittenBack) {
    EXPECT_EQ(db::updatableQuery("select * from pomiary")->table, "pomiary");
    EXPECT_EQ(db::updatableQuery("SELECT Temp.* FROM Temp")->table, "Temp");
    EXPECT_EQ(db::updatableQuery("SELECT lptekst, masa FROM pomiary")->fields, "lptekst, masa");
    // An aggregate or a LIMIT gives an empty result, which tests as false.
    EXPECT_FALSE(db::updatableQuery("SELECT Max(masa) AS m FROM pomiary"));
    EXPECT_FALSE(db::updatableQuery("SELECT masa FROM pomiary ORDER BY godzina DESC LIMIT 3"));
    EXPECT_TRUE(db::isTableName("cykl"));
    EXPECT_FALSE(db::isTableName("select * from cykl"));
}

} // namespace
