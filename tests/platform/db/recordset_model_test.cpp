/*
 * Checks the item model that shows a data control's rows in a Qt table view, against a sample
 * database in a temporary folder. Rows reach the model in two ways: through the control's own
 * recordset, where Update makes the model announce the insertion, and from outside, where the
 * control must Refresh first. The remaining tests cover a large table and a date that cannot be
 * shown.
 */
#include "platform/db/recordset_model.h"

#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "tests/platform/db/sample_database.h"

#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The table pomiary of a store in a grid, through a data control read as the main window reads
// its own.
struct ShownTable {
    explicit ShownTable(const QString& connectionText) {
        adodc.setConnectionString(connectionText);
        adodc.setRecordSource("select * from pomiary;");
        adodc.Refresh();
        model = std::make_unique<db::RecordsetModel>(&adodc);
        grid.setModel(model.get());
    }
    // Members are destroyed in reverse order, so the grid goes first, then the model it shows, and
    // last the control the model points to. Moving adodc below model would leave the model with a
    // dangling pointer during destruction.
    db::DataControl adodc{"Adodc1"};
    std::unique_ptr<db::RecordsetModel> model;
    QTableView grid;
};

TEST(RecordsetModel, ShowsTheControlsRowsAndFollowsRowsAddedThroughItsRecordset) {
    test::TempFolder folder;
    const QString text = test::createSampleDatabase(folder);
    test::insertMeasurement(text, 1, 2.5);
    ShownTable shown(text);
    db::DataControl& adodc = shown.adodc;
    db::RecordsetModel& model = *shown.model;
    QTableView& grid = shown.grid;
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 10);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "Masa");
    EXPECT_EQ(model.data(model.index(0, 4)).toDouble(), 2.5);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    db::Recordset* recordset = adodc.recordset();
    recordset->AddNew();
    recordset->setField("Masa", 4.0);
    EXPECT_EQ(model.rowCount(), 1) << "a row shows once it is stored";
    recordset->Update();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 4)).toDouble(), 4.0);

    // This row bypasses the control's recordset, so the model can count it only after the Refresh
    // below.
    test::insertMeasurement(text, 3, 6.0);
    adodc.Refresh();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST(RecordsetModel, AHundredThousandRowsAreShownFromTheCopyAtOnce) {
    test::TempFolder folder;
    const QString text = test::createSampleDatabase(folder);
    {
        // One recursive statement generates all the rows, which avoids 100000 separate inserts.
        // The table is filled before the control first reads it.
        auto file = db::DatabaseFile::open(folder.filePath("sample.mdb"));
        file->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                   "100000) INSERT INTO pomiary (Lp, Masa, Jm) SELECT i, i * 0.001, 'g' FROM n");
    }
    ShownTable shown(text);
    db::RecordsetModel& model = *shown.model;
    QTableView& grid = shown.grid;
    grid.resize(600, 400);
    grid.show();
    grid.scrollToBottom();
    EXPECT_EQ(model.rowCount(), 100000);
    // Model rows count from 0 and Lp from 1, so row 99999 holds Lp 100000.
    EXPECT_EQ(model.data(model.index(99999, 0)).toInt(), 100000);
}

// A crafted file may hold a date no time stamp stands for; the grid shows that cell empty and
// the others as they are, and painting it raises nothing.
TEST(RecordsetModel, ADateOutsideTheDatesATimeStampHoldsShowsAsAnEmptyCell) {
    test::TempFolder folder;
    const QString text = test::createSampleDatabase(folder);
    db::DatabaseFile::open(folder.filePath("sample.mdb"))
        ->exec("INSERT INTO pomiary (Lp, data, Masa) VALUES (1, 1e300, 2.5)");
    ShownTable shown(text);
    db::RecordsetModel& model = *shown.model;
    QTableView& grid = shown.grid;
    grid.show();
    // Column 1 is the date and column 4 the mass; the bad date must not cost the row its other
    // values.
    EXPECT_EQ(model.data(model.index(0, 1)), QVariant());
    EXPECT_EQ(model.data(model.index(0, 4)).toDouble(), 2.5);
    EXPECT_FALSE(grid.grab().isNull());
}

} // namespace
