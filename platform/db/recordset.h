#pragma once
// A recordset as the program uses it: the rows of a query or table, a current row with BOF and
// EOF, and writes (add, change, delete) that go straight to the table with optimistic locking.
// The rows of a table are fixed when it opens (their rowids) and their values are read when
// asked for, a block of neighbouring rows at a time, so a large table opens at once and costs
// little memory; the rows of any other query are copied into memory when it opens.
// A query on one table ("select * from pomiary;", a table name) can be written; other queries
// are read-only. Signals let a grid follow the rows.
#include "platform/db/aggregate_query.h"
#include "platform/db/database_file.h"
#include "platform/db/field_type.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Connection;

// Runs after each write of a recordset has reached the file, before the recordset looks where
// the file stands; for tests that let another program take the file at that moment.
void setAfterWriteForTests(std::function<void()> hook);

enum CursorLocation { adUseServer = 2, adUseClient = 3 };
enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };
enum CommandType { adCmdText = 1, adCmdTable = 2, adCmdUnknown = 8 };
enum PositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

class Recordset : public QObject {
    Q_OBJECT
public:
    Recordset() = default;
    ~Recordset() override;

    // Opens on a connection text (a connection of its own) or on an open database file. The
    // source is a query, or a table name when `options` says so or it is a bare name.
    void Open(const QString& source, const QString& connectionText,
              CursorType cursorType = adOpenKeyset, LockType lockType = adLockOptimistic,
              CommandType options = adCmdUnknown);
    void Open(const QString& source, const Connection& connection,
              CursorType cursorType = adOpenKeyset, LockType lockType = adLockOptimistic,
              CommandType options = adCmdUnknown);
    void Open(const QString& source, std::shared_ptr<DatabaseFile> file,
              CursorType cursorType = adOpenKeyset, LockType lockType = adLockOptimistic,
              CommandType options = adCmdUnknown);
    void Close();
    bool isOpen() const { return m_file != nullptr; }

    // The rows, a row being added included.
    int RecordCount() const;
    // The rows stored, without a row being added (what a grid shows).
    int storedRowCount() const { return static_cast<int>(m_rowids.size()); }
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // 1-based position of the current row, or adPosBOF / adPosEOF / adPosUnknown.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);

    int fieldCount() const;
    QString fieldName(int index) const;
    // The current row's field (or the pending value of a row being edited); by name without
    // regard to case, or by 0-based index.
    QVariant Fields(const QString& name) const;
    QVariant Fields(int index) const;
    void setField(const QString& name, const QVariant& value);
    void setField(int index, const QVariant& value);
    // The 0-based index of a field named without regard to case; code writing many rows looks
    // its fields up once.
    int fieldIndex(const QString& name) const;

    void AddNew();
    // Writes the row being added or edited. When the engine refuses it, the pending row is
    // dropped and the recordset stands where it stood before, usable for the next write.
    void Update();
    void CancelUpdate();
    bool editing() const { return m_edit.has_value(); }
    void Delete();

    // Reads the rows again and moves to the first row. Only what changed is read: nothing when
    // the table is as it was read, only the new rows when rows were only added through this
    // process's connection since.
    void Requery();

    // The given fields (all when none) of up to `rows` rows from the current one (-1: all the
    // rest), as one list per field; the recordset moves past the rows taken.
    QList<QVariantList> GetRows(int rows = -1, const QStringList& fields = {});

    // A value by row and column without moving the current row (for grids).
    QVariant valueAt(int row, int column) const;
    // A stored row's values as the file holds them (a date as its time stamp), without moving
    // the current row, for copying many rows; valid until another row is read.
    const QVariantList& storedValuesAt(int row) const;
    // A field's type; none for a computed field, whose values are as SQLite gives them.
    std::optional<DataType> fieldType(int index) const;
    // The table the rows come from when they can be written, and a stored row's rowid in it,
    // for reading the row from the file again.
    const std::optional<QString>& table() const { return m_table; }
    long long rowidAt(int row) const;

    std::shared_ptr<DatabaseFile> file() const { return m_file; }

signals:
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void rowRemoved(int row);
    void rowsReplaced();

private:
    // Consecutive rows from position `first`, as read from the table.
    struct CachedBlock {
        int first;
        std::vector<QVariantList> rows;
    };
    struct Edit {
        bool adding;
        QVariantList values;
        std::vector<bool> changed;
        int positionBefore;
    };

    bool adding() const;
    void load();
    void appendNewRows();
    // Runs a write of this recordset. The stamp takes the write in only when nothing else was
    // written before or during it: what others wrote is left for the next Requery.
    template <typename Write> void writeOwn(Write&& write);
    QVariantList valuesFrom(const Statement& select) const;
    // The values of the row at a position (held, or read with its block from the table).
    const QVariantList& valuesAt(int position) const;
    // Appends the values of the rows from `from` to `to` as the table holds them.
    void readRows(std::vector<QVariantList>& rows, int from, int to) const;
    // Drops cached blocks that may no longer match the table from the position on.
    void forgetCachedRows(int fromPosition = 0) const;
    void requireOpen() const;
    void requireField(int index) const;
    void requireStoredRow(int row) const;
    // The current row's values.
    const QVariantList& currentRow() const;
    void requireUpdatable() const;
    void finishEditBeforeMove();
    qlonglong insertRow(const Edit& edit);
    void updateRow(qlonglong rowid, const Edit& edit);

    std::shared_ptr<DatabaseFile> m_file;
    QString m_selectSql;            // what the rows are read with
    QString m_rowidsSql;            // the rowids of a table's rows
    QString m_blockSql;             // a table's rows between two rowids
    QString m_newRowsSql;           // the rowids after a rowid
    std::optional<QString> m_table; // the table written to, when the source can be written
    std::optional<AggregateQuery> m_aggregate; // when the source is a query of aggregates
    bool m_readOnly = true;
    QStringList m_names;
    std::vector<std::optional<DataType>> m_types;
    std::vector<int> m_sizes; // text fields' sizes, 0 for the others
    // Values are kept as the file stores them and given out as the program sees them. A table's
    // rows are held by their rowids only; their values are read into the block cache when asked
    // for. A query's rows are numbered from 1 and their values held.
    std::vector<qlonglong> m_rowids;
    std::vector<QVariantList> m_values;
    mutable std::vector<CachedBlock> m_cache;
    // The last insert prepared and the fields it sets, kept for the next row that sets the same
    // fields (a series of weighings or an import prepares it once). Declared after the file, so
    // it goes first.
    std::vector<bool> m_insertFields;
    std::unique_ptr<Statement> m_insert;
    // The select of a block of a table's rows, kept for the next block.
    mutable std::unique_ptr<Statement> m_blockSelect;
    int m_position = 0; // -1 before the first row, size() after the last
    std::optional<Edit> m_edit;
    // The file's stamp when the rows held were last brought up to date with it; none when
    // others wrote before a row of this recordset was added, so all rows must be read again.
    std::optional<DatabaseFile::ChangeStamp> m_stamp;
};

} // namespace db
