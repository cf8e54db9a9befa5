#include "app/series/series_file.h"

#include "platform/core/file_name.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/pump_messages.h"
#include "platform/core/whole_file.h"
#include "platform/db/dao.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/database_rewrite.h"
#include "platform/db/field_type.h"
#include "platform/db/row_copy.h"
#include "platform/db/table_walk.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/progress_bar.h"

#include <span>

namespace {

struct FieldSpec {
    const char* name;
    db::DataType type;
    int size;
};

constexpr FieldSpec kPomiary[] = {
    {"Lp", db::dbLong, 0},       {"data", db::dbDate, 0},    {"Godzina", db::dbDate, 0},
    {"Timer", db::dbLong, 0},    {"Masa", db::dbDouble, 0},  {"Jm", db::dbText, 3},
    {"LpTekst", db::dbText, 50}, {"Nr_wagi", db::dbText, 2}, {"status", db::dbText, 2},
    {"Opis", db::dbText, 50},
};
constexpr FieldSpec kTemp[] = {
    {"Lp1", db::dbLong, 0},      {"data1", db::dbDate, 0},   {"Godzina1", db::dbDate, 0},
    {"Timer1", db::dbLong, 0},   {"Masa1", db::dbDouble, 0}, {"Jm1", db::dbText, 3},
    {"Opis1", db::dbText, 50},   {"Lp2", db::dbLong, 0},     {"data2", db::dbDate, 0},
    {"Godzina2", db::dbDate, 0}, {"Timer2", db::dbLong, 0},  {"Masa2", db::dbDouble, 0},
    {"Jm2", db::dbText, 3},      {"Opis2", db::dbText, 50},
};
constexpr FieldSpec kRaport[] = {{"Raport", db::dbMemo, 0}};

// The first fields of Pomiary are copied unchanged from the source's fields of the same names
// (which match without regard to case); then come Nr_wagi, status and Opis.
constexpr std::size_t kCopiedFields = 7;
constexpr std::size_t kStatus = 8;
constexpr std::size_t kOpis = 9;

const QString kCaption = QStringLiteral("Zapisywanie (ESC aby anulowac)");

void appendFields(dao::TableDef& table, std::span<const FieldSpec> fields) {
    for (const FieldSpec& field : fields)
        table.Fields.Append(
            table.CreateField(QString::fromLatin1(field.name), field.type, field.size));
}

// The 0-based column of a source field, or -1 when the source lacks it (its value is then null).
int columnOf(const db::Recordset& rows, const QString& name) {
    for (int index = 0; index < rows.fieldCount(); ++index)
        if (rows.fieldName(index).compare(name, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

// The insert of one row of Pomiary with all its fields, in their order.
QString insertSql() {
    QStringList names;
    QStringList marks;
    for (const FieldSpec& field : kPomiary) {
        names << db::quotedName(QString::fromLatin1(field.name));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO \"Pomiary\" (%1) VALUES (%2)")
        .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// The values of Pomiary read from a row of the source, in the order of insertSql, as the copy
// table has them: the copied fields, no balance number, status "0" and a description of zero
// length as one blank.
QString copiedValues(const db::Recordset& rows, const std::vector<int>& columns, int opis) {
    const auto field = [&](int column) {
        return column < 0 ? QStringLiteral("NULL") : db::quotedName(rows.fieldName(column));
    };
    QStringList values;
    for (const int column : columns)
        values << field(column);
    values << QStringLiteral("NULL") << QStringLiteral("'0'");
    values << (opis < 0
                   ? QStringLiteral("NULL")
                   : QStringLiteral("CASE WHEN %1 = '' THEN ' ' ELSE %1 END").arg(field(opis)));
    return values.join(QLatin1Char(','));
}

// Table Pomiary of the new file, filled a row at a time through one prepared insert: a row is
// begun, its fields set (a value that does not convert to its field's type fails at once), and
// stored (a row the file refuses fails).
class PomiaryTable {
public:
    explicit PomiaryTable(std::shared_ptr<db::DatabaseFile> file)
        : m_file(std::move(file)), m_insert(*m_file, insertSql()) {}

    void AddNew() { m_values.assign(std::size(kPomiary), QVariant()); }
    void setField(std::size_t index, const QVariant& value) {
        m_values[index] = db::toStored(value, kPomiary[index].type);
    }
    void Update() {
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_insert.bind(static_cast<int>(i) + 1, m_values[i]);
        m_insert.step();
        m_insert.reset();
    }

private:
    std::shared_ptr<db::DatabaseFile> m_file;
    db::Statement m_insert;
    std::vector<QVariant> m_values;
};

class SeriesFileWriter {
public:
    SeriesFileWriter(SeriesContext& context, QString file)
        : m_context(context), m_state(context.store.state), m_source(context.store.controls.Adodc1),
          m_file(std::move(file)) {
        m_watches.push_back(QObject::connect(&m_source,
                                             &db::DataControl::recordsetAboutToBeReplaced,
                                             [this] { m_sourceReplaced = true; }));
    }
    ~SeriesFileWriter() {
        for (const QMetaObject::Connection& watch : m_watches)
            QObject::disconnect(watch);
        if (Pasek* pasek = m_context.pasek.ifLoaded())
            pasek->unload();
    }
    SeriesFileWriter(const SeriesFileWriter&) = delete;
    SeriesFileWriter& operator=(const SeriesFileWriter&) = delete;

    SeriesWritten write() {
        // The file is built under a name of its own and goes to the chosen name only when
        // complete (into a file there in place), so a crash, a cancel or a failure leaves that
        // name as it was.
        // The built file is this call's own: a failure removes it before it goes on, one that
        // comes while it is created (a full disk) too.
        bool completed = false;
        try {
            m_database = dao::CreateDatabase(m_built, dao::dbLangPolish, dao::dbEncrypt);
            completed = fillFile();
            if (completed)
                db::RewriteDatabaseFile(m_built, m_file);
        } catch (...) {
            closeAndRemove();
            throw;
        }
        if (!completed) {
            cancel();
            return {m_sourceReplaced ? SeriesWrite::SourceChanged : SeriesWrite::Cancelled, {}};
        }
        SeriesWritten written{SeriesWrite::Completed, {}};
        try {
            Module1::NowaSeria(m_context.store);
        } catch (const rt::RuntimeError&) {
            written.newSeriesFailure = std::current_exception();
        }
        m_context.pasek.unload();
        m_context.window.RepaintWindow();
        ui::setMousePointer(ui::vbDefault);
        return written;
    }

private:
    // Tells whether the copy reached the end of the rows; the file is then complete and closed.
    // A copy that did not tells by m_sourceReplaced whether the series changed under it.
    // Tables, report and rows are one transaction: a file cut short holds no tables at all.
    bool fillFile() {
        m_database->BeginTrans();
        createTables();
        copyReport();
        m_pomiary = std::make_unique<PomiaryTable>(m_database->file());
        m_context.window.RepaintWindow();
        showProgress();
        if (!copyRows())
            return false;
        m_database->CommitTrans();
        m_pomiary.reset();
        m_database->Close();
        return true;
    }

    void createTables() {
        dao::TableDef pomiary = m_database->CreateTableDef(QStringLiteral("Pomiary"));
        dao::TableDef temp = m_database->CreateTableDef(QStringLiteral("Temp"));
        dao::TableDef raport = m_database->CreateTableDef(QStringLiteral("Raport"));
        m_state.Kontynuuj = true;
        appendFields(pomiary, kPomiary);
        appendFields(temp, kTemp);
        appendFields(raport, kRaport);
        m_database->TableDefs.Append(pomiary);
        m_database->TableDefs.Append(temp);
        m_database->TableDefs.Append(raport);
    }

    // Only the first report of the current database is kept.
    void copyReport() {
        auto target = m_database->OpenRecordset(QStringLiteral("Raport"));
        db::Recordset source;
        source.Open(QStringLiteral("raport"), m_source.ConnectionString(), db::adOpenKeyset,
                    db::adLockOptimistic, db::adCmdTable);
        if (source.RecordCount() >= 1) {
            target->AddNew();
            target->setField(QStringLiteral("Raport"), source.Fields(QStringLiteral("Raport")));
            target->Update();
            target->Close();
        }
    }

    void showProgress() {
        Pasek& pasek = m_context.pasek.get();
        pasek.setCaption(kCaption);
        pasek.ProgressBar1->setMax(std::max(1, sourceRows().storedRowCount()));
        pasek.ProgressBar1->setValue(0);
        pasek.Show();
        pasek.repaint();
    }

    db::Recordset& sourceRows() const {
        db::Recordset* rows = m_source.recordset();
        if (rows == nullptr)
            rt::raise(rt::kObjectNotSet);
        return *rows;
    }

    // The rows are read by their place, never through the recordset's current row, which the
    // grid and the weighings arriving between two rows move; weighings stored while the copy
    // runs are appended to the recordset and copied too. Tells whether the end was reached.
    bool copyRows() {
        db::Recordset& rows = sourceRows();
        // The copy starts from the rows as the file holds them: the new series that follows
        // empties the file, rows another program added included.
        rows.Requery();
        // Rows read again or removed (a new series started meanwhile) are no longer the ones
        // being copied; rows appended are.
        const auto changed = [this] { m_sourceReplaced = true; };
        m_watches.push_back(QObject::connect(&rows, &db::Recordset::rowsReplaced, changed));
        m_watches.push_back(QObject::connect(&rows, &db::Recordset::rowRemoved, changed));
        std::vector<int> columns;
        for (std::size_t i = 0; i < kCopiedFields; ++i)
            columns.push_back(columnOf(rows, QString::fromLatin1(kPomiary[i].name)));
        const int opis = columnOf(rows, QStringLiteral("Opis"));
        // Rows are copied as the source file stores them where they can be (see copyRow).
        std::unique_ptr<db::TableWalk> source;
        std::unique_ptr<db::RowCopy> asStored;
        if (rows.table()) {
            source = std::make_unique<db::TableWalk>(rows.file(), *rows.table(),
                                                     copiedValues(rows, columns, opis));
            asStored = std::make_unique<db::RowCopy>(*source, m_database->file(), insertSql());
        }
        MessagePacer pacer;
        for (int row = 0;; ++row) {
            // Window events are dispatched at the pacer's times and after the last row.
            if (row >= rows.storedRowCount() || pacer.due()) {
                if (source)
                    source->pause();
                pacer.pump();
                // A handler may have replaced the recordset or closed the progress window.
                if (m_sourceReplaced || !m_state.Kontynuuj || m_context.pasek.ifLoaded() == nullptr)
                    return false;
                if (row >= rows.storedRowCount()) {
                    // Weighings that came while another program held the store belong to the
                    // series and the new series drops them: they are stored now and copied
                    // below; a store still held fails the write.
                    if (!m_state.WaitingWeighings.empty())
                        m_context.window.storeWaitingWeighings();
                    // Rows others wrote meanwhile are not left for the new series to empty:
                    // rows added are copied too, a file changed otherwise cancels the write.
                    rows.Requery();
                    if (m_sourceReplaced)
                        return false;
                    if (row >= rows.storedRowCount())
                        return true;
                }
            }
            copyRow(rows, row, asStored.get(), columns, opis);
            showPosition(row + 2, rows.storedRowCount());
        }
    }

    // A row whose stored values the new file takes as they are is copied so, without building
    // a value for the program. A row it refuses that way, or one no longer in the source file,
    // is copied field by field: a field that cannot be written stays empty; a row that cannot
    // be stored fails the write, so the series it would be lost from is kept.
    void copyRow(const db::Recordset& rows, int row, db::RowCopy* asStored,
                 const std::vector<int>& columns, int opis) {
        bool copied = false;
        if (asStored != nullptr)
            rt::ignoringErrors([&] { copied = asStored->copy(rows.rowidAt(row)); });
        if (copied)
            return;
        PomiaryTable& target = *m_pomiary;
        target.AddNew();
        for (std::size_t i = 0; i < columns.size(); ++i)
            rt::ignoringErrors([&] { target.setField(i, rows.valueAt(row, columns[i])); });
        rt::ignoringErrors([&] { target.setField(kStatus, QStringLiteral("0")); });
        rt::ignoringErrors([&] {
            QVariant description = rows.valueAt(row, opis);
            if (!description.isNull() && description.toString().isEmpty())
                description = QStringLiteral(" ");
            target.setField(kOpis, description);
        });
        target.Update();
    }

    // The bar shows the place of the next row, moving once that is a step it can show (a pixel
    // of its width) further on, and at the last row; past the last one there is nothing to show.
    void showPosition(int nextRow, int count) {
        Pasek* pasek = m_context.pasek.ifLoaded();
        if (pasek == nullptr || nextRow > count)
            return;
        ui::ProgressBar& bar = *pasek->ProgressBar1;
        const int step = std::max(1, count / std::max(1, bar.width()));
        if (nextRow - bar.Value() < step && nextRow != count)
            return;
        rt::ignoringErrors([&] {
            if (bar.Max() < count)
                bar.setMax(count);
            bar.setValue(nextRow);
        });
    }

    // Letting go of the file rolls back what was not committed; removing it cannot fail
    // in a way the caller could mend.
    void closeAndRemove() {
        m_pomiary.reset();
        m_database.reset();
        rt::ignoringErrors([&] { db::RemoveDatabaseFile(m_built); });
    }

    void cancel() {
        closeAndRemove();
        m_context.pasek.unload();
        rt::ignoringErrors([&] { sourceRows().MoveLast(); });
    }

    SeriesContext& m_context;
    ProgramState& m_state;
    db::DataControl& m_source;
    QString m_file;
    QString m_built = rt::NameBeside(db::FileBehindName(m_file));
    std::unique_ptr<dao::Database> m_database;
    std::unique_ptr<PomiaryTable> m_pomiary;
    std::vector<QMetaObject::Connection> m_watches;
    bool m_sourceReplaced = false;
};

} // namespace

SeriesWritten ZapiszSerie(SeriesContext& context, const QString& fileName) {
    ui::setMousePointer(ui::vbArrowHourglass);
    SeriesFileWriter writer(context, LocalFileName(fileName));
    return writer.write();
}
