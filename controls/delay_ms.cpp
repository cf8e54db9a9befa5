#include "controls/delay_ms.h"

#include "platform/core/clock.h"
#include "platform/core/pump_messages.h"

namespace portlynx {

void DelayMs(std::int16_t ms) {
    const long long start = rt::TickCountMs();
    long long elapsed = 0;
    PumpMessages();
    while (elapsed < ms) {
        // Gives the processor away between rounds instead of spinning hot.
        rt::yieldBriefly();
        elapsed = rt::TickCountMs() - start;
        PumpMessages();
    }
}

} // namespace portlynx
