/*
 * Puts a copy of the built store in a test's own folder and fills and counts tables in the files
 * there. The helpers take a bare file name, turn it into a connection text through textOf and open
 * a new recordset for each call.
 */
#include "tests/app/core/store_fixture.h"

#include "platform/db/recordset.h"

#include <QFile>

#include <stdexcept>

namespace test {

StoreFixture::StoreFixture() {
    const QString built = qEnvironmentVariable("POMIAR_STORE_TEMPLATE");
    if (!QFile::copy(built, folder.filePath("dane.mdb")))
        throw std::runtime_error("no built dane.mdb in the program folder");
}

QString StoreFixture::textOf(const QString& name) const {
    return Module1::ConnectionText(folder.filePath(name));
}

void StoreFixture::addMeasurements(const QString& name, const QList<double>& masses,
                                   const QString& unit) const {
    db::Recordset rows;
    rows.Open("select * from pomiary;", textOf(name));
    for (double mass : masses) {
        rows.AddNew();
        // Lp follows from the row count, so masses added by a later call carry on the numbering.
        rows.setField("Lp", rows.RecordCount() + 1);
        rows.setField("Masa", mass);
        rows.setField("Jm", unit);
        rows.setField("Opis", " ");
        rows.Update();
    }
}

QString StoreFixture::makeSeriesFile(const QString& name, const QList<double>& masses,
                                     const QString& unit) const {
    // QFile::copy does not overwrite: if the name is already in the folder, that file stays and
    // gains the masses.
    QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), folder.filePath(name));
    addMeasurements(name, masses, unit);
    return folder.filePath(name);
}

int StoreFixture::rowsOf(const QString& name, const QString& table) const {
    db::Recordset rows;
    rows.Open(table, textOf(name));
    return rows.RecordCount();
}

} // namespace test
