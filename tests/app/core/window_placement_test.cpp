/*
 * Puts a shown window on top and back again, and checks after each step that only its topmost
 * state has changed.
 */
#include "app/core/window_placement.h"

#include "platform/ui/topmost.h"

#include "tests/app/core/test_window.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, PutsAShownWindowOnTopAndBackWithoutMovingOrHidingIt) {
    test::TestWindow window{QStringLiteral("Cykl")};
    window.setClientSize(3000, 1500);
    window.Show();
    ASSERT_TRUE(test::waitUntil([&] { return window.isVisible(); }));
    // Read only once the window is visible, since showing it can still change its geometry; both
    // later comparisons rest on this value.
    const QRect place = window.geometry();

    Module1::OknoNaWierzchu(window);
    EXPECT_TRUE(ui::isTopmost(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), place);

    Module1::OknoNieNaWierzchu(window);
    EXPECT_FALSE(ui::isTopmost(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), place);
}

} // namespace
