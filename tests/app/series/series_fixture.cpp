/*
 * Gives tests a program folder with its store, and helpers to fill and read back its tables. The
 * constructor sets the four data controls' queries before pointing them at a file, so a test can
 * switch files and run the same queries again. Weighings go in through the first control's
 * recordset, the one gridRows() counts, while reports and table reads open their own recordsets on
 * a named file.
 */
#include "tests/app/series/series_fixture.h"

#include "app/core/message_table.h"
#include "platform/core/timestamp.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QDir>

namespace test {

SeriesFixture::SeriesFixture() {
    QDir(folder.path()).mkpath(QStringLiteral("Language"));
    state.ProgramFolder = folder.path();
    state.PlikJezykowy = QStringLiteral("Test.lag");
    modOpisyDodatkowe::LoadKomunikaty(state);
    controls.Adodc1.setRecordSource(QStringLiteral("select * from pomiary;"));
    controls.Adodc2.setRecordSource(QStringLiteral("SELECT Max(masa) AS maksimum FROM pomiary;"));
    controls.Adodc3.setRecordSource(QStringLiteral("select lptekst, masa from pomiary;"));
    controls.Adodc4.setRecordSource(QStringLiteral("cykl"));
    // Comes last because it refreshes each control, which needs its record source by then.
    pointControlsAt(QStringLiteral("dane.mdb"));
}

void SeriesFixture::pointControlsAt(const QString& name) {
    const QString text = name == QLatin1String("dane.mdb")
                             ? Module1::LiveConnectionText(folder.path())
                             : textOf(name);
    for (db::DataControl* control :
         {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3, &controls.Adodc4}) {
        control->setConnectionString(text);
        control->Refresh();
    }
}

void SeriesFixture::weigh(const QList<Weighing>& weighings) {
    db::Recordset& rows = *controls.Adodc1.recordset();
    for (const Weighing& w : weighings) {
        // Taken before AddNew: with two rows stored, the next gets Lp 3, Timer 30 and LpTekst "3".
        const int lp = rows.RecordCount() + 1;
        rows.AddNew();
        rows.setField("Lp", lp);
        rows.setField("data", QDateTime(when.date(), QTime(0, 0)));
        rows.setField("Godzina", when);
        rows.setField("Timer", lp * 10);
        rows.setField("Masa", w.masa);
        rows.setField("Jm", w.jm);
        rows.setField("LpTekst", QString::number(lp));
        rows.setField("Nr_wagi", "1");
        // A null opis skips the field; the default single blank is not null and is written.
        if (!w.opis.isNull())
            rows.setField("Opis", w.opis);
        rows.Update();
    }
}

int SeriesFixture::gridRows() const {
    return controls.Adodc1.recordset()->RecordCount();
}

// Columns follow the table's field order, so callers pick values by position; a table without rows
// gives an empty list.
QList<QVariantList> SeriesFixture::tableOf(const QString& name, const QString& table) const {
    db::Recordset rows;
    rows.Open(table, textOf(name));
    QList<QVariantList> values;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QVariantList fields;
        for (int column = 0; column < rows.fieldCount(); ++column)
            fields << rows.valueAt(row, column);
        values << fields;
    }
    return values;
}

// Adds a row on each call, so a second call leaves two reports rather than replacing the first.
void SeriesFixture::addReport(const QString& name, const QString& text) const {
    db::Recordset report;
    report.Open(QStringLiteral("raport"), textOf(name));
    report.AddNew();
    report.setField(QStringLiteral("Raport"), text);
    report.Update();
}

} // namespace test
