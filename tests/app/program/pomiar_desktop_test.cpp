// The real program on a virtual display of its own, used through its keyboard as a person would:
// a weighing read from the simulated balance over loopback TCP through the menu.
#include "tests/support/desktop_session.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PomiarOnTheDesktop, ReadsAWeighingThroughTheMenuAndShowsItInTheGrid) {
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    desktop.write("ustawienia.ini", "[ustawienia]\r\nlanguage=English.lag\r\nType=1\r\n"
                                    "HostIP=127.0.0.1\r\nHostPort=" +
                                        QByteArray::number(balance.port()) + "\r\n");
    desktop.start();
    const QString main = desktop.waitForWindow(QStringLiteral("Teralis Pondero v\\.5\\.3\\.3"));
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();

    // "r" is the mnemonic of two items of the menu: it selects the first, Return runs it.
    desktop.key(main, {"alt+m", "r", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == 1; }, 10000));
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_read.png")));
}

} // namespace
