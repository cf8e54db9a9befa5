// The platform's text for an error number, trimmed and on one line; "" for an unknown number.
#include "controls/system_error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(GetSystemErrorText, GivesThePlatformTextOnOneLine) {
    const struct {
        std::int32_t number;
        const char* text;
    } cases[] = {
        {2, "The system cannot find the file specified."},
        {10061, "No connection could be made because the target machine actively refused it."},
        {11001, "No such host is known."},
        {380, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portlynx::GetSystemErrorText(c.number), QLatin1String(c.text)) << c.number;
}

} // namespace
