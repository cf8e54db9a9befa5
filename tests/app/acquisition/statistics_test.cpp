/*
 * Checks the figures computed for a series of weighings, working on a copy of a real store file.
 * Masses go into the table through the grid's recordset and into the masses of the program state,
 * and both must describe the same series. The results are read back as captions from an in-memory
 * set of labels. Some figures are derived from captions written earlier, the shown mean and the
 * shown deviation, so the mass format and the user locale affect the numbers and not just their
 * look.
 */
#include "app/acquisition/statistics.h"

#include "app/core/live_store.h"
#include "platform/core/user_locale.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using L = StatisticsLabel;

// Holds an entry just for labels that have been written, so all() also tells whether a computation
// touched the labels at all.
class PlainLabels : public StatisticsLabels {
public:
    QString caption(StatisticsLabel label) const override { return m_captions.value(label); }
    void setCaption(StatisticsLabel label, const QString& caption) override {
        m_captions[label] = caption;
    }
    QMap<StatisticsLabel, QString> all() const { return m_captions; }

private:
    QMap<StatisticsLabel, QString> m_captions;
};

class StatisticsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    ProgramState state;
    DataControls controls;
    PlainLabels labels;
    // Declared after the three objects it is built from, because members are constructed in
    // declaration order.
    Statistics statistics{state, controls, labels};

    void SetUp() override {
        // The copy keeps each test's rows apart. It fails, and ends the setup, when the
        // environment variable does not name an existing template.
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"),
                                folder.filePath("dane.mdb")));
        const QString live = Module1::LiveConnectionText(folder.path());
        controls.Adodc1.setConnectionString(live);
        controls.Adodc1.setRecordSource("select * from pomiary;");
        controls.Adodc2.setConnectionString(live);
        controls.Adodc2.setRecordSource(
            QString("SELECT Max(masa) AS maksimum,") +
            " Min(masa) AS minimum, StDev(masa) AS odchylenie," +
            " Avg(masa) AS srednia , Sum(masa) AS suma ,count(*) as ilosc " + "FROM pomiary;");
        controls.Adodc1.Refresh();
        controls.Adodc2.Refresh();
        rt::setUserLocale(QLocale::c());
        state.MasaFormat = "#0.0000";
        state.Wartosci = {};
    }
    void TearDown() override { rt::resetUserLocale(); }

    // Appends weighings through the grid's recordset and keeps the masses in step, as an
    // accepted weighing does.
    void weigh(const QList<double>& masses) {
        db::Recordset* rows = controls.Adodc1.recordset();
        for (const double mass : masses) {
            rows->AddNew();
            rows->setField("Lp", rows->RecordCount() + 1);
            rows->setField("Masa", mass);
            rows->setField("Jm", "g");
            rows->Update();
            // The masses are one-based, so after growing by one the new upper bound is both the
            // slot of this mass and the number of weighings so far.
            state.Wartosci.resize(state.Wartosci.UBound() + 1);
            state.Wartosci(state.Wartosci.UBound()) = mass;
        }
    }
};

TEST_F(StatisticsTest, TwoWeighingsGiveTheFiguresReadBackFromTheLabels) {
    weigh({1, 3});
    statistics.ObliczStatystyki();
    // For 1 and 3 the mean is 2, the squares sum to 1 + 1 = 2, the variance is 2 / 1 and the
    // deviation 1.4142. The variance estimator starts from that shown deviation: 1.4142 squared
    // times 2 / 1 is 3.99992, hence 3.9999 where the unrounded deviation would give 4.0000.
    const QMap<StatisticsLabel, QString> expected = {
        {L::lblLiczba, "2"},        {L::lblMin, "1.0000"},     {L::lblMax, "3.0000"},
        {L::lblSrednia, "2.0000"},  {L::lblSuma, "4.0000"},    {L::lblOStd, "1.4142"},
        {L::lblWar, "2.0000"},      {L::lblEWar, "3.9999"},    {L::lblEOdch, "2.0000"},
        {L::lblOKwadrat, "2.0000"}, {L::lblOSrenie, "1.0000"},
    };
    EXPECT_EQ(labels.all(), expected);
}

TEST_F(StatisticsTest, FiguresReadBackInALocaleWithADecimalComma) {
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    weigh({1, 3});
    statistics.ObliczStatystyki();
    // The deviation caption is now 1,4142 and has to be parsed with its comma. Losing the fraction
    // would give 1 * 2 = 2 instead of 3,9999.
    EXPECT_EQ(labels.caption(L::lblEWar), "3,9999");
    EXPECT_EQ(labels.caption(L::lblEOdch), "2,0000");
    EXPECT_EQ(labels.caption(L::lblWar), "2,0000");
}

TEST_F(StatisticsTest, DeviationsAreTakenFromTheMeanAsShown) {
    // Mean 0.04525 shows as 0.0; from it the squares sum to 3.2761 (3.3), while from the exact
    // mean they would sum to 3.1942 (3.2).
    state.MasaFormat = "#0.0";
    QList<double> masses(39, 0.0);
    masses.append(1.81);
    weigh(masses);
    statistics.ObliczStatystyki();
    EXPECT_EQ(labels.caption(L::lblSrednia), "0.0");
    EXPECT_EQ(labels.caption(L::lblOKwadrat), "3.3");
    // From the shown 0.0 the absolute deviations average 1.81 / 40 = 0.04525, shown as 0.0. From
    // the exact mean they would average 2 * 1.76475 / 40 = 0.088, shown as 0.1.
    EXPECT_EQ(labels.caption(L::lblOSrenie), "0.0");
}

// The figures after each weighing are those of the engine reading the whole table in the order of
// an index of the masses, as the statistics query was once computed, for series as balances give
// them and for mass formats finer and coarser than the masses.
TEST_F(StatisticsTest, FiguresAfterEachWeighingAreThoseOfTheWholeTableReadByTheEngine) {
    db::Connection connection;
    connection.Open(controls.Adodc1.ConnectionString());
    // The engine query names this index, so it has to exist before that query runs.
    connection.Execute("CREATE INDEX masses ON pomiary (Masa)");
    const QString query = controls.Adodc2.RecordSource();
    QString engineQuery = query;
    // The text replaced must match the end of the query built in SetUp. If the two drift apart,
    // nothing is replaced and the test compares the same query with itself.
    engineQuery.replace("FROM pomiary;", "FROM pomiary INDEXED BY masses;");
    // The fixed seed repeats the same series on each run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    // The masses are rounded to the given decimals, independently of the format: the first series
    // shows 4 places of 5, the third 1 of 2, and the last 6 where the masses have 3.
    const struct {
        const char* format;
        double low;
        double high;
        int decimals;
    } cases[] = {
        {"#0.0000", 0.05, 2.5, 5},
        {"#0.0000", 100.0, 200.0, 4},
        {"#0.0", 10.0, 20.0, 2},
        {"#0.000000", 1000.0, 5000.0, 3},
    };
    for (const auto& series : cases) {
        // The masses and the table are emptied together, and the refresh makes the grid's
        // recordset see the rows deleted through the other connection.
        state.Wartosci = {};
        connection.Execute("DELETE * FROM pomiary;");
        controls.Adodc1.Refresh();
        state.MasaFormat = series.format;
        std::uniform_real_distribution<double> uniform(series.low, series.high);
        const double scale = std::pow(10.0, series.decimals);
        // Figures are compared at the end of each batch, that is after 200, 201, 202, 203, 253 and
        // 254 weighings, which covers both single steps and a jump.
        for (const int batch : {200, 1, 1, 1, 50, 1}) {
            QList<double> masses;
            for (int i = 0; i < batch; ++i)
                masses.append(std::round(uniform(random) * scale) / scale);
            weigh(masses);
            controls.Adodc2.setRecordSource(engineQuery);
            statistics.ObliczStatystyki();
            // A copy is needed here, because the second computation writes into the same labels.
            const QMap<StatisticsLabel, QString> engines = labels.all();
            controls.Adodc2.setRecordSource(query);
            statistics.ObliczStatystyki();
            EXPECT_EQ(labels.all(), engines)
                << series.format << " after " << state.Wartosci.UBound() << " weighings";
        }
    }
}

TEST_F(StatisticsTest, TheVarianceEstimatorNeedsAShownDeviationAndMoreThanOneRow) {
    labels.setCaption(L::lblOStd, "");
    EXPECT_EQ(Funkcje::EstymatorWariancji(5, labels), 0);
    labels.setCaption(L::lblOStd, "2.0000");
    EXPECT_EQ(Funkcje::EstymatorWariancji(1, labels), 0);
    // The shown deviation squared times n / (n - 1): 4 * 5 / 4 = 5. With one row the divisor would
    // be zero, which is why that case gives 0.
    EXPECT_DOUBLE_EQ(Funkcje::EstymatorWariancji(5, labels), 5.0);
    labels.setCaption(L::lblSrednia, "1.0000");
    // Starting from -1 shows that the call itself stores 0 when there are no masses.
    double mean = -1;
    EXPECT_EQ(Funkcje::Odchylenia(mean, state, labels), 0);
    EXPECT_EQ(mean, 0) << "no masses";
}

// The squares and the mean absolute deviation from the shown mean, for series of every length
// up to a few more than the partial sums the pass keeps.
TEST_F(StatisticsTest, DeviationsAreThoseOfEveryMassFromTheShownMean) {
    // The mean is taken from this caption and need not be the mean of the masses, so the expected
    // sums below use 2.0 directly.
    labels.setCaption(L::lblSrednia, "2.0000");
    std::vector<double> masses;
    for (int count = 1; count <= 9; ++count) {
        // The alternating sign gives 0.63, 1.74, -0.11, 2.48 and so on, with masses on both sides
        // of 2.0, so signed and absolute deviations differ.
        masses.push_back(1.0 + 0.37 * count * (count % 2 == 0 ? 1 : -1));
        state.Wartosci = OneBasedVector<double>(masses);
        double squares = 0;
        double absolutes = 0;
        for (const double mass : masses) {
            squares += (mass - 2.0) * (mass - 2.0);
            absolutes += std::fabs(mass - 2.0);
        }
        double mean = -1;
        EXPECT_NEAR(Funkcje::Odchylenia(mean, state, labels), squares, 1e-12) << count;
        EXPECT_NEAR(mean, absolutes / count, 1e-12) << count;
    }
}

TEST_F(StatisticsTest, BlankingEmptiesEveryLabel) {
    weigh({1, 3});
    statistics.ObliczStatystyki();
    statistics.WyczyscStatystyki();
    const QMap<StatisticsLabel, QString> captions = labels.all();
    // Blanking overwrites the eleven captions and leaves their entries in place, so the count
    // stays at eleven.
    EXPECT_EQ(captions.size(), 11);
    for (const QString& caption : captions)
        EXPECT_EQ(caption, "");
}

TEST_F(StatisticsTest, TheCheckBoxComputesOnlyWhenTickedWithMoreThanOneRow) {
    weigh({2});
    statistics.Check1_Click(true);
    // An empty map means that no caption was written, not even a blank one.
    EXPECT_TRUE(labels.all().isEmpty()) << "one row";
    weigh({4});
    statistics.Check1_Click(false);
    EXPECT_TRUE(labels.all().isEmpty()) << "unticked";
    statistics.Check1_Click(true);
    EXPECT_EQ(labels.caption(L::lblSrednia), "3.0000");
}

} // namespace
