// The package installer as a newcomer runs it again and again (every ./test.sh and ./run.sh): once
// everything is installed it must not call the package manager at all.
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(InstallDeps, ARunOnAMachineWithEverythingInstalledCallsNoPackageManager) {
    test::TempFolder bin;
    const QString calls = bin.filePath("calls");
    for (const char* tool : {"apt-get", "apt", "sudo"}) {
        bin.write(tool, "#!/bin/sh\necho \"$0 $*\" >>'" + calls.toUtf8() + "'\nexit 1\n");
        QFile(bin.filePath(tool))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin.path() + ":" + environment.value("PATH"));
    script.setProcessEnvironment(environment);
    script.start("bash", {qEnvironmentVariable("POMIAR_SOURCE_DIR") + "/scripts/install-deps.sh"});
    ASSERT_TRUE(script.waitForFinished(60000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(calls)) << bin.read("calls").toStdString();
}

} // namespace
