// ./run.sh and ./test.sh asked for help, or given an option they do not know, print their usage
// and do nothing else: run from a copy of the tree whose installer and build script only note
// that they were called.
#include "tests/support/source_tree.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A tree with the script under test and the scripts it reads, where every step that would
// install, build or test writes its name to the file "calls".
class CopiedTree {
public:
    CopiedTree() {
        for (const char* folder : {"scripts", "bin"})
            QDir(m_root.path()).mkpath(folder);
        for (const char* script : {"run.sh", "test.sh", "scripts/usage.sh"})
            m_root.write(script, test::sourceText(QLatin1String(script)).toUtf8());
        for (const char* step : {"scripts/install-deps.sh", "scripts/build.sh", "bin/ctest"}) {
            m_root.write(step, "#!/bin/sh\necho \"$0 $*\" >>'" + m_root.filePath("calls").toUtf8() +
                                   "'\n");
            QFile(m_root.filePath(step))
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QString& script, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", m_root.filePath("bin") + ":" + environment.value("PATH"));
        process.setProcessEnvironment(environment);
        process.start("bash", QStringList{m_root.filePath(script)} + arguments);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString calls() const { return QString::fromUtf8(m_root.read("calls")); }

private:
    test::TempFolder m_root;
};

struct Case {
    const char* script;
    QStringList arguments;
    bool help;
};

TEST(Usage, HelpAndUnknownOptionsPrintTheUsageAndDoNothingElse) {
    const Case cases[] = {
        {"run.sh", {"--help"}, true},      {"run.sh", {"-h"}, true},
        {"run.sh", {"--sanitize"}, false}, {"run.sh", {"now"}, false},
        {"test.sh", {"--help"}, true},     {"test.sh", {"-h"}, true},
        {"test.sh", {"--fast"}, false},    {"test.sh", {"--sanitize", "--help"}, false},
    };
    for (const Case& c : cases) {
        const QString what = QString("%1 %2").arg(c.script, c.arguments.join(' '));
        const CopiedTree tree;
        const CopiedTree::Result result = tree.run(c.script, c.arguments);
        const QString usage = c.help ? result.out : result.err;
        EXPECT_TRUE(usage.contains(QString("Usage: ./%1").arg(c.script)))
            << what.toStdString() << ": " << usage.toStdString();
        EXPECT_EQ(result.exitCode, c.help ? 0 : 2) << what.toStdString();
        if (c.help)
            EXPECT_TRUE(result.err.isEmpty())
                << what.toStdString() << ": " << result.err.toStdString();
        else
            EXPECT_TRUE(result.out.isEmpty() && result.err.contains("unknown option"))
                << what.toStdString() << ": " << result.out.toStdString();
        EXPECT_TRUE(tree.calls().isEmpty())
            << what.toStdString() << ": " << tree.calls().toStdString();
    }
}

} // namespace
