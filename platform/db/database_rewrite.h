#pragma once
// Putting a database file in place of another and removing one: the only ways a database file
// of the program is renamed or deleted. The engine keeps a file's journal or write-ahead log
// beside it under the file's name and plays it into whatever file has that name when it next
// opens it, so a file never takes or leaves a name without its log settled.
#include <QString>

namespace db {

// The file a name stands for: a symbolic link is followed to the file it points at, so that a
// file written beside it and renamed into place replaces the target and leaves the link a link.
// A name that is no link, or leads nowhere, stands for itself.
QString FileBehindName(const QString& path);

// Puts the complete database file `built` (beside `path`, on the same file system) in place of
// `path`: with the old file in exclusive use, its journal and log removed, the new file synced,
// renamed onto the name and the folder synced. The name then holds exactly what was built.
// Fails as the engine does on a file in use or without a write bit, or with a path/file access
// error (75) when the old log or the rename cannot be done; either leaves the name as it was.
void ReplaceDatabaseFile(const QString& built, const QString& path);

// Removes a database file that nobody uses, with its journal and log. Fails as the engine does
// on a file in use, or with a path/file access error (75).
void RemoveDatabaseFile(const QString& path);

} // namespace db
