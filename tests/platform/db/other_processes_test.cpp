#include "platform/db/other_processes.h"

#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using db::InOtherProcess;

// Points the check at a process folder of the test's own until the end of the test.
struct HiddenProcesses {
    explicit HiddenProcesses(const QString& folder) { db::setProcessFolderForTests(folder); }
    ~HiddenProcesses() { db::setProcessFolderForTests({}); }
};

const char* nameOf(InOtherProcess answer) {
    switch (answer) {
    case InOtherProcess::No:
        return "no";
    case InOtherProcess::Yes:
        return "yes";
    case InOtherProcess::CannotTell:
        return "cannot tell";
    }
    return "?";
}

// One process as the process folder shows it.
struct Process {
    const char* number;
    enum { HoldsTheFile, HoldsAnother, Unreadable, Ended } descriptors;
    // The status file's identity lines; empty for no status file, "-" for one that cannot be read.
    QByteArray status;
};

// A process folder of the given processes; a descriptor folder that cannot be read is stood in
// for by a file of that name, which cannot be listed either.
void makeProcessFolder(const QString& root, const QList<Process>& processes, const QString& file,
                       const QString& other) {
    for (const Process& process : processes) {
        const QString folder = root + '/' + process.number;
        QDir().mkpath(folder);
        if (process.descriptors == Process::HoldsTheFile ||
            process.descriptors == Process::HoldsAnother) {
            QDir().mkpath(folder + "/fd");
            QFile::link(process.descriptors == Process::HoldsTheFile ? file : other,
                        folder + "/fd/3");
        }
        if (process.descriptors == Process::Unreadable) {
            QFile descriptors(folder + "/fd");
            ASSERT_TRUE(descriptors.open(QIODevice::WriteOnly));
        }
        if (process.status == "-") {
            QDir().mkpath(folder + "/status");
        } else if (!process.status.isEmpty()) {
            QFile status(folder + "/status");
            ASSERT_TRUE(status.open(QIODevice::WriteOnly));
            status.write("Name:\tprogram\n" + process.status);
        }
    }
}

// The identity lines of a process's status: its user, its group and further groups.
QByteArray identity(uid_t user, gid_t group, gid_t further) {
    const QByteArray u = QByteArray::number(user), g = QByteArray::number(group);
    return "Uid:\t" + u + "\t" + u + "\t" + u + "\t" + u + "\nGid:\t" + g + "\t" + g + "\t" + g +
           "\t" + g + "\nGroups:\t" + QByteArray::number(further) + "\n";
}

// The file belongs to another user and that user's group, who alone may write it (mode 0664).
// A process the check cannot see into counts when it is of another user who may write the file.
TEST(OtherProcesses, AnswersYesNoOrCannotTellByWhatTheProcessFolderShows) {
    const uid_t self = geteuid();
    const uid_t owner = self + 1;
    const QByteArray ours = identity(self, self, self);
    const QByteArray ownerOf = identity(owner, owner, owner);
    const QByteArray groupMember = identity(self + 2, self + 2, owner);
    const QByteArray stranger = identity(self + 3, self + 3, self + 3);
    const struct {
        const char* what;
        QList<Process> processes;
        InOtherProcess answer;
    } cases[] = {
        {"a process holds the file",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::HoldsTheFile, stranger}},
         InOtherProcess::Yes},
        {"every process is seen, none holds it",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::HoldsAnother, ownerOf}},
         InOtherProcess::No},
        {"an unseen process of the file's owner",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::Unreadable, ownerOf}},
         InOtherProcess::CannotTell},
        {"an unseen process of a user in the group that may write",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::Unreadable, groupMember}},
         InOtherProcess::CannotTell},
        {"an unseen process of a user who may not write",
         {{"1", Process::Unreadable, stranger}, {"70", Process::HoldsAnother, ownerOf}},
         InOtherProcess::No},
        {"an unseen process of this user",
         {{"1", Process::Unreadable, ours}, {"70", Process::HoldsAnother, ownerOf}},
         InOtherProcess::No},
        {"an unseen process whose user is unknown",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::Unreadable, "-"}},
         InOtherProcess::CannotTell},
        {"a process that ended while looked at",
         {{"1", Process::HoldsAnother, stranger}, {"70", Process::Ended, ""}},
         InOtherProcess::No},
        {"process 1 hidden", {{"70", Process::HoldsAnother, ownerOf}}, InOtherProcess::CannotTell},
        {"no process at all", {}, InOtherProcess::CannotTell},
    };
    test::TempFolder folder;
    folder.write("seria.ser", "series");
    folder.write("inny.ser", "another");
    struct stat file {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.filePath("seria.ser")).constData(), &file), 0);
    file.st_uid = owner;
    file.st_gid = owner;
    file.st_mode = S_IFREG | 0664;
    int index = 0;
    for (const auto& c : cases) {
        const QString root = folder.filePath(QString("proc%1").arg(index++));
        QDir().mkpath(root);
        makeProcessFolder(root, c.processes, folder.filePath("seria.ser"),
                          folder.filePath("inny.ser"));
        const HiddenProcesses hidden(root);
        EXPECT_STREQ(nameOf(db::openInAnotherProcess(file)), nameOf(c.answer)) << c.what;
    }
    const HiddenProcesses missing(folder.filePath("brak"));
    EXPECT_STREQ(nameOf(db::openInAnotherProcess(file)), "cannot tell") << "no process folder";
}

} // namespace
