/*
 * Looks up the system text of an error number, which ends with a carriage return and line feed; a
 * number without a text gives an empty string.
 */
#include "platform/core/system_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemMessages, GivesTheTextWithItsLineEndOrNothing) {
    EXPECT_EQ(win32::FormatMessageText(5), QStringLiteral("Access is denied.\r\n"));
    EXPECT_EQ(win32::FormatMessageText(10061),
              QStringLiteral("No connection could be made because the target machine actively "
                             "refused it.\r\n"));
    EXPECT_EQ(win32::FormatMessageText(2), QStringLiteral("The system cannot find the file specified.\r\n"));
    EXPECT_TRUE(win32::FormatMessageText(424242).isEmpty());
}

} // namespace
