/*
 * Checks the description editor that a double click on the weighing grid opens. The handler shows
 * the current row's description in an input box and writes the answer to the Opis field of that
 * row. The scripted dialogs supply the answer beforehand and record what the box showed. The tests
 * also move the current row, add a weighing while the box is open and make the store refuse the
 * change.
 */
#include "app/acquisition/descriptions.h"

#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DescriptionsTest : public ::testing::Test {
protected:
    test::AcquisitionFixture f;
    ui::ScopedScriptedDialogs dialogs;

    // The new row is the current one afterwards, so a double click straight after this call edits
    // it.
    void addRow(const QString& opis) {
        db::Recordset& rows = *f.data.Adodc1.recordset();
        rows.AddNew();
        rows.setField("Lp", rows.RecordCount());
        rows.setField("Masa", 1.0);
        rows.setField("Jm", "g");
        rows.setField("Opis", opis);
        rows.Update();
    }
    QString opisOfRow(int index) const { return f.storedRows().at(index).Opis; }
};

TEST_F(DescriptionsTest, AnEmptyGridOpensNothing) {
    DataGrid1_DblClick(f.state, f.data.Adodc1);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(DescriptionsTest, TheEntryIsStoredAsTypedAndShownTrimmedNextTime) {
    struct Case {
        QString stored;
        QString shown;
        ui::NullableString entry;
        QString result;
    };
    // An empty text and no text at all are different answers of the box; here both leave the field
    // as it was. Blanks around an entry are stored but not offered again as the default, and 60
    // characters are cut to 50.
    const std::vector<Case> cases = {
        {" ", "", QString(""), " "},
        {" ", "", QString("  probka 1  "), "  probka 1  "},
        {"  probka 1  ", "probka 1", std::nullopt, "  probka 1  "},
        {"stary", "stary", QString(60, 'x'), QString(50, 'x')},
    };
    // Each case adds its own row to the same table, which is why the result is read from the last
    // one.
    for (const Case& c : cases) {
        addRow(c.stored);
        dialogs->answerInputBox(c.entry);
        DataGrid1_DblClick(f.state, f.data.Adodc1);
        const auto& box = dialogs->shown().back();
        EXPECT_EQ(box.defaultText, c.shown);
        EXPECT_EQ(box.text, "Opcjonalnie: wprowadz opis do wazenia");
        EXPECT_EQ(box.title, "Dodawanie opisu do wazenia");
        EXPECT_EQ(opisOfRow(static_cast<int>(f.storedRows().size()) - 1), c.result);
    }
}

TEST_F(DescriptionsTest, TheDescriptionGoesToTheRowCurrentWhenTheUserConfirms) {
    addRow(" ");
    addRow(" ");
    // Adding left the second row current; going back to the first shows that the handler follows
    // the table's position and not the newest row.
    f.data.Adodc1.recordset()->MoveFirst();
    dialogs->answerInputBox(QString("pierwszy"));
    DataGrid1_DblClick(f.state, f.data.Adodc1);
    EXPECT_EQ(opisOfRow(0), "pierwszy");
    EXPECT_EQ(opisOfRow(1), " ");
}

TEST_F(DescriptionsTest, AWeighingArrivingWhileTheBoxIsOpenDoesNotTakeTheDescription) {
    addRow(" ");
    f.data.Adodc1.recordset()->MoveFirst();
    // Runs when the open box pumps messages. It makes the new weighing current before the answer
    // is written, so the handler must hold on to the row it opened the box for.
    QTimer::singleShot(0, [&] {
        addRow(" ");
        f.data.Adodc1.recordset()->MoveLast();
    });
    dialogs->answerInputBox(QString("pierwszy"));
    DataGrid1_DblClick(f.state, f.data.Adodc1);
    ASSERT_EQ(f.storedRows().size(), 2u);
    EXPECT_EQ(opisOfRow(0), "pierwszy");
    EXPECT_EQ(opisOfRow(1), " ");
}

TEST_F(DescriptionsTest, NoCurrentRowOpensNothing) {
    addRow(" ");
    f.data.Adodc1.recordset()->MoveLast();
    // Steps past the last row: the table is not empty, but no row is current.
    f.data.Adodc1.recordset()->MoveNext();
    DataGrid1_DblClick(f.state, f.data.Adodc1);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(DescriptionsTest, ARefusedStoreKeepsTheDescriptionAndTheNextRowIsStored) {
    addRow(" ");
    // The trigger refuses changes to Opis but not new rows, so the edit fails while the next
    // weighing can still be added.
    db::DatabaseFile::open(f.folder.filePath("dane.mdb"))
        ->exec("CREATE TRIGGER no_descriptions BEFORE UPDATE OF Opis ON pomiary "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    dialogs->answerInputBox(QString("opis"));
    DataGrid1_DblClick(f.state, f.data.Adodc1);
    // The refused edit has to be cancelled, so that the next AddNew starts on a recordset with no
    // change pending.
    EXPECT_FALSE(f.data.Adodc1.recordset()->editing());
    addRow(" ");
    ASSERT_EQ(f.storedRows().size(), 2u);
    EXPECT_EQ(opisOfRow(0), " ");
}

} // namespace
