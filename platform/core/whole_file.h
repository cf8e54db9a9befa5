#pragma once
// A file the user keeps appears whole or not at all: its content is built under a name of its
// own in the same folder and moved onto the file's name only when complete, so a crash or a
// failure leaves the name as it was.
#include <QString>

class QSaveFile;

namespace rt {

// A name in the folder of `path` that no file has yet: the file's name, a dot and six random
// letters or digits.
QString NameBeside(const QString& path);

// Puts a file's content, or a folder's entries, on disk; tells whether that worked.
[[nodiscard]] bool SyncFile(const QString& path);
[[nodiscard]] bool SyncFolder(const QString& folder);

// Removes the file named `path` when there is one. Fails with a path/file access error (75)
// naming it when the file stays.
void RemoveFile(const QString& path);

// Commits a file written through a save file: the bytes still waiting in its buffer are written
// and checked first, as a commit alone renames even when they could not be written (a full
// disk would leave the name holding a cut file), and the folder is synced after the rename.
// Tells whether the file now holds all of them; when not, the name keeps the file it had.
bool CommitWhole(QSaveFile& file);

} // namespace rt
