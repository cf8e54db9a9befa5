/*
 * Exercises the live store dane.mdb and the series files that can take its place behind the data
 * controls. Adodc1 to Adodc3 follow the file being worked on, while Adodc4 stays on the live
 * store, which holds the cycle windows. OtworzBaze moves the three controls to a series file and
 * NowaSeria brings them back, empties the store and resets the series values. The tests follow
 * those moves through the row counts, the connection texts and the calls recorded by the window
 * and statistics doubles.
 */
#include "app/core/live_store.h"

#include "app/core/compaction.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "tests/app/core/store_fixture.h"
#include "tests/support/outside_program.h"

#include <gtest/gtest.h>

namespace {

class LiveStoreTest : public ::testing::Test, public test::StoreFixture {
protected:
    // Gives every table that emptying must clear at least one row, and cykl two rows that must
    // survive. The controls are refreshed last, once the store has its contents.
    void SetUp() override {
        addMeasurements("dane.mdb", {1.0, 2.0});
        db::Connection connection;
        connection.Open(textOf("dane.mdb"));
        connection.Execute("INSERT INTO raport (Raport) VALUES ('report')");
        connection.Execute("INSERT INTO temp (Lp1) VALUES (1)");
        connection.Execute("INSERT INTO cykl (start, Stop) VALUES (0, 10)");
        connection.Execute("INSERT INTO cykl (start, Stop) VALUES (20, 30)");
        const QString live = Module1::LiveConnectionText(folder.path());
        controls.Adodc1.setRecordSource("select * from pomiary;");
        controls.Adodc2.setRecordSource("SELECT Max(masa) AS maksimum FROM pomiary;");
        controls.Adodc3.setRecordSource("select lptekst, masa from pomiary;");
        controls.Adodc4.setRecordSource("cykl");
        for (db::DataControl* control :
             {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3, &controls.Adodc4}) {
            control->setConnectionString(live);
            control->Refresh();
        }
    }
};

TEST_F(LiveStoreTest, TheConnectionTextsAreTheProvidersForms) {
    EXPECT_EQ(Module1::ConnectionText("/s/a.ser"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/s/a.ser;Persist Security Info=False");
    // The folder and file name are joined with a backslash whatever the folder looks like, so /p
    // gives /p\dane.mdb.
    EXPECT_EQ(Module1::LiveConnectionText("/p"), "Provider=Microsoft.Jet.OLEDB.4.0;Data "
                                                 "Source=/p\\dane.mdb;Persist Security Info=False");
    EXPECT_EQ(Module1::CompactionConnectionText("/p/dane2.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/dane2.mdb");
}

TEST_F(LiveStoreTest, EmptyingTheStoreKeepsTheCycleWindows) {
    Module1::WyczyscTabele(folder.path());
    EXPECT_EQ(rowsOf("dane.mdb", "pomiary"), 0);
    EXPECT_EQ(rowsOf("dane.mdb", "raport"), 0);
    EXPECT_EQ(rowsOf("dane.mdb", "temp"), 0);
    // The cycle windows are settings that outlast a series, so both rows from SetUp are still
    // there.
    EXPECT_EQ(rowsOf("dane.mdb", "cykl"), 2);
}

TEST_F(LiveStoreTest, ANewSeriesReturnsTheControlsToTheLiveStoreAndResetsTheSeries) {
    const QString series = makeSeriesFile("a.ser", {5.0, 6.0, 7.0});
    // Opening a series file first takes Adodc1 to Adodc3 away from the live store; otherwise their
    // return below would prove nothing.
    Module1::OtworzBaze(store, series);
    // Moving off the first row makes the later check for position 1 show that NowaSeria itself
    // moved the cycle control back.
    controls.Adodc4.recordset()->MoveLast();
    state.CzasStartu = 46000.5;
    statistics.calls.clear();

    Module1::NowaSeria(store);

    const QString live = Module1::LiveConnectionText(folder.path());
    for (db::DataControl* control : {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3})
        EXPECT_EQ(control->ConnectionString(), live) << control->objectName().toStdString();
    // The live store held two rows before the call, so zero means that it was emptied and that the
    // control was refreshed afterwards.
    EXPECT_EQ(controls.Adodc1.recordset()->RecordCount(), 0);
    EXPECT_EQ(rowsOf("a.ser"), 3) << "the series file is left as it was";
    EXPECT_EQ(controls.Adodc4.recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(state.CzasStartu, 0);
    EXPECT_EQ(statistics.calls, QStringList({"WyczyscStatystyki"}));
    // A series without weighings has one element with the value 0, not an empty vector.
    EXPECT_EQ(state.Wartosci.items(), std::vector<double>({0.0}));
}

// A new series while another program holds the store starts all the same and says why the
// store still holds the ended rows; they are no series meanwhile, a mark beside the store tells
// the next run so, and the store is emptied once free, whatever file the grid works on by then.
TEST_F(LiveStoreTest, ANewSeriesStartsWhileAnotherProgramHoldsTheStoreAndEmptiesItOnceFree) {
    // ReadyForNewRows gets the state and the controls but no folder, so the state must name the
    // folder of the store.
    state.ProgramFolder = folder.path();
    state.CzasStartu = 46000.5;
    state.WaitingWeighings.push_back({"3 g\r\n", {}, 0, 3.0, "g"});
    test::OutsideSession other(folder.filePath("dane.mdb"));
    // The other session keeps its exclusive lock until the COMMIT further down, and the store
    // cannot be emptied in between.
    other.run("BEGIN EXCLUSIVE;");

    // The error reports the failed emptying, but the series has been reset all the same, as the
    // checks that follow show.
    EXPECT_THROW(Module1::NowaSeria(store), rt::RuntimeError);

    EXPECT_TRUE(state.StoreToEmpty);
    EXPECT_TRUE(Module1::HoldsEndedSeries(folder.path()));
    // The two old rows are still in the store. The pending mark, not the row count, decides that
    // they are no series.
    EXPECT_FALSE(Module1::HoldsSeries(state, controls));
    EXPECT_EQ(state.CzasStartu, 0);
    EXPECT_EQ(state.Wartosci.items(), std::vector<double>({0.0}));
    EXPECT_FALSE(Module1::ReadyForNewRows(state, controls));
    const QString series = makeSeriesFile("a.ser", {5.0});
    // With a series file behind the controls the same two questions are answered yes, although the
    // live store is still locked and still holds its two rows.
    Module1::OtworzBaze(store, series);
    EXPECT_TRUE(Module1::HoldsSeries(state, controls));
    EXPECT_TRUE(Module1::ReadyForNewRows(state, controls)) << "the series file takes rows";
    EXPECT_EQ(rowsOf("dane.mdb"), 2);

    other.run("COMMIT;");
    // This call does the postponed emptying, so it has to come before the checks of the flag, the
    // mark and the row counts.
    EXPECT_TRUE(Module1::ReadyForNewRows(state, controls));
    EXPECT_FALSE(state.StoreToEmpty);
    EXPECT_FALSE(Module1::HoldsEndedSeries(folder.path()));
    EXPECT_EQ(rowsOf("dane.mdb"), 0);
    EXPECT_EQ(rowsOf("dane.mdb", "raport"), 0);
    // Only the live store was emptied; the control still shows the one row of a.ser.
    EXPECT_EQ(controls.Adodc1.recordset()->RecordCount(), 1);
}

TEST_F(LiveStoreTest, ANewSeriesWithNoCycleWindowsLeavesTheCycleControlAlone) {
    db::Connection connection;
    connection.Open(textOf("dane.mdb"));
    // With no row in cykl there is no first row to move to, so NowaSeria has to leave the control
    // at its end without an error.
    connection.Execute("delete * from cykl;");
    controls.Adodc4.Refresh();
    Module1::NowaSeria(store);
    EXPECT_TRUE(controls.Adodc4.recordset()->Eof());
}

TEST_F(LiveStoreTest, OpeningTheSeriesFileThatIsOpenAlreadyCompactsNothingAndOpensItAgain) {
    const QString series = makeSeriesFile("a.ser", {5.0, 6.0});
    Module1::OtworzBaze(store, series);
    const QByteArray before = folder.read("a.ser");
    // The path is the one OtworzBaze has just opened, so compaction is skipped: the flag stays
    // false and the bytes do not change.
    Module1::KompaktujBaze(state, folder.path(), series);
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(folder.read("a.ser"), before);
    Module1::OtworzBaze(store, series);
    EXPECT_EQ(controls.Adodc1.recordset()->RecordCount(), 2);
    EXPECT_EQ(state.Wartosci.items(), std::vector<double>({5.0, 6.0}));
}

// The masses and the unit go into the series file; the other two fields are the values and the
// statistics calls expected after opening it.
struct OpenCase {
    QList<double> masses;
    QString unit;
    std::vector<double> wartosci;
    QStringList statistics;
};

TEST_F(LiveStoreTest, OpeningASeriesFileLoadsOneMassPerRowAndItsStatistics) {
    // Statistics are computed for the three masses in g, but cleared for a single row, for no rows
    // and for the unit %. With % the masses 4.0 and 5.0 load as two zeros, so the vector still has
    // one element per row.
    const std::vector<OpenCase> cases = {
        {{1.5, 2.5, 3.5}, "g", {1.5, 2.5, 3.5}, {"ObliczStatystyki"}},
        {{4.0, 5.0}, "%", {0.0, 0.0}, {"WyczyscStatystyki"}},
        {{7.25}, "g", {7.25}, {"WyczyscStatystyki"}},
        {{}, "g", {}, {"WyczyscStatystyki"}},
    };
    int file = 0;
    for (const auto& c : cases) {
        const QString path = makeSeriesFile(QString("s%1.ser").arg(++file), c.masses, c.unit);
        // Five leftover values, more than any case has rows, would show up if opening did not
        // replace the vector's size and contents.
        state.Wartosci = OneBasedVector<double>({9.0, 9.0, 9.0, 9.0, 9.0});
        statistics.calls.clear();
        window.calls.clear();
        Module1::OtworzBaze(store, path);
        EXPECT_EQ(state.Wartosci.items(), c.wartosci) << file;
        EXPECT_EQ(statistics.calls, c.statistics) << file;
        EXPECT_EQ(window.calls, QStringList({"BindGrid Adodc1", "RecordsetToSeria"})) << file;
        for (db::DataControl* control : {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3})
            EXPECT_EQ(control->ConnectionString(), Module1::ConnectionText(path));
        EXPECT_EQ(controls.Adodc4.ConnectionString(), Module1::LiveConnectionText(folder.path()));
        db::Recordset* rows = controls.Adodc1.recordset();
        EXPECT_EQ(rows->RecordCount(), c.masses.size());
        // An empty recordset has no current row, so the position is checked only when there are
        // rows.
        if (!c.masses.isEmpty()) {
            EXPECT_EQ(rows->AbsolutePosition(), 1) << "the grid stands on the first row";
        }
    }
}

} // namespace
