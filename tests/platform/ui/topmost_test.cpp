/*
 * Turns a shown window's topmost state on twice and off once, and checks that the window neither
 * hides nor moves.
 */
#include "platform/ui/topmost.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(Topmost, AShownWindowStaysShownWhereItWasAndSettingTheSameStateAgainDoesNothing) {
    QWidget window;
    window.setGeometry(100, 120, 300, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int hides = 0;
    // A local struct cannot use the test's local variable directly, so it gets a pointer to the
    // count. Returning false lets every event go on to the window.
    struct HideCounter : QObject {
        int* hides;
        bool eventFilter(QObject*, QEvent* event) override {
            *hides += event->type() == QEvent::Hide;
            return false;
        }
    } counter;
    counter.hides = &hides;
    window.installEventFilter(&counter);
    ui::setTopmost(&window, true);
    ui::setTopmost(&window, true);
    EXPECT_TRUE(ui::isTopmost(&window));
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    ui::setTopmost(&window, false);
    EXPECT_FALSE(ui::isTopmost(&window));
    EXPECT_TRUE(window.isVisible());
    // QWidget's setWindowFlags() hides a shown window; a count of 0 means the flag changed without
    // that.
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(window.geometry(), QRect(100, 120, 300, 60));
}

} // namespace
