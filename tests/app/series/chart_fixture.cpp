/*
 * Builds the surroundings of the chart tests: a private copy of the database, data controls
 * connected to it, and settings kept under a title unique to each fixture. The constructor sets
 * the title first, because the settings are saved and read under it, and points the chart's rows
 * at their query last. Weighings are written through Adodc1, and Adodc3 is refreshed after each
 * one so that both show the same table.
 */
#include "tests/app/series/chart_fixture.h"

#include "app/core/live_store.h"
#include "app/core/message_table.h"
#include "app/series/chart_settings.h"
#include "app/series/stored_report.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"

#include <QFile>

#include <stdexcept>

namespace test {

ChartFixture::ChartFixture() {
    static int runs = 0;
    state.AppTitle = QStringLiteral("Pomiar chart test %1").arg(++runs);
    ui::setAppTitle(state.AppTitle);
    modOpisyDodatkowe::LoadKomunikaty(state);
    if (!QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), program.path("dane.mdb")))
        throw std::runtime_error("no built dane.mdb");
    // QFile::copy carries over the permissions, so a read-only template would give a copy that
    // refuses new rows.
    QFile(program.path("dane.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    data.Adodc1.setConnectionString(connection());
    data.Adodc1.setRecordSource(QStringLiteral("select * from pomiary;"));
    data.Adodc1.Refresh();
    data.Adodc3.setConnectionString(connection());
    chartRowsFromSettings();
}

QString ChartFixture::connection() const {
    return Module1::ConnectionText(program.path("dane.mdb"));
}

void ChartFixture::setChart(const QString& key, const QString& value) const {
    AppSetting::save(state.AppTitle, ChartSettings::kSection, key, value);
}

QString ChartFixture::chartSetting(const QString& key) const {
    return AppSetting::read(state.AppTitle, ChartSettings::kSection, key);
}

void ChartFixture::addWeighing(double masa, const QDateTime& godzina, std::optional<int> timer) {
    db::Recordset& rows = *data.Adodc1.recordset();
    // Numbering relies on an up-to-date RecordCount, which the Requery below provides for the next
    // call.
    const int number = rows.RecordCount() + 1;
    rows.AddNew();
    rows.setField("Lp", number);
    rows.setField("data", QDateTime(godzina.date(), QTime(0, 0)));
    rows.setField("Godzina", godzina);
    if (timer.has_value())
        rows.setField("Timer", *timer);
    rows.setField("Masa", masa);
    rows.setField("Jm", QStringLiteral("g"));
    rows.setField("LpTekst", QString::number(number));
    rows.setField("Opis", QStringLiteral(" "));
    rows.Update();
    rows.Requery();
    data.Adodc3.Refresh();
}

void ChartFixture::addWeighings(int count) {
    const QDateTime start(QDate(2024, 1, 5), QTime(10, 0));
    // Weighing 1 has mass 10.1, time 10:01 and Timer 60. A second call starts again from these
    // masses and times, while the row numbers continue.
    for (int i = 1; i <= count; ++i)
        addWeighing(10 + i / 10.0, start.addSecs(60 * i), 60 * i);
}

void ChartFixture::chartRowsFromSettings() {
    // The query is fixed at this moment; settings changed later need another call to take effect.
    data.Adodc3.setRecordSource(ChartSettings::chartRowsQuery(state));
    data.Adodc3.Refresh();
}

void ChartFixture::storeReport(const QString& text) const {
    StoredReport::store(connection(), text);
}

} // namespace test
