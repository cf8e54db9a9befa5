// The loopback peer when the connection a test waited for never came: asking it for the client's
// bytes, or to reset the client's close, is one failure with a message, never a crash.
#include "tests/support/loopback_peer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(LoopbackPeer, AClientThatNeverCameIsAFailureWithAMessage) {
    test::LoopbackPeer peer;
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(peer.waitForBytes(nullptr, 3, 0).isEmpty()),
                            "no client");
    EXPECT_NONFATAL_FAILURE(test::resetOnClose(nullptr), "no client");
}

} // namespace
