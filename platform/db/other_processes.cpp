#include "platform/db/other_processes.h"

#include <QByteArray>

#include <cctype>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

using Folder = std::unique_ptr<DIR, decltype(&closedir)>;

Folder openFolder(const QByteArray& path) {
    return {opendir(path.constData()), &closedir};
}

bool isProcessNumber(const char* name) {
    for (; *name; ++name) {
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    }
    return true;
}

// A stat of a descriptor's link describes the file it has open, without opening it again.
bool holdsFile(const QByteArray& descriptors, dev_t device, ino_t inode) {
    const Folder folder = openFolder(descriptors);
    if (!folder)
        return false;
    while (const dirent* entry = readdir(folder.get())) {
        struct stat status {};
        if (entry->d_name[0] != '.' &&
            ::stat((descriptors + '/' + entry->d_name).constData(), &status) == 0 &&
            status.st_dev == device && status.st_ino == inode)
            return true;
    }
    return false;
}

} // namespace

bool openInAnotherProcess(dev_t device, ino_t inode) {
    const Folder processes = openFolder("/proc");
    if (!processes)
        return false;
    const QByteArray self = QByteArray::number(getpid());
    while (const dirent* entry = readdir(processes.get())) {
        if (!isProcessNumber(entry->d_name) || self == entry->d_name)
            continue;
        if (holdsFile(QByteArray("/proc/") + entry->d_name + "/fd", device, inode))
            return true;
    }
    return false;
}

} // namespace db
