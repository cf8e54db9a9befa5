/*
 * Runs a table of style numbers through the decoder and compares the whole result for each.
 */
#include "platform/ui/msgbox_style.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

TEST(MsgBoxStyle, DecodesButtonsIconAndDefaultButtonFromTheStyleBits) {
    struct Case {
        int style;
        MsgBoxStyle expected;
    };
    // A style is a sum of groups: 51 = 3 + 48 gives Yes, No and Cancel with the exclamation icon,
    // and adding 256 or 512 moves the default to the second or third button. The last value is
    // vbCancel where the box has a Cancel button, vbOK for a lone OK, and 0 for Yes/No and
    // Abort/Retry/Ignore.
    const Case cases[] = {
        {0, {{vbOK}, MsgBoxIcon::None, vbOK, vbOK}},
        {16, {{vbOK}, MsgBoxIcon::Critical, vbOK, vbOK}},
        {51, {{vbYes, vbNo, vbCancel}, MsgBoxIcon::Exclamation, vbYes, vbCancel}},
        {64, {{vbOK}, MsgBoxIcon::Information, vbOK, vbOK}},
        {68, {{vbYes, vbNo}, MsgBoxIcon::Information, vbYes, 0}},
        {1 + 32 + 256, {{vbOK, vbCancel}, MsgBoxIcon::Question, vbCancel, vbCancel}},
        {2 + 512, {{vbAbort, vbRetry, vbIgnore}, MsgBoxIcon::None, vbIgnore, 0}},
        {5, {{vbRetry, vbCancel}, MsgBoxIcon::None, vbRetry, vbCancel}},
        // A default button beyond the box's buttons is the first one.
        {4 + 512, {{vbYes, vbNo}, MsgBoxIcon::None, vbYes, 0}},
        // Modality and other high bits change nothing here.
        {4096 + 48, {{vbOK}, MsgBoxIcon::Exclamation, vbOK, vbOK}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeMsgBoxStyle(c.style), c.expected) << "style " << c.style;
}

} // namespace
