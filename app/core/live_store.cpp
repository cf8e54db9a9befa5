#include "app/core/live_store.h"

#include "platform/db/connection.h"
#include "platform/db/connection_text.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace Module1 {

QString ConnectionText(const QString& file) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + QStringLiteral("Data Source=") +
           db::connectionValue(file) + QStringLiteral(";Persist Security Info=False");
}

QString LiveConnectionText(const QString& programFolder) {
    return ConnectionText(programFolder + QStringLiteral("\\dane.mdb"));
}

QString CompactionConnectionText(const QString& file) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") + QStringLiteral("Data Source=") +
           db::connectionValue(file);
}

bool HoldsWeighings(const QString& programFolder) {
    db::Recordset first;
    first.Open(QStringLiteral("SELECT TOP 1 Lp FROM pomiary"), LiveConnectionText(programFolder));
    return first.RecordCount() > 0;
}

bool HoldsSeries(const ProgramState& state, const DataControls& controls) {
    const db::Recordset* rows = controls.Adodc1.recordset();
    return (rows != nullptr && rows->RecordCount() != 0) || !state.WaitingWeighings.empty();
}

void WyczyscTabele(const QString& programFolder) {
    db::Connection connection;
    connection.Open(LiveConnectionText(programFolder));
    {
        // One commit for the three tables; a table that fails keeps those emptied before it.
        db::Transaction emptying(connection.file());
        connection.Execute(QStringLiteral("DELETE * FROM pomiary;"));
        connection.Execute(QStringLiteral("DELETE * FROM raport;"));
        connection.Execute(QStringLiteral("DELETE * FROM temp"));
        emptying.Commit();
    }
    connection.Close();
}

void NowaSeria(LiveStore& store) {
    const QString live = LiveConnectionText(store.programFolder);
    DataControls& controls = store.controls;
    controls.Adodc1.setConnectionString(live);
    controls.Adodc1.Refresh();
    WyczyscTabele(store.programFolder);
    controls.Adodc1.Refresh();
    controls.Adodc2.setConnectionString(live);
    controls.Adodc2.Refresh();
    controls.Adodc3.setConnectionString(live);
    controls.Adodc3.Refresh();
    db::Recordset* cycles = controls.Adodc4.recordset();
    if (cycles && cycles->RecordCount() > 0)
        cycles->MoveFirst();
    store.state.CzasStartu = 0;
    store.state.WaitingWeighings.clear();
    store.statistics.WyczyscStatystyki();
    store.state.Wartosci = OneBasedVector<double>(std::vector<double>(1, 0.0));
}

void OtworzBaze(LiveStore& store, const QString& path) {
    const QString text = ConnectionText(path);
    DataControls& controls = store.controls;
    for (db::DataControl* control : {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3}) {
        control->setConnectionString(text);
        control->Refresh();
    }
    store.window.BindGrid(controls.Adodc1);

    // Every row's mass is loaded, so the masses stay in step with the rows whatever their
    // number; with fewer than two rows there are no statistics to show, so they are blanked.
    db::Recordset* rows = controls.Adodc1.recordset();
    const int count = rows->RecordCount();
    store.state.WaitingWeighings.clear();
    store.state.Wartosci =
        OneBasedVector<double>(std::vector<double>(static_cast<std::size_t>(count), 0.0));
    if (count > 0 && rows->Fields(QStringLiteral("jm")).toString() != QLatin1String("%")) {
        const QVariantList masses = rows->GetRows(-1, {QStringLiteral("masa")}).first();
        for (int i = 0; i < masses.size(); ++i)
            store.state.Wartosci(i + 1) = masses[i].toDouble();
        if (count > 1)
            store.statistics.ObliczStatystyki();
        else
            store.statistics.WyczyscStatystyki();
        rows->Requery();
    } else {
        store.statistics.WyczyscStatystyki();
    }
    store.window.RecordsetToSeria(rows);
}

} // namespace Module1
