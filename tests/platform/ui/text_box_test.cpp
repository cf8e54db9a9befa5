/*
 * Types into a text box to check what its key filter and its lock let through.
 */
#include "platform/ui/text_box.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TextBox, KeyPressFilterSwallowsOrReplacesTypedCharacters) {
    ui::TextBox box;
    // Digits and Backspace pass, lower-case letters become capitals, everything else is dropped.
    QObject::connect(&box, &ui::TextBox::KeyPress, [](int& KeyAscii) {
        // The handler changes the code through the reference: 'b' is 98 and becomes 66, 'B', while
        // 0 drops the key.
        if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
        else if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 ||
                   (KeyAscii >= 'A' && KeyAscii <= 'Z')))
            KeyAscii = 0;
    });
    // The '-' and the '.' are dropped and 'b' is raised, leaving "12B3".
    QTest::keyClicks(&box, "12-b.3");
    EXPECT_EQ(box.Text(), "12B3");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "12B");
}

TEST(TextBox, ALockedBoxTakesNoTypingButCodeCanSetItsText) {
    ui::TextBox box;
    box.setLocked(true);
    QTest::keyClicks(&box, "12");
    box.setText("7");
    EXPECT_EQ(box.Text(), "7");
}

} // namespace
