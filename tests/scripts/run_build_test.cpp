// What ./run.sh builds before the first window opens, read from the configured build tree's own
// graph: every file of the program folder, every built program run.sh calls or the README and the
// host reference run, and nothing of the tests or the benchmarks. A fresh folder configured as
// run.sh configures it needs neither GoogleTest nor Google Benchmark.
#include "tests/support/source_tree.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::sourceFolder;

QString programFolder() {
    return qEnvironmentVariable("POMIAR_PROGRAM_FOLDER");
}

// The build tree is the program folder's parent.
QDir buildFolder() {
    return QFileInfo(programFolder()).dir();
}

QString runScript() {
    return test::sourceText(QStringLiteral("run.sh"));
}

// The answer of one of ninja's tools on the build tree.
QString ninjaTool(const QStringList& arguments) {
    QProcess ninja;
    ninja.start("ninja", QStringList{"-C", buildFolder().path(), "-t"} + arguments);
    if (!ninja.waitForFinished(60000) || ninja.exitCode() != 0)
        return {};
    return QString::fromUtf8(ninja.readAllStandardOutput());
}

// Every file the build makes, by its path in the build tree; target names are left out.
QStringList buildOutputs() {
    QStringList outputs;
    for (const QString& line : ninjaTool({"targets", "all"}).split('\n', Qt::SkipEmptyParts))
        if (line.section(": ", 1) != u"phony")
            outputs << line.section(": ", 0, 0);
    return outputs;
}

// The files run.sh needs from the build: the program folder's, those it calls by their path in
// the build tree, and those the README and the host reference run from there after it.
QStringList filesRunNeeds(const QStringList& outputs) {
    const QString folder = buildFolder().relativeFilePath(programFolder()) + "/";
    QStringList needed;
    std::copy_if(outputs.begin(), outputs.end(), std::back_inserter(needed),
                 [&](const QString& output) { return output.startsWith(folder); });
    const QRegularExpression path(R"((?<![\w-])build/([\w./+-]*[\w+-]))");
    for (const QString& text : {runScript(), test::sourceText(QStringLiteral("README.md")),
                                test::sourceText(QStringLiteral("docs/host-reference.md"))})
        for (const auto& named : path.globalMatch(text))
            if (outputs.contains(named.captured(1)) && !needed.contains(named.captured(1)))
                needed << named.captured(1);
    return needed;
}

TEST(RunBuild, MakesTheProgramFolderAndWhatRunShAndTheDocumentsRunButNoTestOrBenchmark) {
    const QString target = QRegularExpression(R"(scripts/build\.sh"[^\n]*--target\s+(\S+))")
                               .match(runScript())
                               .captured(1);
    ASSERT_FALSE(target.isEmpty()) << "run.sh builds everything";
    // Every command that building the target runs, whether or not it is up to date.
    const QString commands = ninjaTool({"commands", target});
    ASSERT_FALSE(commands.isEmpty());

    const QStringList outputs = buildOutputs();
    const QStringList needed = filesRunNeeds(outputs);
    EXPECT_GT(needed.size(), 15);
    // A command names the file it makes: a link by its path in the build tree, a custom command
    // by its full path.
    QStringList missing;
    for (const QString& file : needed) {
        const QString made = QStringLiteral(R"((^|[\s"])(%1|%2)($|[\s"]))")
                                 .arg(QRegularExpression::escape(file),
                                      QRegularExpression::escape(buildFolder().filePath(file)));
        if (!commands.contains(QRegularExpression(made, QRegularExpression::MultilineOption)))
            missing << file;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();

    // Compiling or linking a test or a benchmark names one of their folders.
    QStringList extra;
    for (const QString& folder :
         {sourceFolder() + "/tests/", sourceFolder() + "/bench/", buildFolder().filePath("tests/"),
          buildFolder().filePath("bench/")})
        if (commands.contains(folder))
            extra << folder;
    EXPECT_TRUE(extra.isEmpty()) << extra.join('\n').toStdString();
}

TEST(RunBuild, ConfiguresAFreshFolderWithoutGoogleTestOrGoogleBenchmark) {
    const QString options =
        QRegularExpression(R"(\|\|\s*configure=\(([^)]*)\))").match(runScript()).captured(1);
    ASSERT_FALSE(options.isEmpty()) << "run.sh gives a fresh folder no options";
    test::TempFolder build;
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start("cmake", QStringList{"-S", sourceFolder(), "-B", build.path(), "-G", "Ninja",
                                     "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                     "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"} +
                             options.split(' ', Qt::SkipEmptyParts));
    ASSERT_TRUE(cmake.waitForFinished(240000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();

    QProcess ninja;
    ninja.start("ninja", {"-C", build.path(), "-t", "targets", "all"});
    ASSERT_TRUE(ninja.waitForFinished(60000));
    const QString targets = QString::fromUtf8(ninja.readAllStandardOutput());
    EXPECT_TRUE(targets.contains("Pomiar/Pomiar:"));
    EXPECT_FALSE(targets.contains(
        QRegularExpression("^(tests|bench)/", QRegularExpression::MultilineOption)));
}

} // namespace
