// Building the control library writes nothing outside the build folder: no step of its build
// registers it in the user's registry (run.sh registers the program folder it starts).
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(ControlsBuild, NoStepOfBuildingTheControlLibraryRegistersIt) {
    const QString buildFolder =
        QFileInfo(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER")).absolutePath();
    if (!QFileInfo::exists(QDir(buildFolder).filePath("build.ninja")))
        GTEST_SKIP() << "the build steps are read from a Ninja build";
    QProcess ninja;
    ninja.start("ninja", {"-C", buildFolder, "-t", "commands", "portlynx"});
    ASSERT_TRUE(ninja.waitForFinished(60000));
    const QString commands = QString::fromUtf8(ninja.readAllStandardOutput());
    ASSERT_TRUE(commands.contains("Portlynx2.1.ocx")) << commands.toStdString();
    EXPECT_FALSE(commands.contains("regsvr")) << commands.toStdString();
}

} // namespace
