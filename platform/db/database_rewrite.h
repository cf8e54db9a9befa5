#pragma once
// The only ways a database file of the program takes new content, and the only way one is
// removed. The engine's rule, which these keep: a database file that exists may be open in
// another program, whose connection holds it by its inode and keeps its journal or write-ahead
// log beside it under its name. Such a file is never unlinked, renamed over or parted from its
// log; it is rewritten in place through the engine, inside its locks and its journal, so a
// program that has it open keeps a valid handle, and a crash at any moment leaves the old or the
// new content whole. Only a name that has no file yet is made by renaming a complete scratch
// file onto it, never replacing a file that appeared there meanwhile.
#include <QString>

namespace db {

// The name a file is made or replaced under: a symbolic link is followed to the name it points
// at, so the link stays a link. A scratch file for that name belongs beside it, on its file
// system.
QString FileBehindName(const QString& path);

// Puts the content of the complete database file `built` (ours alone, beside `path`) at `path`
// and removes `built`. A database file at `path` is rewritten in place by the engine's backup;
// a symbolic link is written through. A file there that is no database (one the user chose to
// overwrite) is replaced whole in one rename. A name without a file takes `built` by rename.
// Fails, leaving `path` as it was and `built` where it is: as the engine does on a file another
// program has inside a transaction (in use) or without a write bit, on a write error or a full
// disk; with "already exists" when a file appears at a free name during the call.
void RewriteDatabaseFile(const QString& built, const QString& path);

// Tells whether RewriteDatabaseFile may take `path` now: the file has a write bit, the program
// does not work on it (in this process or another copy), and no other program is inside a
// transaction on it. A file that is no
// database is free when it has a write bit.
bool FreeToRewrite(const QString& path);

// Compacts an existing database file in place by the engine, with the same rule and the same
// failures as RewriteDatabaseFile.
void CompactDatabaseFile(const QString& path);

// Makes the name `path`, which has no file, from the complete database file `built`, synced
// first; fails with "already exists" when a file has that name by then.
void PlaceUnderNewName(const QString& built, const QString& path);

// Removes a database file that only this program uses (its own scratch file): the file first,
// then its journal and log, so a crash between the two leaves a log without a file, which the
// next file made under that name clears.
void RemoveDatabaseFile(const QString& path);

} // namespace db
