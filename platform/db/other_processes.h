#pragma once
// Whether another process of this machine has a file open, by the descriptors it holds.
#include <QString>

#include <sys/stat.h>

namespace db {

enum class InOtherProcess { No, Yes, CannotTell };

// Yes when a process other than this one holds a descriptor of the file. CannotTell when the
// processes cannot all be listed (no process folder, or process 1 hidden), or when a process
// whose descriptors this user may not read belongs to another user whom the file's permission
// bits let write it: it may hold the file unseen. A process that ends while it is looked at
// holds nothing.
InOtherProcess openInAnotherProcess(const struct stat& file);

// Looks for the processes in another folder than /proc; an empty name restores /proc.
void setProcessFolderForTests(const QString& folder);

} // namespace db
