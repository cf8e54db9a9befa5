// The package installer as a newcomer runs it again and again (every ./test.sh and ./run.sh): once
// everything is installed it must not call the package manager at all. On a machine without the
// packages, ./run.sh's call asks for the program's packages only and ./test.sh's for the tests'
// packages as well.
#include "tests/support/source_tree.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using test::sourceFolder;

// A folder of stand-in programs, put first in the PATH of the installer, that write their
// command lines to the file "calls" and answer with the given exit code.
class StandIns {
public:
    StandIns(std::initializer_list<const char*> tools, int exitCode) {
        for (const char* tool : tools) {
            m_bin.write(tool, "#!/bin/sh\necho \"$0 $*\" >>'" + calls().toUtf8() + "'\nexit " +
                                  QByteArray::number(exitCode) + "\n");
            QFile(m_bin.filePath(tool))
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // Runs the installer with its arguments; whether it ended with 0.
    bool runInstaller(const QStringList& arguments) const {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", m_bin.path() + ":" + environment.value("PATH"));
        script.setProcessEnvironment(environment);
        script.start("bash", QStringList{sourceFolder() + "/scripts/install-deps.sh"} + arguments);
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }

    QString calls() const { return m_bin.filePath("calls"); }
    QString callText() const { return QString::fromUtf8(m_bin.read("calls")); }

private:
    test::TempFolder m_bin;
};

TEST(InstallDeps, ARunOnAMachineWithEverythingInstalledCallsNoPackageManager) {
    for (const QStringList& arguments : {QStringList{}, QStringList{"--tests"}}) {
        const StandIns tools({"apt-get", "apt", "sudo"}, 1);
        EXPECT_TRUE(tools.runInstaller(arguments)) << arguments.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(tools.calls())) << tools.callText().toStdString();
    }
}

TEST(InstallDeps, TheProgramsCallLeavesOutThePackagesOfTheTests) {
    const QStringList testPackages = {"googletest",       "libgtest-dev",  "libgmock-dev",
                                      "libbenchmark-dev", "poppler-utils", "xvfb"};
    struct Case {
        QStringList arguments;
        bool asksForTestPackages;
    };
    for (const Case& c : {Case{{}, false}, Case{{"--tests"}, true}}) {
        // Nothing reads as installed; the package manager accepts every request.
        const StandIns tools({"dpkg-query", "apt-get", "sudo"}, 0);
        ASSERT_TRUE(tools.runInstaller(c.arguments));
        const QString install =
            QRegularExpression("apt-get install -y ([^\n]*)").match(tools.callText()).captured(1);
        const QStringList asked = install.split(' ', Qt::SkipEmptyParts);
        EXPECT_TRUE(asked.contains("qt6-base-dev")) << install.toStdString();
        for (const QString& package : testPackages)
            EXPECT_EQ(asked.contains(package), c.asksForTestPackages)
                << c.arguments.join(' ').toStdString() << ": " << install.toStdString();
    }
}

// ./run.sh installs the program's packages, ./test.sh the tests' as well.
TEST(InstallDeps, RunShAsksForTheProgramsPackagesAndTestShForTheTestsToo) {
    const std::pair<const char*, const char*> calls[] = {
        {"run.sh", "\"$root/scripts/install-deps.sh\"\n"},
        {"test.sh", "\"$root/scripts/install-deps.sh\" --tests\n"},
    };
    for (const auto& [script, call] : calls) {
        EXPECT_TRUE(test::sourceText(QLatin1String(script)).contains(QLatin1String(call)))
            << script;
    }
}

} // namespace
