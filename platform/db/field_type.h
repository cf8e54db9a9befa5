#pragma once
// The engine's field types as the program creates and reads them, stored in SQLite columns
// whose declared type names the field type and whose named checks hold the field's rules
// (size, no zero-length text, 32-bit range), so every writer of the file obeys them.
#include <QString>
#include <QVariant>

#include <optional>

namespace db {

// Type codes as the data access objects number them.
enum DataType {
    dbLong = 4,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};

struct FieldDef {
    QString name;
    DataType type = dbText;
    int size = 0; // characters, for text fields
};

// The column definition of a field inside CREATE TABLE.
QString columnDefinition(const FieldDef& field);

// The field type of a column from its declared type; a computed column has none and keeps its
// value as SQLite gives it.
std::optional<DataType> typeOfDeclared(const char* declaredType);

// The size in characters of a text field from its declared type ("VARCHAR(2)" gives 2); 0 when
// the declared type carries none.
int sizeOfDeclared(const char* declaredType);

// Fails as the table's rules would when the stored form of a value cannot go into the field: a
// text longer than the field's size, or an empty text. `field` names the field in the text.
void requireFieldRules(const QVariant& stored, std::optional<DataType> type, int size,
                       const QString& field);

// A stored value as the program sees it: a date field gives a date and time.
QVariant fromStored(const QVariant& stored, std::optional<DataType> type);

// A value to store in a field of the type: numbers and texts converted as the engine converts
// them (a date or time text read by the user's formats), a date and time as its time stamp; a
// value that cannot be converted fails with a type mismatch.
QVariant toStored(const QVariant& value, std::optional<DataType> type);

// Quotes a table or field name for SQL; the name must be a plain identifier.
QString quotedName(const QString& name);

} // namespace db
