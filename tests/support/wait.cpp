/*
 * Both waits use one message pump; the plain delay gives it a condition that never holds.
 */
#include "tests/support/wait.h"

#include "platform/core/pump_messages.h"

namespace test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return PumpMessagesUntil(condition, timeoutMs);
}

void pumpFor(int milliseconds) {
    PumpMessagesUntil([] { return false; }, milliseconds);
}

} // namespace test
