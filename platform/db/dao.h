#pragma once
// Creating a database file with the data access objects' vocabulary: a database created by
// name, locale text and options, table definitions whose fields are created and appended in
// order, and table-type recordsets on its tables.
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"

#include <QString>

#include <memory>
#include <vector>

namespace dao {

using db::DataType;
using db::dbDate;
using db::dbDouble;
using db::dbLong;
using db::dbMemo;
using db::dbText;

// The engine's encryption option. It is accepted; the file is stored unencrypted.
inline constexpr int dbEncrypt = 2;
inline constexpr int dbOpenTable = 1;
inline const QString dbLangPolish = QStringLiteral(";LANGID=0x0415;CP=1250;COUNTRY=0");

using Field = db::FieldDef;

class FieldList {
public:
    void Append(const Field& field) { m_items.push_back(field); }
    const std::vector<Field>& items() const { return m_items; }

private:
    std::vector<Field> m_items;
};

class TableDef {
public:
    explicit TableDef(QString name) : m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }
    // A field as the engine creates it: null allowed, no default, no zero-length text.
    Field CreateField(const QString& name, DataType type, int size = 0) const {
        return Field{name, type, size};
    }
    FieldList Fields;

private:
    QString m_name;
};

class Database;

class TableDefList {
public:
    explicit TableDefList(Database& database) : m_database(database) {}
    // Creates the table in the file, its fields in the order they were appended.
    void Append(const TableDef& table);

private:
    Database& m_database;
};

class Database {
public:
    explicit Database(std::shared_ptr<db::DatabaseFile> file);
    TableDef CreateTableDef(const QString& name) const { return TableDef(name); }
    TableDefList TableDefs;
    // Runs one statement of the engine's SQL that returns no rows.
    void Execute(const QString& sql);
    std::unique_ptr<db::Recordset> OpenRecordset(const QString& table, int type = dbOpenTable);
    // The default workspace's transaction on this database: the rows stored between BeginTrans
    // and CommitTrans reach the file together, which makes a long copy fast.
    void BeginTrans();
    void CommitTrans();
    void Close();
    std::shared_ptr<db::DatabaseFile> file() const { return m_file; }

private:
    std::shared_ptr<db::DatabaseFile> m_file;
};

// Creates a new database file; fails when the file exists or cannot be written. The locale text
// must name a language ("...;LANGID=..."); it and the options are recorded by the engine only.
std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale,
                                         int options = 0);

} // namespace dao
