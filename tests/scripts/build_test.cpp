// The build script hands ccache the clone's own folder as its base, so a clone in another folder
// reuses what this one compiled.
#include "tests/support/source_tree.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(BuildScript, GivesCcacheTheClonesFolderAsItsBaseAndLeavesTheWorkingFolderOut) {
    // A stand-in cmake writes the ccache settings it was started with.
    test::TempFolder bin;
    const QString seen = bin.filePath("seen");
    bin.write("cmake",
              "#!/bin/sh\necho \"$CCACHE_BASEDIR $CCACHE_NOHASHDIR\" >>'" + seen.toUtf8() + "'\n");
    QFile(bin.filePath("cmake"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin.path() + ":" + environment.value("PATH"));
    environment.remove("CCACHE_BASEDIR");
    environment.remove("CCACHE_NOHASHDIR");
    script.setProcessEnvironment(environment);
    const QString source = test::sourceFolder();
    script.start("bash", {source + "/scripts/build.sh", bin.filePath("build")});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    // Configuring and building both run with the settings.
    const QString line = source + " 1\n";
    EXPECT_EQ(QString::fromUtf8(bin.read("seen")), line + line);
}

} // namespace
