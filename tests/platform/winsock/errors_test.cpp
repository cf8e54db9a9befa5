/*
 * Checks that errno values are turned into the matching Winsock error numbers, on a table of eight
 * pairs.
 */
#include "platform/winsock/winsock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using namespace winsock;

TEST(WinsockErrors, ErrnoMapsToWinsockNumbers) {
    struct Case {
        int posix;
        int winsock;
    };
    // The expected values are plain numbers, so the check does not lean on the constants in the
    // header.
    const std::vector<Case> cases = {
        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060},    {ECONNRESET, 10054}, {EWOULDBLOCK, 10035},
        {EADDRINUSE, 10048},   {EHOSTUNREACH, 10065}, {ENOTSOCK, 10038},   {EPIPE, 10058},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.posix), c.winsock) << std::strerror(c.posix);
}

} // namespace
