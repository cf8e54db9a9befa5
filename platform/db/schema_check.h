#pragma once
// Whether a database file from anywhere holds data and nothing that runs.
#include <QString>

namespace db {

// Fails as an unrecognized format unless every object of the file is a table whose fields carry
// no rule but the engine's own field rules, a plain index of a table's fields, or an object the
// reference file holds as it is (the rules of the program's own files). A trigger, a view, a
// table rule that refuses rows or a computed field is refused. Neither file is changed.
void requireDataOnly(const QString& path, const QString& reference);

} // namespace db
