// The real program started from a copy of its program folder: its main window comes up with the
// link open to a loopback balance and its empty series model, and the program ends cleanly when
// the window closes.
#include "platform/automation/automation.h"
#include "tests/support/child_process.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

TEST(Pomiar, StartsFromItsFolderShowsItsMainWindowWithTheLinkOpenAndEndsCleanly) {
    test::TempFolder folder;
    test::copyProgramFolder(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER"), folder.path());
    // The test's own registry names the copied library.
    ASSERT_EQ(
        RegisterServerLibrary(folder.filePath("Portlynx2.1.ocx").toLocal8Bit().constData(), 0),
        S_OK);
    QTcpServer balance;
    ASSERT_TRUE(balance.listen(QHostAddress::LocalHost));
    folder.write("ustawienia.ini", "[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
                                       QByteArray::number(balance.serverPort()) + "\r\n");

    test::ChildProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("POMIAR_TEST_QUIT_WHEN_SHOWN", "1");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(folder.filePath("Pomiar"), {});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(test::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 60000));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The main window holds its series model, empty.
    EXPECT_EQ(program.readAllStandardOutput(), "shown|Teralis Pondero v.5.3.3|open|0\n");
    EXPECT_TRUE(balance.hasPendingConnections() || balance.waitForNewConnection(0));
    EXPECT_TRUE(folder.exists("ustawienia.ini"));
}

} // namespace
