#include "platform/db/database_file.h"
#include "platform/ui/common_dialog.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process holds a POSIX lock on the file, as the kernel lists it in /proc/locks:
// "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128".
bool holdsPosixLock(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray inode = ':' + QByteArray::number(qulonglong(status.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "POSIX" && fields[4] == pid &&
            fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// Whether the dialog has listed the files of its folder and described each (icon and type).
// Only rows the dialog listed itself are read: asking the model for a path would describe the
// file here, not in the dialog.
bool describedEvery(const QFileDialog& dialog, const QStringList& names) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr)
        return false;
    const QModelIndex listed = model->index(model->rootPath());
    QStringList described;
    for (int row = 0; row < model->rowCount(listed); ++row) {
        const QModelIndex file = model->index(row, 0, listed);
        if (!model->type(file).isEmpty())
            described << model->fileName(file);
    }
    described.sort();
    return described == names;
}

TEST(FileNameIcons, AFileDialogOverTheFolderOfAnOpenStoreLeavesTheEngineItsLocks) {
    test::TempFolder folder;
    const QString path = folder.filePath("dane.mdb");
    db::DatabaseFile::create(path);
    const auto store = db::DatabaseFile::open(path);
    store->exec("CREATE TABLE pomiary (masa REAL); INSERT INTO pomiary VALUES (1.5)");
    const QStringList files{"dane.mdb", "dane.mdb-shm", "dane.mdb-wal"};
    for (const QString& name : files)
        ASSERT_TRUE(folder.exists(name)) << name.toStdString();
    const QString shm = folder.filePath("dane.mdb-shm");
    ASSERT_TRUE(holdsPosixLock(shm)) << "the engine holds the shared memory while it works";

    bool ownDialog = false;
    bool described = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The desktop's own dialog, which reads the files it lists, is never shown instead;
            // this platform has none, so it is asked of the dialog.
            ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            described = test::waitUntil([&] { return describedEvery(*dialog, files); });
        }
        if (auto* shown = qobject_cast<QDialog*>(modal))
            shown->reject();
    });
    ui::CommonDialog dialog;
    dialog.InitDir = folder.path();
    dialog.Filter = "Wszystkie pliki (*.*)|*.*";
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_TRUE(ownDialog);
    ASSERT_TRUE(described);
    EXPECT_TRUE(holdsPosixLock(shm)) << "a file the engine has open is never opened beside it";
}

} // namespace
