#pragma once
#include <functional>

namespace test {

// Pumps the event loop until the condition holds or the deadline passes; tells whether it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Pumps the event loop for the given time (for checking that something does NOT happen).
void pumpFor(int milliseconds);

} // namespace test
