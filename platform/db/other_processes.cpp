#include "platform/db/other_processes.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace db {

namespace {

using Folder = std::unique_ptr<DIR, decltype(&closedir)>;

QByteArray& processFolder() {
    static QByteArray folder = "/proc";
    return folder;
}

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

// The process ended between the listing and the look.
bool ended() {
    return errno == ENOENT || errno == ESRCH;
}

// Whether one of the descriptors is the file; nothing when they cannot be read. A stat of a
// descriptor's link describes the file it has open, without opening it again.
std::optional<bool> holdsFile(const QByteArray& descriptors, const struct stat& file) {
    const Folder folder = openFolder(descriptors);
    if (!folder)
        return ended() ? std::optional(false) : std::nullopt;
    while (const dirent* entry = readdir(folder.get())) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat status {};
        if (::stat((descriptors + '/' + entry->d_name).constData(), &status) != 0) {
            if (ended())
                continue;
            return std::nullopt;
        }
        if (status.st_dev == file.st_dev && status.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// The numbers after a "Name:" line of a process's status.
QList<QByteArray> numbersOf(const QByteArray& status, const QByteArray& name) {
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).simplified().split(' ');
    }
    return {};
}

// Whether a process whose descriptors this user cannot read may hold the file: when it belongs
// to another user whom the file's permission bits let write it, by any of its user and group
// identities. This user's own processes that hide their descriptors (agents, sandboxes) do not
// count. Nothing when its status cannot be read.
std::optional<bool> anotherUserMayWrite(const QByteArray& process, const struct stat& file) {
    QFile statusFile(QFile::decodeName(process + "/status"));
    if (!statusFile.open(QIODevice::ReadOnly)) {
        if (QFile::exists(statusFile.fileName()))
            return std::nullopt;
        return false;
    }
    const QByteArray status = statusFile.readAll();
    const QList<QByteArray> users = numbersOf(status, "Uid:");
    if (users.isEmpty())
        return std::nullopt;
    if (users.count(QByteArray::number(geteuid())) == users.size())
        return false;
    const QList<QByteArray> groups = numbersOf(status, "Gid:") + numbersOf(status, "Groups:");
    return (file.st_mode & S_IWOTH) ||
           ((file.st_mode & S_IWUSR) && users.contains(QByteArray::number(file.st_uid))) ||
           ((file.st_mode & S_IWGRP) && groups.contains(QByteArray::number(file.st_gid)));
}

} // namespace

InOtherProcess openInAnotherProcess(const struct stat& file) {
    const Folder processes = openFolder(processFolder());
    if (!processes)
        return InOtherProcess::CannotTell;
    const QByteArray self = QByteArray::number(getpid());
    bool listedFirst = false;
    bool unseen = false;
    while (const dirent* entry = readdir(processes.get())) {
        if (!isProcessNumber(entry->d_name))
            continue;
        listedFirst = listedFirst || qstrcmp(entry->d_name, "1") == 0;
        if (self == entry->d_name)
            continue;
        const QByteArray process = processFolder() + '/' + entry->d_name;
        const std::optional<bool> holds = holdsFile(process + "/fd", file);
        if (holds == true)
            return InOtherProcess::Yes;
        if (!holds)
            unseen = unseen || anotherUserMayWrite(process, file) != false;
    }
    // Process 1 is listed wherever the processes of other users are.
    return unseen || !listedFirst ? InOtherProcess::CannotTell : InOtherProcess::No;
}

void setProcessFolderForTests(const QString& folder) {
    processFolder() = folder.isEmpty() ? QByteArrayLiteral("/proc") : QFile::encodeName(folder);
}

} // namespace db
