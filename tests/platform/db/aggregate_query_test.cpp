/*
 * Answers queries made up of named aggregates over one table from running totals, and checks those
 * against the SQL engine. The first test covers which query texts qualify. The others add rows
 * through one open recordset, then open a statistics query again after each change. Each result
 * must equal what the engine computes for the same rows, including its type and null state, also
 * when rows were changed or removed by somebody else in between.
 */
#include "platform/db/aggregate_query.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "tests/platform/db/sample_database.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The uneven spacing and the mixed case of the keywords are part of the test: the query has to be
// recognized as it stands.
const QString kStatistics =
    "SELECT Max(masa) AS maksimum, Min(masa) AS minimum, StDev(masa) AS odchylenie, Avg(masa) "
    "AS srednia , Sum(masa) AS suma ,count(*) as ilosc FROM pomiary";
// The same figures from the engine itself: a table named with a clause is no plain aggregate
// query, so the engine folds the table in its own order.
const QString kEngineStatistics = kStatistics + " NOT INDEXED";

TEST(AggregateQuery, RecognizesNamedAggregatesOfOneTableOnly) {
    const auto statistics = db::aggregateQuery(kStatistics);
    // Stops the test here if the query was not recognized, since the lines below dereference the
    // result.
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->table, "pomiary");
    ASSERT_EQ(statistics->columns.size(), 6u);
    EXPECT_EQ(statistics->columns[2].function, db::AggregateFunction::StDev);
    EXPECT_EQ(statistics->columns[2].field, "masa");
    EXPECT_EQ(statistics->columns[2].name, "odchylenie");
    EXPECT_EQ(statistics->columns[5].function, db::AggregateFunction::Count);
    // Count(*) names no column, which shows as an empty field.
    EXPECT_TRUE(statistics->columns[5].field.isEmpty());
    EXPECT_EQ(statistics->columns[5].name, "ilosc");

    // Each text breaks the accepted form in one way: a clause after the table, a missing name, a
    // condition, an unsupported function, a star outside Count, an expression, a plain column, a
    // second table or no aggregate at all.
    for (const QString& other : {
             kEngineStatistics,
             QString("SELECT Max(masa) FROM pomiary"),
             QString("SELECT Max(masa) AS m FROM pomiary WHERE lp > 1"),
             QString("SELECT Total(masa) AS t FROM pomiary"),
             QString("SELECT Sum(*) AS s FROM pomiary"),
             QString("SELECT Max(masa * 2) AS m FROM pomiary"),
             QString("SELECT Max(masa) AS m, lp AS l FROM pomiary"),
             QString("SELECT Max(masa) AS m FROM pomiary, raport"),
             QString("select * from pomiary"),
         })
        EXPECT_FALSE(db::aggregateQuery(other)) << other.toStdString();
}

class RunningTotalsTest : public ::testing::Test {
protected:
    // Declared first because the next member's initializer creates the database inside this
    // folder.
    test::TempFolder folder;
    QString connectionText = test::createSampleDatabase(folder);
    db::Recordset grid;

    void SetUp() override { grid.Open("select * from pomiary;", connectionText); }

    // Appends rows through the grid's recordset, as accepted weighings are stored.
    void append(const std::vector<std::optional<double>>& masses) {
        for (const auto& mass : masses) {
            grid.AddNew();
            // Numbers the rows 1, 2, 3 from an empty table. The tests below rely on it when they
            // insert and delete row 4 and when they expect a sum of 3.
            grid.setField("Lp", grid.RecordCount());
            // A row without a mass leaves the field unset, so it is counted by Count(*) but
            // skipped by the other aggregates.
            if (mass)
                grid.setField("Masa", *mass);
            grid.setField("Jm", "g");
            grid.Update();
        }
    }

    QVariantList figures(const QString& query) {
        // A new recordset for each call, so the figures are asked for again and not kept from an
        // earlier opening.
        db::Recordset statistics;
        statistics.Open(query, connectionText, db::adOpenDynamic, db::adLockOptimistic);
        QVariantList values;
        for (int field = 0; field < statistics.fieldCount(); ++field)
            values.append(statistics.Fields(field));
        return values;
    }

    // Every figure of the running totals is the engine's, to the last bit.
    void expectTheEnginesFigures(const std::string& when) {
        const QVariantList ours = figures(kStatistics);
        const QVariantList engines = figures(kEngineStatistics);
        ASSERT_EQ(ours.size(), engines.size());
        for (qsizetype i = 0; i < ours.size(); ++i) {
            // The type is compared before the value, since a whole number and a double of equal
            // value would otherwise pass as the same.
            EXPECT_EQ(ours[i].typeId(), engines[i].typeId()) << when << ", column " << i;
            EXPECT_EQ(ours[i].isNull(), engines[i].isNull()) << when << ", column " << i;
            // Exact equality on purpose: sums of doubles depend on the order and method of adding,
            // so the totals have to follow the engine's steps and not merely come close.
            if (ours[i].typeId() == QMetaType::Double)
                EXPECT_EQ(ours[i].toDouble(), engines[i].toDouble()) << when << ", column " << i;
            else
                EXPECT_EQ(ours[i].toLongLong(), engines[i].toLongLong())
                    << when << ", column " << i;
        }
    }
};

// Series of masses as balances give them, folded at once and then continued in batches.
TEST_F(RunningTotalsTest, FiguresAreTheEnginesWhetherFoldedAtOnceOrRowByRow) {
    // The fixed seed gives the same series in each run, so a difference in the last bit can be
    // reproduced.
    std::mt19937 random(1);
    const auto masses = [&](int count, double low, double high, int decimals) {
        std::uniform_real_distribution<double> uniform(low, high);
        const double scale = std::pow(10.0, decimals);
        std::vector<std::optional<double>> series;
        for (int i = 0; i < count; ++i)
            series.push_back(std::round(uniform(random) * scale) / scale);
        return series;
    };
    const struct {
        const char* name;
        std::vector<std::optional<double>> first;
        std::vector<std::optional<double>> more;
    } cases[] = {
        {"empty, then one", {}, {1.0}},
        {"one, then another", {1.0}, {3.0}},
        {"analytical balance", masses(500, 0.1, 2.5, 5), masses(7, 0.1, 2.5, 5)},
        {"precision balance", masses(800, 100.0, 200.0, 2), masses(3, 100.0, 200.0, 2)},
        {"large masses and signs", masses(300, -5e6, 5e6, 1), masses(5, -5e6, 5e6, 1)},
        {"rows without a mass", {std::nullopt, 2.5, std::nullopt}, {std::nullopt, 4.25}},
    };
    for (const auto& series : cases) {
        db::Connection connection;
        connection.Open(connectionText);
        // The table is shared by all series, so each starts by removing the rows of the one
        // before. This happens outside the recordset that adds the rows, and the totals must start
        // over too.
        connection.Execute("DELETE * FROM pomiary;");
        append(series.first);
        expectTheEnginesFigures(std::string(series.name) + ", first rows");
        append(series.more);
        expectTheEnginesFigures(std::string(series.name) + ", rows added");
        // Adds the second batch once more, now checking after each row, so that totals continued
        // by a single row are covered as well as those continued by several.
        for (const auto& mass : series.more) {
            append({mass});
            expectTheEnginesFigures(std::string(series.name) + ", one more row");
        }
    }
}

TEST_F(RunningTotalsTest, OtherWritersAndChangedRowsAreCounted) {
    append({1.0, 2.0, 3.0});
    EXPECT_EQ(figures(kStatistics)[4].toDouble(), 6.0);

    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(folder.filePath("sample.mdb")).constData(), &other);
    // Written directly through the engine, past the recordset, so totals kept from the first
    // reading would still say 6 instead of 6 + 10 = 16.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO pomiary (Lp, Masa) VALUES (4, 10.0)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(figures(kStatistics)[4].toDouble(), 16.0) << "another connection's row";

    // The first mass goes from 1 to 5, so the sum is 5 + 2 + 3 + 10 = 20. The number of rows is
    // unchanged and cannot reveal the change.
    grid.MoveFirst();
    grid.setField("Masa", 5.0);
    grid.Update();
    EXPECT_EQ(figures(kStatistics)[4].toDouble(), 20.0) << "a changed row";

    db::Connection connection;
    connection.Open(connectionText);
    // Row 4 with its 10 goes and a row with 0.5 comes, leaving 10.5. There are four rows before
    // and after, so comparing counts would miss this too.
    connection.Execute("delete * from pomiary where lp = 4;");
    append({0.5});
    EXPECT_EQ(figures(kStatistics)[4].toDouble(), 10.5) << "a removed row and a new one";
    expectTheEnginesFigures("after all of it");
}

TEST_F(RunningTotalsTest, WholeNumbersAreLeftToTheEngine) {
    append({1.0, 2.0});
    // The query has the accepted form, but its column holds whole numbers, whose results must stay
    // 64-bit integers and not turn into doubles.
    const QVariantList values = figures("SELECT Sum(lp) AS s, Max(lp) AS m FROM pomiary");
    EXPECT_EQ(values[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(values[0].toLongLong(), 3);
    EXPECT_EQ(values[1].toLongLong(), 2);
}

} // namespace
