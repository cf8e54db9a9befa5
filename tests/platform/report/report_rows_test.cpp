/*
 * Checks how database rows become the texts of a report's detail band. A test describes the band
 * as a list of controls, adds rows to a table in a copy of the live store, and reads them back
 * through the band. The result has one text per control, in the band's order, so the layout can
 * match texts to controls by position.
 */
#include "platform/report/report_rows.h"

#include "platform/core/runtime_error.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/report/report_section.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using report::Control;
using report::ControlKind;
using report::Section;

Control textBox(const QString& field, const QString& format = {}) {
    Control box;
    box.name = "txt" + field;
    box.kind = ControlKind::TextBox;
    box.dataField = field;
    box.dataFormat = format;
    return box;
}

class ReportRowsTest : public ::testing::Test {
protected:
    // Table temp of a copy of the built live store.
    ReportRowsTest() {
        // The tests add rows, so they work on a copy. It has to be in place before the recordset
        // opens it in the next step.
        const QString file = m_folder.filePath("dane.mdb");
        QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), file);
        m_rows.Open("temp", db::DatabaseFile::open(file));
    }

    void add(const QVariantList& values) {
        // Values are matched to these names by position, so a call may give at most five, in this
        // order.
        static const char* const kFields[] = {"Lp1", "data1", "Godzina1", "Masa1", "Opis1"};
        m_rows.AddNew();
        for (int i = 0; i < values.size(); ++i)
            m_rows.setField(kFields[i], values[i]);
        m_rows.Update();
    }

    test::TempFolder m_folder;
    db::Recordset m_rows;
};

TEST_F(ReportRowsTest, WritesEachBoxByItsPatternAndAnEmptyFieldAsNothing) {
    Section detail(report::SectionKind::Detail, "Detail", 285);
    detail.add(textBox("LP1"));
    detail.add(textBox("data1", "yyyy-MM-dd"));
    detail.add(textBox("Godzina1", "hh:mm:ss"));
    detail.add(textBox("Masa1", "#0.0000"));
    // A line shows no data but still takes a place in the result. Its empty text keeps "suszona"
    // at the sixth position, the same as its box.
    Control line;
    line.kind = ControlKind::Line;
    detail.add(line);
    detail.add(textBox("Opis1"));
    const QDateTime taken(QDate(2024, 3, 7), QTime(14, 5, 9));
    // Both fields receive a full date and time, and the pattern picks the part to show. 99.99996
    // rounded to four decimals carries over to "100.0000".
    add({12, QDateTime(taken.date(), QTime(0, 0)), taken, 99.99996, "suszona"});
    // Null values must come out as empty texts, not as a zero or a date made from nothing.
    add({13, QVariant(), QVariant(), QVariant(), QVariant()});

    const auto rows = report::ReadRows(detail, m_rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
              (report::RowTexts{"12", "2024-03-07", "14:05:09", "100.0000", "", "suszona"}));
    EXPECT_EQ(rows[1], (report::RowTexts{"13", "", "", "", "", ""}));
}

TEST_F(ReportRowsTest, ABoxBoundToAMissingFieldFails) {
    Section detail(report::SectionKind::Detail, "Detail", 285);
    // No row is added here, so the missing field has to be noticed even when there is nothing to
    // read.
    detail.add(textBox("Masa9"));
    try {
        report::ReadRows(detail, m_rows);
        // Reached when nothing was thrown, which would otherwise let the test pass unnoticed.
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), rt::kInvalidProcedureCall);
    }
}

} // namespace
