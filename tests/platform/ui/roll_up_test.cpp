/*
 * Takes a docked panel through collapsing, expanding and a resize of its parent, and a button
 * through two clicks, checking the geometry and the signals that result.
 */
#include "platform/ui/roll_up.h"

#include <gtest/gtest.h>

namespace {

TEST(RollUpPanel, CollapsingKeepsOnlyTheTitleAndExpandingRestoresTheHeight) {
    QWidget window;
    window.resize(500, 600);
    ui::RollUpPanel panel(&window);
    panel.setTitle("Seria pomiarowa");
    panel.setExpandedHeight(214);
    panel.setDock(ui::Dock::Bottom);
    window.show();
    int resizes = 0;
    QObject::connect(&panel, &ui::RollUpPanel::Resize, [&] { ++resizes; });
    // Docked at the bottom of a window 600 high, the panel starts at 600 - 214 = 386.
    EXPECT_EQ(panel.geometry(), QRect(0, 600 - 214, 500, 214));

    panel.Collapse(true);
    EXPECT_LT(panel.height(), 60);
    // QRect's bottom() is top + height - 1, so an edge at 600 reads as 599.
    EXPECT_EQ(panel.geometry().bottom(), 599) << "still docked to the bottom";
    EXPECT_TRUE(panel.body()->isHidden());
    panel.Collapse(false);
    EXPECT_EQ(panel.height(), 214);
    // The counter was connected after the set-up, so it holds one Resize for collapsing and one
    // for expanding.
    EXPECT_EQ(resizes, 2);

    window.resize(700, 600);
    EXPECT_EQ(panel.width(), 700);
}

TEST(RollUpButton, ReportsItsNewStateWhenToggled) {
    ui::RollUpButton button;
    std::vector<bool> states;
    QObject::connect(&button, &ui::RollUpButton::Toggled,
                     [&](bool state) { states.push_back(state); });
    button.click();
    button.click();
    EXPECT_EQ(states, std::vector<bool>({true, false}));
}

} // namespace
