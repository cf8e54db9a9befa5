/*
 * Makes program folders for tests, either by copying a built one file by file or by filling one
 * with a database template. A failed copy is a fatal test failure that leaves the function at
 * once, with the folder half filled.
 */
#include "tests/support/program_folder_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace test {

void copyProgramFolder(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = QDir(from).relativeFilePath(file);
        if (relative == QLatin1String("ustawienia.ini"))
            continue;
        const QString target = QDir(to).filePath(relative);
        // QFile::copy does not create missing folders.
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(file, target)) << relative.toStdString();
        // The copy takes over the source's permissions, so a read-only source would give a
        // read-only copy.
        QFile(target).setPermissions(QFile(file).permissions() | QFile::WriteOwner);
    }
}

void fillProgramFolder(const QString& folder) {
    const QString store = QDir(folder).filePath(QStringLiteral("dane.mdb"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), store));
    QFile(store).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QDir(folder).mkpath(QStringLiteral("Language"));
}

} // namespace test
