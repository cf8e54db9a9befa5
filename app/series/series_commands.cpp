#include "app/series/series_commands.h"

#include "app/acquisition/error_handling.h"
#include "app/acquisition/waiting_weighings.h"
#include "app/core/compaction.h"
#include "app/core/error_box.h"
#include "app/core/live_store.h"
#include "app/core/message_table.h"
#include "app/series/csv_export.h"
#include "app/series/series_file.h"
#include "platform/core/file_name.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/pump_messages.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/database_rewrite.h"
#include "platform/db/jet_error.h"
#include "platform/db/other_processes.h"
#include "platform/db/schema_check.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mouse_pointer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>
#include <utility>

namespace {

constexpr int kFileInUse = 8;
constexpr int kOpenTitle = 22;
constexpr int kSaveTitle = 23;
constexpr int kSeriesFilesFilter = 24;
constexpr int kEndSeriesQuestion = 29;

constexpr int kOpenFlags = 6150;
constexpr int kSaveFlags = 2054;

const QString kSeriesExtension = QStringLiteral(".ser");
const QString kCsvExtension = QStringLiteral(".csv");
// Where a series a run left behind is kept at the next start, in the program folder.
const QString kKeptSeriesStem = QStringLiteral("/Seria ");

// A keep cut short committed nothing: the file it was building holds no table once the engine
// has rolled back what it left. Any other file under such a name is the user's.
bool holdsNoTable(const QString& path) {
    try {
        const auto file = db::DatabaseFile::open(path, db::DatabaseFile::Use::Own);
        db::Statement tables(*file, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        return tables.step() && tables.integer(0) == 0;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

// Removes what a keep that a hard end cut short left in the program folder: the file it was
// building beside its name, with its journal.
void removeCutShortKeeps(const QString& programFolder) {
    static const QRegularExpression built(
        QStringLiteral(R"(^(Seria .*\.ser\.[A-Za-z0-9]{6})(-journal|-wal|-shm)?$)"));
    QSet<QString> names;
    for (const QString& name :
         QDir(programFolder).entryList({kKeptSeriesStem.mid(1) + QLatin1Char('*')}, QDir::Files)) {
        const QRegularExpressionMatch match = built.match(name);
        if (match.hasMatch())
            names.insert(match.captured(1));
    }
    for (const QString& name : names) {
        const QString path = programFolder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0 || holdsNoTable(path))
            rt::ignoringErrors([&] { db::RemoveDatabaseFile(path); });
    }
}

// Makes way for the chosen file unless it is read-only or in use. A series file is in use when
// the program works on it (the series file opened, the live store, in this copy or another) or
// another program is inside a transaction on it; it stays until the writer's new content goes
// into it. A CSV file, of which the engine knows nothing, is in use while another process has it
// open as far as the process folder shows; otherwise it is deleted, so the export writes a new
// one.
bool makeWayFor(const QString& name) {
    const QString path = LocalFileName(name);
    if (name.endsWith(kSeriesExtension))
        return db::FreeToRewrite(path);
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           db::openInAnotherProcess(status) == db::InOtherProcess::No && QFile::remove(path);
}

// What Open switches away from, so a file that does not open leaves the series as it was.
struct OpenSeries {
    bool bolOldFile;
    QString connections[3];
    OneBasedVector<double> Wartosci;
};

} // namespace

SeriesCommands::SeriesCommands(SeriesContext context, ui::CommonDialog& CommonDialog1,
                               bool& bolOldFile)
    : m_context(context), m_dialog(CommonDialog1), m_bolOldFile(bolOldFile) {}

bool SeriesCommands::hasRows() const {
    return Module1::HoldsSeries(m_context.store.state, m_context.store.controls);
}

bool seriesMayEnd(SaveOutcome outcome) {
    return outcome == SaveOutcome::SavedSeriesMayEnd || outcome == SaveOutcome::UnsavedSeriesMayEnd;
}

bool SeriesCommands::saveFirst() {
    const ProgramState& state = m_context.store.state;
    switch (ui::MsgBox(state.Komunikaty[message::kSaveQuestion],
                       ui::vbYesNoCancel | ui::vbExclamation,
                       state.Komunikaty[message::kWarningTitle])) {
    case ui::vbYes:
        return seriesMayEnd(mnuzapisz_Click());
    case ui::vbNo:
        return true;
    default:
        return false;
    }
}

void SeriesCommands::mnunowa_Click() {
    const ProgramState& state = m_context.store.state;
    if (!hasRows())
        return;
    m_savedIntoNewSeries = false;
    if (m_bolOldFile) {
        if (ui::MsgBox(state.Komunikaty[kEndSeriesQuestion], ui::vbYesNo | ui::vbInformation) !=
                ui::vbYes ||
            !storedIntoOpenedFile())
            return;
    } else if (!saveFirst()) {
        return;
    }
    showingErrors([&] {
        if (state.WykresOtwarty)
            m_context.window.emptyChartReport();
        // A series file just written started the new series already, and told what it could
        // not do.
        if (!std::exchange(m_savedIntoNewSeries, false))
            startNewSeries();
    });
}

void SeriesCommands::mnuotworz_Click() {
    const ProgramState& state = m_context.store.state;
    if (m_bolOldFile) {
        if (ui::MsgBox(state.Komunikaty[kEndSeriesQuestion], ui::vbYesNo | ui::vbInformation) !=
                ui::vbYes ||
            !storedIntoOpenedFile())
            return;
    } else if (hasRows() && !saveFirst()) {
        return;
    }
    endsSilentlyOnError([&] { openChosenFile(); });
}

void SeriesCommands::openChosenFile() {
    LiveStore& store = m_context.store;
    ProgramState& state = store.state;
    prepareDialog(QString(), kOpenFlags, kOpenTitle);
    m_dialog.ShowOpen();
    m_context.window.RepaintWindow();
    const QString name = m_dialog.FileName;
    if (name.isEmpty())
        return;

    DataControls& controls = store.controls;
    db::DataControl* const switched[] = {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3};
    OpenSeries before{m_bolOldFile, {}, state.Wartosci};
    for (int i = 0; i < 3; ++i)
        before.connections[i] = switched[i]->ConnectionString();
    try {
        m_bolOldFile = true;
        // A file from elsewhere is data: one that carries anything that runs or refuses rows
        // is left as it is, before the compaction rewrites it.
        db::requireDataOnly(db::dataSourceOf(Module1::ConnectionText(name)),
                            db::dataSourceOf(Module1::LiveConnectionText(store.programFolder)));
        Module1::KompaktujBaze(state, store.programFolder, name);
        Module1::OtworzBaze(store, name);
    } catch (const rt::RuntimeError&) {
        // A file that does not open leaves the data controls on the series they were on, so
        // the weighings that follow are still stored.
        m_bolOldFile = before.bolOldFile;
        state.Wartosci = before.Wartosci;
        for (int i = 0; i < 3; ++i) {
            switched[i]->setConnectionString(before.connections[i]);
            rt::ignoringErrors([&] { switched[i]->Refresh(); });
        }
        store.window.BindGrid(controls.Adodc1);
        throw;
    }
    if (state.WykresOtwarty)
        m_context.window.RaportDoWykresu();
}

// Both dialogs offer series files first, start with no name in the program folder, and take
// their title from the message table.
void SeriesCommands::prepareDialog(const QString& moreFilters, int flags, int title) {
    const ProgramState& state = m_context.store.state;
    m_dialog.Filter =
        state.Komunikaty[kSeriesFilesFilter] + QStringLiteral(" (*.ser)|*.ser") + moreFilters;
    m_dialog.FilterIndex = 1;
    m_dialog.FileName.clear();
    m_dialog.Flags = flags;
    m_dialog.InitDir = m_context.store.programFolder;
    m_dialog.DialogTitle = state.Komunikaty[title];
}

SaveOutcome SeriesCommands::mnuzapisz_Click() {
    if (!hasRows())
        return SaveOutcome::UnsavedSeriesMayEnd;
    try {
        // Weighings waiting for the store go in first: the series is saved whole or not at all.
        m_context.window.storeWaitingWeighings();
        return save();
    } catch (const rt::RuntimeError& error) {
        tellNotSaved(rt::errorText(error));
        return SaveOutcome::SeriesStaysNotSaved;
    }
}

// A save that did not finish says so, and why, before its caller learns that the series stays.
void SeriesCommands::tellNotSaved(const QString& why) const {
    const ProgramState& state = m_context.store.state;
    ui::setMousePointer(ui::vbDefault);
    ui::MsgBox(state.Komunikaty[message::kNotSaved] + QStringLiteral("\r\n") + why, ui::vbCritical,
               state.Komunikaty[message::kErrorTitle]);
}

SaveOutcome SeriesCommands::save() {
    const LiveStore& store = m_context.store;
    const ProgramState& state = store.state;
    if (state.FastExportEnabled && !state.FastExportFileName.isEmpty())
        return writeTo(store.programFolder + QLatin1Char('\\') + state.FastExportFileName +
                           kCsvExtension,
                       true);

    prepareDialog(QStringLiteral("|Export CSV[;] (*.csv)|*.csv"), kSaveFlags, kSaveTitle);
    m_dialog.ShowSave();
    const QString name = m_dialog.FileName;
    if (name.isEmpty())
        return SaveOutcome::UnsavedSeriesMayEnd;
    bool writable = true;
    const QString extension = name.right(4);
    if ((extension == kSeriesExtension || extension == kCsvExtension) &&
        QFileInfo::exists(LocalFileName(name)) && !makeWayFor(name)) {
        if (!m_bolOldFile) {
            ui::MsgBox(state.Komunikaty[kFileInUse], ui::vbCritical,
                       state.Komunikaty[message::kErrorTitle]);
            return SaveOutcome::SeriesStaysNotSaved;
        }
        writable = false;
    }
    m_context.window.RepaintWindow();
    return writeTo(name, writable);
}

// Writes by the name's extension, letter case counting; a series file is compacted after.
SaveOutcome SeriesCommands::writeTo(const QString& name, bool writable) {
    LiveStore& store = m_context.store;
    ui::setMousePointer(ui::vbArrowHourglass);
    const QString extension = name.right(4);
    // The open series file, not replaced, keeps the series itself; any other name that is
    // neither kind takes nothing, which keeps the series in the store.
    SaveOutcome outcome =
        writable ? SaveOutcome::SeriesStaysNothingWritten : SaveOutcome::UnsavedSeriesMayEnd;
    if (writable && extension == kSeriesExtension) {
        const SeriesWritten written = ZapiszSerie(m_context, name);
        switch (written.outcome) {
        case SeriesWrite::Completed:
            // The series just written left the program: the controls are on the live store.
            m_bolOldFile = false;
            m_savedIntoNewSeries = true;
            outcome = SaveOutcome::SavedSeriesMayEnd;
            if (written.newSeriesFailure)
                tellNewSeriesFailure(store.state.Komunikaty[message::kSavedIn] +
                                         QStringLiteral("\r\n") + QDir::toNativeSeparators(name),
                                     written.newSeriesFailure);
            break;
        case SeriesWrite::Cancelled:
            outcome = SaveOutcome::UnsavedSeriesMayEnd;
            break;
        case SeriesWrite::SourceChanged:
            tellNotSaved(store.state.Komunikaty[message::kChangedWhileSaving]);
            outcome = SaveOutcome::SeriesStaysNotSaved;
            break;
        }
    } else if (writable && extension == kCsvExtension) {
        EksportCSV(store.state, store.controls.Adodc1, name);
        ui::setMousePointer(ui::vbDefault);
        if (store.state.FastExportEnabled)
            startNewSeries();
        return SaveOutcome::SavedSeriesMayEnd;
    }
    PumpMessages();
    m_context.window.RepaintWindow();
    Module1::KompaktujBaze(store.state, store.programFolder, name);
    ui::setMousePointer(ui::vbDefault);
    return outcome;
}

// A series kept in its file whose new series then failed: where it is kept, that the store
// still holds it while another program holds the store, and why. The store is emptied once the
// program can.
void SeriesCommands::tellNewSeriesFailure(const QString& kept, const rt::RuntimeError& error) {
    const ProgramState& state = m_context.store.state;
    QStringList lines;
    if (!kept.isEmpty())
        lines << kept;
    if (state.StoreToEmpty && db::isLocked(error))
        lines << state.Komunikaty[message::kStoreNotEmptied];
    lines << rt::errorText(error);
    ui::setMousePointer(ui::vbDefault);
    ui::MsgBox(lines.join(QStringLiteral("\r\n")), ui::vbExclamation,
               state.Komunikaty[message::kWarningTitle]);
    m_context.window.storeWaitingWhenFree();
}

void SeriesCommands::tellNewSeriesFailure(const QString& kept, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const rt::RuntimeError& error) {
        tellNewSeriesFailure(kept, error);
    }
}

void SeriesCommands::keepInterruptedSeries() {
    const LiveStore& store = m_context.store;
    const ProgramState& state = store.state;
    removeCutShortKeeps(store.programFolder);
    const QString stem =
        store.programFolder + kKeptSeriesStem +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString name = stem + kSeriesExtension;
    for (int copy = 2; QFileInfo::exists(name); ++copy)
        name = stem + QStringLiteral(" (%1)").arg(copy) + kSeriesExtension;
    // The series is safe in the store whatever happens here: a file that could not be written
    // leaves it there as the current series, for the close to offer to save.
    QString why;
    try {
        const SeriesWritten written = ZapiszSerie(m_context, name);
        switch (written.outcome) {
        case SeriesWrite::Completed: {
            const QString kept = state.Komunikaty[message::kInterruptedSeriesKept] +
                                 QStringLiteral("\r\n") + QDir::toNativeSeparators(name);
            if (written.newSeriesFailure)
                tellNewSeriesFailure(kept, written.newSeriesFailure);
            else
                ui::MsgBox(kept, ui::vbInformation, state.Komunikaty[message::kInformationTitle]);
            return;
        }
        case SeriesWrite::Cancelled:
            break;
        case SeriesWrite::SourceChanged:
            why = QStringLiteral("\r\n") + state.Komunikaty[message::kChangedWhileSaving];
            break;
        }
    } catch (const rt::RuntimeError& error) {
        why = QStringLiteral("\r\n") + rt::errorText(error);
    }
    tellNotSaved(QDir::toNativeSeparators(name) + why);
}

bool SeriesCommands::storedIntoOpenedFile() {
    try {
        m_context.window.storeWaitingWeighings();
        return true;
    } catch (const rt::RuntimeError& error) {
        tellWeighingsWait(m_context.store.state, m_context.window.waitingWeighings(), error);
        return false;
    }
}

void SeriesCommands::startNewSeries() {
    m_bolOldFile = false;
    try {
        Module1::NowaSeria(m_context.store);
    } catch (const rt::RuntimeError& error) {
        // A store that could not be emptied holds the new series back no more; it is told.
        if (!m_context.store.state.StoreToEmpty)
            throw;
        tellNewSeriesFailure({}, error);
    }
}
