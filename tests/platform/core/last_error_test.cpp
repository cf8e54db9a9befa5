/*
 * Checks that each thread holds its own last error number and that errno values come out as
 * Windows error numbers, 0 staying 0.
 */
#include "platform/core/last_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

TEST(LastError, IsKeptPerThread) {
    win32::SetLastError(5);
    // Starts at a value neither thread sets, so the 0 found later must come from the new thread's
    // own slot.
    win32::DWORD seenByOtherThread = 99;
    std::thread other([&] { seenByOtherThread = win32::GetLastError(); });
    other.join();
    EXPECT_EQ(seenByOtherThread, 0u);
    EXPECT_EQ(win32::GetLastError(), 5u);
}

TEST(LastError, MapsErrnoToWindowsNumbers) {
    struct Case {
        int posix;
        win32::DWORD windows;
    };
    const std::vector<Case> cases = {{ENOENT, 2}, {EBUSY, 5}, {EACCES, 5}, {EBADF, 6},
                                     {EINVAL, 87}, {EIO, 31},  {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(win32::ErrorFromErrno(c.posix), c.windows) << c.posix;
}

} // namespace
