#pragma once
// Whether another process of this machine has a file open, by the descriptors it holds.
#include <sys/types.h>

namespace db {

// True when a process other than this one holds a descriptor of the file with this device and
// inode. Only the processes whose descriptors this user may read are seen.
bool openInAnotherProcess(dev_t device, ino_t inode);

} // namespace db
