// The real program on a virtual display of its own, used through its keyboard: a link that does
// not open leads through the error box to the options window, where the connection dialog
// points it at the simulated balance; and the help command's About window.
#include "tests/support/desktop_session.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/serial_ports.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kMainWindow = QStringLiteral("Teralis Pondero v\\.5\\.3\\.3");

QByteArray tcpLink(quint16 port) {
    return "[ustawienia]\r\nlanguage=English.lag\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
           QByteArray::number(port) + "\r\n";
}

TEST(PomiarDialogsOnTheDesktop, ALinkThatDoesNotOpenIsPointedAtTheBalanceInTheOptions) {
    // The program's serial ports lead only to a device folder of the test's own.
    test::SerialPorts ports;
    ports.add(3);
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.write("ustawienia.ini", tcpLink(test::unusedLoopbackPort())));
    ASSERT_TRUE(desktop.start());

    const QString error = desktop.waitForWindow(QStringLiteral("Communication Error"));
    ASSERT_FALSE(error.isEmpty()) << desktop.output().toStdString();
    desktop.key(error, {"Return"});
    const QString options = desktop.waitForWindow(QStringLiteral("Options"));
    ASSERT_FALSE(options.isEmpty()) << desktop.output().toStdString();
    EXPECT_TRUE(desktop.waitForWindow(kMainWindow, 500).isEmpty());

    // "Connection" has the focus first; in the dialog the source list has it, then Tab leads to
    // the address and the port.
    desktop.key(options, {"space"});
    const QString dialog = desktop.waitForWindow(QStringLiteral("Connection settings"));
    ASSERT_FALSE(dialog.isEmpty()) << desktop.output().toStdString();
    desktop.key(dialog, {"Tab", "Tab", "ctrl+a"});
    desktop.type(dialog, QString::number(balance.port()));
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_connection.png")));
    desktop.key(dialog, {"Tab", "space"});
    EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("Connection settings")));
    desktop.key(options, {"alt+a"});
    EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("Options")));

    const QString main = desktop.waitForWindow(kMainWindow);
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();
    QFile settings(desktop.filePath("ustawienia.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("HostPort=" + QByteArray::number(balance.port())));
    desktop.key(main, {"alt+m", "r", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == 1; }, 10000));
}

TEST(PomiarDialogsOnTheDesktop, HelpShowsTheAboutWindowThatClosesWhenTheMainWindowIsUsed) {
    test::SerialPorts ports;
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.write("ustawienia.ini", tcpLink(balance.port())));
    ASSERT_TRUE(desktop.start());
    const QString main = desktop.waitForWindow(kMainWindow);
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();

    desktop.key(main, {"alt+h"});
    const QString aboutCaption = QStringLiteral("About Teralis Pondero \\[1\\]");
    const QString about = desktop.waitForWindow(aboutCaption);
    ASSERT_FALSE(about.isEmpty()) << desktop.output().toStdString();
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_about.png")));

    // Without a system-information program on this machine, the button says so in a box that
    // leaves the About window open.
    if (QStandardPaths::findExecutable("hardinfo").isEmpty() &&
        QStandardPaths::findExecutable("kinfocenter").isEmpty()) {
        desktop.key(about, {"alt+s"});
        const QString box = desktop.waitForWindow(QStringLiteral("Teralis Pondero \\[1\\]"));
        ASSERT_FALSE(box.isEmpty()) << desktop.output().toStdString();
        desktop.key(box, {"Return"});
        EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("Teralis Pondero \\[1\\]")));
        EXPECT_FALSE(desktop.waitForWindow(aboutCaption, 2000).isEmpty());
    }

    // The About window has the focus; the user turns to the main window.
    desktop.key(about, {});
    desktop.key(main, {"Escape"});
    EXPECT_TRUE(desktop.waitForWindowGone(aboutCaption));
    EXPECT_EQ(desktop.program().state(), QProcess::Running);
}

} // namespace
