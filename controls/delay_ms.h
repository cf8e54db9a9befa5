#pragma once
// The transports' pumping wait.
#include <cstdint>

namespace portlynx {

// Waits the milliseconds on the clock that never jumps back, dispatching window messages all
// the while: timers, events and socket notifications run inside it, so callers must stand
// being re-entered.
void DelayMs(std::int16_t ms);

} // namespace portlynx
