/*
 * Turns a source into SQL, holds the rows it gives and writes changes back through a single
 * pending edit. Open chooses between a writable table, held as rowids with values fetched in
 * blocks by valuesAt, and a read-only result that load copies whole. setField or AddNew starts
 * m_edit; Update, or a move that calls it, sends it through writeOwn to insertRow or updateRow.
 * The change stamp ties reading and writing together: load, appendNewRows and writeOwn set it, and
 * Requery compares it to decide between reading nothing, the new rows or everything.
 */
#include "platform/db/recordset.h"

#include "platform/core/ignoring_errors.h"
#include "platform/db/connection.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/jet_sql.h"

#include <algorithm>
#include <utility>

namespace db {

namespace {

// Rows read from a table at a time, and blocks kept: enough for a grid's screen and a walk.
constexpr int kBlockRows = 64;
// With 64 rows to a block, the values of at most 256 rows of a table are held at once.
constexpr std::size_t kCachedBlocks = 4;

// One hook serves all recordsets of the process; an empty function means there is none.
std::function<void()>& afterWrite() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setAfterWriteForTests(std::function<void()> hook) {
    afterWrite() = std::move(hook);
}

Recordset::~Recordset() = default;

void Recordset::Open(const QString& source, const QString& connectionText, CursorType cursorType,
                     LockType lockType, CommandType options) {
    Open(source, DatabaseFile::open(dataSourceOf(connectionText)), cursorType, lockType, options);
}

void Recordset::Open(const QString& source, const Connection& connection, CursorType cursorType,
                     LockType lockType, CommandType options) {
    if (!connection.isOpen())
        raiseAccess(kObjectClosed);
    Open(source, connection.file(), cursorType, lockType, options);
}

// The cursor type has no effect here. The source counts as a table under adCmdTable, or under
// adCmdUnknown when it looks like a bare name; under adCmdText it goes through toSqlite as a
// query.
void Recordset::Open(const QString& source, std::shared_ptr<DatabaseFile> file, CursorType,
                     LockType lockType, CommandType options) {
    Close();
    const bool table = options == adCmdTable || (options == adCmdUnknown && isTableName(source));
    // A table name is checked as a plain name before it becomes part of a query.
    const QString sql =
        table ? QStringLiteral("SELECT * FROM ") + source.trimmed() : toSqlite(source);
    if (table)
        quotedName(source.trimmed());
    const auto updatable = updatableQuery(sql);
    m_table.reset();
    m_aggregate.reset();
    if (updatable) {
        m_table = updatable->table;
        // Rows come in the order the table keeps them, whatever index could serve the query.
        const QString base = QStringLiteral("SELECT rowid, %1 FROM %2")
                                 .arg(updatable->fields, quotedName(updatable->table));
        const QString rowids = QStringLiteral("SELECT rowid FROM %1").arg(quotedName(*m_table));
        // Other methods rely on this order too: appendNewRows takes the last rowid held as the
        // highest, and readRows asks for a block as the range between two rowids.
        m_selectSql = base + QStringLiteral(" ORDER BY rowid");
        m_rowidsSql = rowids + QStringLiteral(" ORDER BY rowid");
        m_blockSql = base + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
        m_newRowsSql = rowids + QStringLiteral(" WHERE rowid > ? ORDER BY rowid");
    } else {
        m_selectSql = sql;
        m_aggregate = aggregateQuery(sql);
    }
    // Without a table there is no rowid to write by, so such a source is read-only whatever lock
    // type was asked for.
    m_readOnly = lockType == adLockReadOnly || !m_table;
    m_file = std::move(file);
    // load needs m_file in place, so a failure has to take it back; otherwise isOpen would report
    // an open recordset whose rows were never read.
    try {
        load();
    } catch (...) {
        m_file.reset();
        throw;
    }
    m_position = 0;
}

// The statements were prepared on the file, so they are dropped before it is released.
// rowsReplaced goes out last, when a listener asking for rows already finds none, and only if the
// recordset was open, so the Close at the start of a first Open is silent.
void Recordset::Close() {
    const bool wasOpen = isOpen();
    m_edit.reset();
    m_insert.reset();
    m_blockSelect.reset();
    m_rowids.clear();
    m_values.clear();
    forgetCachedRows();
    m_names.clear();
    m_types.clear();
    m_sizes.clear();
    m_file.reset();
    m_position = 0;
    if (wasOpen)
        emit rowsReplaced();
}

void Recordset::load() {
    // A query of aggregates comes from the file's running totals when they cover its values.
    if (m_aggregate) {
        // The totals give a single row, numbered 1 like the first row of any query. Its columns
        // are computed, hence no type and size 0. When evaluate gives nothing, the query runs in
        // the ordinary way below.
        if (auto values = m_file->aggregates().evaluate(*m_file, m_selectSql, *m_aggregate)) {
            m_names.clear();
            m_types.clear();
            m_sizes.clear();
            for (const AggregateColumn& column : m_aggregate->columns) {
                m_names.append(column.name);
                m_types.push_back(std::nullopt);
                m_sizes.push_back(0);
            }
            m_rowids = {1};
            m_values = {*values};
            m_stamp = m_file->changeStamp();
            return;
        }
    }
    // For a table this statement is never stepped: it only supplies the column names and declared
    // types. Its column 0 is the rowid, so the fields start at column 1.
    Statement select(*m_file, m_selectSql);
    const int first = m_table ? 1 : 0;
    m_names.clear();
    m_types.clear();
    m_sizes.clear();
    for (int column = first; column < select.columnCount(); ++column) {
        m_names.append(select.columnName(column));
        m_types.push_back(typeOfDeclared(select.declaredType(column)));
        m_sizes.push_back(sizeOfDeclared(select.declaredType(column)));
    }
    // Rows are gathered in locals and moved in at the end, so a read that fails halfway leaves no
    // partial list in m_rowids.
    std::vector<qlonglong> rowids;
    std::vector<QVariantList> values;
    forgetCachedRows();
    if (m_table) {
        Statement table(*m_file, m_rowidsSql);
        while (table.step())
            rowids.push_back(table.integer(0));
    } else {
        while (select.step()) {
            rowids.push_back(static_cast<qlonglong>(rowids.size()) + 1);
            values.push_back(valuesFrom(select));
        }
    }
    m_rowids = std::move(rowids);
    m_values = std::move(values);
    m_stamp = m_file->changeStamp();
}

QVariantList Recordset::valuesFrom(const Statement& select) const {
    // A writable source reads the rowid first, before the fields.
    const int first = m_table ? 1 : 0;
    QVariantList values;
    values.reserve(m_names.size());
    for (int column = first; column < select.columnCount(); ++column)
        values.append(select.value(column));
    return values;
}

// The position must be in range; the callers check it. Position 70 of a table lies in the block
// that starts at 70 - 70 % 64 = 64, at index 6. The reference points into the cache, so a later
// call that drops or extends a block can invalidate it.
const QVariantList& Recordset::valuesAt(int position) const {
    if (!m_table)
        return m_values[position];
    const int first = position - position % kBlockRows;
    auto block = std::find_if(m_cache.begin(), m_cache.end(),
                              [&](const CachedBlock& cached) { return cached.first == first; });
    if (block == m_cache.end()) {
        // Blocks leave in the order they came in, however recently they were used.
        if (m_cache.size() == kCachedBlocks)
            m_cache.erase(m_cache.begin());
        block = m_cache.insert(m_cache.end(), CachedBlock{first, {}});
    }
    // A block read before rows were added to it reads only the rows it lacks.
    const int held = first + static_cast<int>(block->rows.size());
    // The minimum keeps the last block within the rows held: with 100 rows, block 64 is read up to
    // position 99.
    if (position >= held)
        readRows(block->rows, held, std::min(first + kBlockRows, storedRowCount()) - 1);
    return block->rows[position - first];
}

// Walks two ascending lists side by side, the rowids held and the rows the table returns. If 3, 5
// and 9 are held and the table gives 3 and 9, the walk passes over 5 and its row stays null. A
// returned row whose rowid is not held is ignored.
void Recordset::readRows(std::vector<QVariantList>& rows, int from, int to) const {
    // A row someone else deleted meanwhile reads as a row of nulls.
    QVariantList nulls;
    for (int index = 0; index < m_names.size(); ++index)
        nulls.append(QVariant());
    const std::size_t start = rows.size();
    rows.resize(start + (to - from + 1), nulls);
    // Prepared once: a long walk through a table reads thousands of blocks.
    if (!m_blockSelect)
        m_blockSelect = std::make_unique<Statement>(*m_file, m_blockSql);
    Statement& select = *m_blockSelect;
    select.bind(1, m_rowids[from]);
    select.bind(2, m_rowids[to]);
    int at = from;
    while (select.step()) {
        const qlonglong rowid = select.integer(0);
        while (at <= to && m_rowids[at] < rowid)
            ++at;
        if (at <= to && m_rowids[at] == rowid)
            rows[start + (at - from)] = valuesFrom(select);
    }
    // Ends this read, so the kept statement can be bound afresh for the next block.
    select.reset();
}

// A block goes when its last row is at or after the position. With rows 64 to 69 cached, an append
// at 70 keeps the block, since 70 > 70 is false, and valuesAt extends it later; a change at 66
// drops it.
void Recordset::forgetCachedRows(int fromPosition) const {
    std::erase_if(m_cache, [&](const CachedBlock& block) {
        return block.first + static_cast<int>(block.rows.size()) > fromPosition;
    });
}

void Recordset::requireOpen() const {
    if (!m_file)
        raiseAccess(kObjectClosed);
}

int Recordset::RecordCount() const {
    requireOpen();
    return static_cast<int>(m_rowids.size()) + (adding() ? 1 : 0);
}

bool Recordset::adding() const {
    return m_edit && m_edit->adding;
}

// A row being added is the current row: neither BOF nor EOF.
bool Recordset::Bof() const {
    requireOpen();
    // An empty recordset is at BOF and EOF at once, because both tests accept an empty m_rowids.
    return !adding() && (m_rowids.empty() || m_position < 0);
}

bool Recordset::Eof() const {
    requireOpen();
    return !adding() && (m_rowids.empty() || m_position >= static_cast<int>(m_rowids.size()));
}

// Stores a pending edit before the position changes. If the engine refuses it, Update throws and
// the caller's move does not take place.
void Recordset::finishEditBeforeMove() {
    if (m_edit)
        Update();
}

void Recordset::MoveFirst() {
    requireOpen();
    finishEditBeforeMove();
    m_position = 0;
}

void Recordset::MoveLast() {
    requireOpen();
    finishEditBeforeMove();
    m_position = m_rowids.empty() ? 0 : static_cast<int>(m_rowids.size()) - 1;
}

// A row being added is stored first and becomes the last one: with 3 rows, AddNew and then
// MoveNext ends at m_position 4 with 4 rows held, which is EOF. Stepping off the last row is
// allowed; a further call raises.
void Recordset::MoveNext() {
    requireOpen();
    finishEditBeforeMove();
    if (Eof())
        raiseAccess(kNoCurrentRecord);
    ++m_position;
}

// From the first row this goes to -1, which is BOF; from EOF it returns to the last row.
void Recordset::MovePrevious() {
    requireOpen();
    finishEditBeforeMove();
    if (Bof())
        raiseAccess(kNoCurrentRecord);
    --m_position;
}

int Recordset::AbsolutePosition() const {
    requireOpen();
    // With 3 rows stored, a row being added reports position 4.
    if (adding())
        return RecordCount();
    if (m_rowids.empty())
        return adPosUnknown;
    if (m_position < 0)
        return adPosBOF;
    if (m_position >= static_cast<int>(m_rowids.size()))
        return adPosEOF;
    return m_position + 1;
}

void Recordset::setAbsolutePosition(int position) {
    requireOpen();
    // Checked against the stored rows before the pending edit is written: a bad position raises
    // with the edit still pending, and a row being added cannot be the target.
    if (position < 1 || position > static_cast<int>(m_rowids.size()))
        raiseAccess(kNoCurrentRecord);
    finishEditBeforeMove();
    m_position = position - 1;
}

int Recordset::fieldCount() const {
    requireOpen();
    return static_cast<int>(m_names.size());
}

void Recordset::requireField(int index) const {
    requireOpen();
    if (index < 0 || index >= m_names.size())
        raiseAccess(kItemNotFound);
}

QString Recordset::fieldName(int index) const {
    requireField(index);
    return m_names[index];
}

std::optional<DataType> Recordset::fieldType(int index) const {
    requireField(index);
    return m_types[index];
}

// When two columns share a name, the first one is found.
int Recordset::fieldIndex(const QString& name) const {
    requireOpen();
    // Folding case keeps the length, so names of another length are passed over unfolded.
    for (int index = 0; index < m_names.size(); ++index) {
        if (m_names[index].size() == name.size() &&
            m_names[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    raiseAccess(kItemNotFound);
}

// Gives the stored values, never the pending ones; Fields looks at m_edit before coming here.
const QVariantList& Recordset::currentRow() const {
    requireOpen();
    if (m_position < 0 || m_position >= static_cast<int>(m_rowids.size()))
        raiseAccess(kNoCurrentRecord);
    return valuesAt(m_position);
}

QVariant Recordset::Fields(const QString& name) const {
    return Fields(fieldIndex(name));
}

QVariant Recordset::Fields(int index) const {
    // Called only for its checks that the recordset is open and the index in range.
    fieldName(index);
    return fromStored(m_edit ? m_edit->values[index] : currentRow()[index], m_types[index]);
}

void Recordset::requireUpdatable() const {
    requireOpen();
    if (m_readOnly)
        raiseAccess(kNotUpdatable);
}

void Recordset::setField(const QString& name, const QVariant& value) {
    requireUpdatable();
    setField(fieldIndex(name), value);
}

void Recordset::setField(int index, const QVariant& value) {
    requireUpdatable();
    requireField(index);
    QVariant stored = toStored(value, m_types[index]);
    // A value the field cannot take is refused here, at its assignment: the row being edited
    // keeps the field's earlier value and can still be stored.
    requireFieldRules(stored, m_types[index], m_sizes[index], m_names[index]);
    // The first assignment starts the edit as a copy of the current row, so untouched fields still
    // read as stored. After AddNew the edit already exists and no current row is needed.
    if (!m_edit) {
        m_edit = Edit{false, currentRow(), std::vector<bool>(m_names.size(), false), m_position};
    }
    m_edit->values[index] = std::move(stored);
    // Only fields marked here reach the INSERT or UPDATE.
    m_edit->changed[index] = true;
}

void Recordset::AddNew() {
    requireUpdatable();
    finishEditBeforeMove();
    // Fields not yet assigned are empty and unmarked, so insertRow leaves them out and the table's
    // own defaults apply.
    m_edit = Edit{true, QVariantList(m_names.size()), std::vector<bool>(m_names.size(), false),
                  m_position};
}

void Recordset::CancelUpdate() {
    if (m_edit)
        m_position = m_edit->positionBefore;
    m_edit.reset();
}

qlonglong Recordset::insertRow(const Edit& edit) {
    // Close drops m_insert but leaves m_insertFields as it was, so the pointer has to be tested
    // along with the fields.
    if (!m_insert || edit.changed != m_insertFields) {
        QStringList columns;
        QStringList marks;
        for (int index = 0; index < m_names.size(); ++index) {
            if (edit.changed[index]) {
                columns.append(quotedName(m_names[index]));
                marks.append(QStringLiteral("?"));
            }
        }
        // With fields a, b and c of which a and c are set, the statement names two columns, and
        // the values of a and c are bound to marks 1 and 2. The list cannot be left empty, so a
        // row with no field set takes DEFAULT VALUES.
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(*m_table))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedName(*m_table), columns.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(',')));
        m_insert = std::make_unique<Statement>(*m_file, sql);
        m_insertFields = edit.changed;
    }
    int position = 1;
    for (int index = 0; index < m_names.size(); ++index) {
        if (edit.changed[index])
            m_insert->bind(position++, edit.values[index]);
    }
    m_insert->step();
    const qlonglong rowid = m_file->lastInsertRowid();
    m_insert->reset();
    return rowid;
}

void Recordset::updateRow(qlonglong rowid, const Edit& edit) {
    QStringList assignments;
    for (int index = 0; index < m_names.size(); ++index) {
        if (edit.changed[index])
            assignments.append(quotedName(m_names[index]) + QStringLiteral(" = ?"));
    }
    if (assignments.isEmpty())
        return;
    Statement update(*m_file, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                  .arg(quotedName(*m_table), assignments.join(QLatin1Char(','))));
    int position = 1;
    for (int index = 0; index < m_names.size(); ++index) {
        if (edit.changed[index])
            update.bind(position++, edit.values[index]);
    }
    // After the loop the position is one past the last field, which is the mark in the WHERE
    // clause: 3 when two fields changed.
    update.bind(position, rowid);
    // The rewrite count keeps Requery from taking the path that only appends new rows, which would
    // miss changed values. insertRow does not raise it.
    m_file->noteRewrite();
    update.step();
}

// A cleared m_stamp differs from whatever stamp the file gives next, so the following Requery
// loads everything. If the write itself throws, m_stamp is left as it was.
template <typename Write> void Recordset::writeOwn(Write&& write) {
    const DatabaseFile::ChangeStamp before = m_file->changeStamp();
    write();
    // A copy, so a hook replaced while it runs is not called half-gone.
    if (const std::function<void()> hook = afterWrite())
        hook();
    // The write is in the file now: a stamp that cannot be read (another program took the file
    // meanwhile) must not make it look refused, and only costs a full read at the next Requery.
    std::optional<DatabaseFile::ChangeStamp> after;
    rt::ignoringErrors([&] { after = m_file->changeStamp(); });
    // A write that waited for another program's commits starts from them: they came after
    // the check before it, and the data version tells.
    if (after && before == m_stamp && after->dataVersion == before.dataVersion)
        m_stamp = after;
    else
        m_stamp.reset();
}

void Recordset::Update() {
    requireUpdatable();
    if (!m_edit)
        return;
    // Moving out of an optional leaves it engaged, so the reset below is still needed. Listeners
    // of the signals then find no edit in progress.
    const Edit edit = std::move(*m_edit);
    // Whatever the engine says, the pending row is gone: a refused write must not block the next.
    m_edit.reset();
    try {
        if (edit.adding) {
            qlonglong rowid = 0;
            writeOwn([&] { rowid = insertRow(edit); });
            // Reached only when the write went through, so a refused row never enters m_rowids.
            m_rowids.push_back(rowid);
            m_position = static_cast<int>(m_rowids.size()) - 1;
            forgetCachedRows(m_position);
            emit rowsAppended(m_position, m_position);
        } else {
            writeOwn([&] { updateRow(m_rowids[edit.positionBefore], edit); });
            m_position = edit.positionBefore;
            forgetCachedRows(m_position);
            emit rowChanged(m_position);
        }
    } catch (...) {
        m_position = edit.positionBefore;
        throw;
    }
}

void Recordset::Delete() {
    requireUpdatable();
    m_edit.reset();
    // The result is not used; the call raises when there is no current row to delete.
    currentRow();
    Statement erase(*m_file,
                    QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(*m_table)));
    erase.bind(1, m_rowids[m_position]);
    writeOwn([&] {
        m_file->noteRewrite();
        erase.step();
    });
    // The position stays, so the following row becomes current: after m_position 2 of 5 rows is
    // deleted, 2 is the row that was at 3. Deleting the last row leaves the recordset at EOF.
    const int removed = m_position;
    m_rowids.erase(m_rowids.begin() + removed);
    forgetCachedRows(removed);
    emit rowRemoved(removed);
}

void Recordset::Requery() {
    requireOpen();
    m_edit.reset();
    const DatabaseFile::ChangeStamp now = m_file->changeStamp();
    if (now != m_stamp) {
        // An equal data version and rewrite count mean that neither another program's commit nor
        // an UPDATE or DELETE counted on this file came since, so the difference is taken to be
        // added rows. Without a stamp this cannot be known, and everything is loaded.
        const bool onlyAdded = m_table && m_stamp && now.dataVersion == m_stamp->dataVersion &&
                               now.rewrites == m_stamp->rewrites;
        if (onlyAdded) {
            appendNewRows();
        } else {
            load();
            emit rowsReplaced();
        }
    }
    m_position = 0;
}

// Reads the rows added after the last one held (rowids grow as rows are added).
void Recordset::appendNewRows() {
    Statement select(*m_file, m_newRowsSql);
    // The last rowid held is the highest, so the query gives only later rows; an empty list starts
    // from 0.
    select.bind(1, m_rowids.empty() ? 0 : m_rowids.back());
    const int first = static_cast<int>(m_rowids.size());
    while (select.step())
        m_rowids.push_back(select.integer(0));
    forgetCachedRows(first);
    m_stamp = m_file->changeStamp();
    if (static_cast<int>(m_rowids.size()) > first)
        emit rowsAppended(first, static_cast<int>(m_rowids.size()) - 1);
}

QList<QVariantList> Recordset::GetRows(int rows, const QStringList& fields) {
    requireOpen();
    finishEditBeforeMove();
    // Names are looked up before the position is checked, so an unknown field raises its own error
    // even at EOF.
    std::vector<int> columns;
    if (fields.isEmpty()) {
        for (int index = 0; index < m_names.size(); ++index)
            columns.push_back(index);
    } else {
        for (const QString& name : fields)
            columns.push_back(fieldIndex(name));
    }
    if (Eof() || Bof())
        raiseAccess(kNoCurrentRecord);
    // With 10 rows and m_position 7 there are 3 left, so a request for 5 gives 3 and ends at EOF.
    // Any negative count takes all that remain.
    const int available = static_cast<int>(m_rowids.size()) - m_position;
    const int count = rows < 0 ? available : std::min(rows, available);
    QList<QVariantList> result(static_cast<qsizetype>(columns.size()));
    for (QVariantList& column : result)
        column.reserve(count);
    // Row by row, so a table's rows are read once, block after block.
    for (int row = m_position; row < m_position + count; ++row) {
        const QVariantList& values = valuesAt(row);
        for (std::size_t c = 0; c < columns.size(); ++c)
            result[static_cast<qsizetype>(c)].append(
                fromStored(values[columns[c]], m_types[columns[c]]));
    }
    m_position += count;
    return result;
}

// A cell out of range gives an empty value instead of an error. A closed recordset holds no rows,
// so it ends there too.
QVariant Recordset::valueAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rowids.size()) || column < 0 ||
        column >= m_names.size())
        return {};
    return fromStored(valuesAt(row)[column], m_types[column]);
}

void Recordset::requireStoredRow(int row) const {
    requireOpen();
    if (row < 0 || row >= storedRowCount())
        raiseAccess(kNoCurrentRecord);
}

const QVariantList& Recordset::storedValuesAt(int row) const {
    requireStoredRow(row);
    return valuesAt(row);
}

// For a source without a table this is only the row's running number from 1, not a rowid that can
// be looked up.
long long Recordset::rowidAt(int row) const {
    requireStoredRow(row);
    return m_rowids[row];
}

} // namespace db
