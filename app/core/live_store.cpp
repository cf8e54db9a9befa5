#include "app/core/live_store.h"

#include "platform/db/connection.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <QFile>

#include <exception>

namespace {

// Beside dane.mdb while it holds the rows of a series that has ended.
QString endedSeriesMark(const QString& programFolder) {
    return programFolder + QStringLiteral("/dane.mdb.ended");
}

bool onLiveStore(const ProgramState& state, const DataControls& controls) {
    return controls.Adodc1.ConnectionString() == Module1::LiveConnectionText(state.ProgramFolder);
}

// What waited for the store belongs to the series that ends: the weighings, and frames of
// continuous transmission left buffered (unless the mode still runs and gathers them).
void dropWaiting(ProgramState& state) {
    state.WaitingWeighings.clear();
    if (state.TransmisjaCiagla)
        return;
    state.BuforRamek.clear();
    state.BuforDat.clear();
    state.BuforCzasow.clear();
    state.FramesImported = 0;
    state.FramesWaitForStore = false;
}

void emptyTables(const QString& programFolder, bool waitForOthers) {
    db::Connection connection;
    connection.Open(Module1::LiveConnectionText(programFolder));
    const auto empty = [&] {
        // One commit for the three tables; a table that fails keeps those emptied before it.
        db::Transaction emptying(connection.file());
        connection.Execute(QStringLiteral("DELETE * FROM pomiary;"));
        connection.Execute(QStringLiteral("DELETE * FROM raport;"));
        connection.Execute(QStringLiteral("DELETE * FROM temp"));
        emptying.Commit();
    };
    if (waitForOthers)
        empty();
    else
        connection.file()->withoutWaiting(empty);
    connection.Close();
}

} // namespace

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
    const bool rowsOfSeries = rows != nullptr && rows->RecordCount() != 0 &&
                              !(state.StoreToEmpty && onLiveStore(state, controls));
    return rowsOfSeries || !state.WaitingWeighings.empty() || state.FramesWaitForStore;
}

void WyczyscTabele(const QString& programFolder) {
    emptyTables(programFolder, true);
}

void EmptyEndedSeries(ProgramState& state, const QString& programFolder) {
    const QString mark = endedSeriesMark(programFolder);
    // The mark goes first: a run that ends before the store is empty leaves it to the next. A
    // folder that takes no mark leaves only this run to know.
    QFile file(mark);
    (void)file.open(QIODevice::WriteOnly);
    file.close();
    state.StoreToEmpty = true;
    WyczyscTabele(programFolder);
    state.StoreToEmpty = false;
    QFile::remove(mark);
}

bool HoldsEndedSeries(const QString& programFolder) {
    return QFile::exists(endedSeriesMark(programFolder));
}

bool ReadyForNewRows(ProgramState& state, DataControls& controls) {
    if (!state.StoreToEmpty)
        return true;
    try {
        emptyTables(state.ProgramFolder, false);
    } catch (const rt::RuntimeError&) {
        // Still held: the ended rows stay for the next try, and only a series file takes rows.
        return !onLiveStore(state, controls);
    }
    state.StoreToEmpty = false;
    QFile::remove(endedSeriesMark(state.ProgramFolder));
    if (onLiveStore(state, controls)) {
        for (db::DataControl* control : {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3})
            control->Refresh();
    }
    return true;
}

void NowaSeria(LiveStore& store) {
    const QString live = LiveConnectionText(store.programFolder);
    DataControls& controls = store.controls;
    controls.Adodc1.setConnectionString(live);
    controls.Adodc1.Refresh();
    // The new series starts whether or not the store could be emptied now; why it could not
    // goes to the caller once it has.
    std::exception_ptr notEmptied;
    try {
        EmptyEndedSeries(store.state, store.programFolder);
    } catch (const rt::RuntimeError&) {
        notEmptied = std::current_exception();
    }
    controls.Adodc1.Refresh();
    controls.Adodc2.setConnectionString(live);
    controls.Adodc2.Refresh();
    controls.Adodc3.setConnectionString(live);
    controls.Adodc3.Refresh();
    db::Recordset* cycles = controls.Adodc4.recordset();
    if (cycles && cycles->RecordCount() > 0)
        cycles->MoveFirst();
    store.state.CzasStartu = 0;
    dropWaiting(store.state);
    store.statistics.WyczyscStatystyki();
    store.state.Wartosci = OneBasedVector<double>(std::vector<double>(1, 0.0));
    if (notEmptied)
        std::rethrow_exception(notEmptied);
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
    dropWaiting(store.state);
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
