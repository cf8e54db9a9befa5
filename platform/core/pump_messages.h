#pragma once
// Dispatches the window messages waiting now and returns. Timers, events of the communication
// control and the user's commands may run inside it, so callers must stand being re-entered.

void PumpMessages();

// Pumps messages until the condition holds or the milliseconds have passed on the monotonic
// clock; tells whether the condition held. A wait of 0 pumps once.
template <typename Condition>
bool PumpMessagesUntil(Condition condition, long long milliseconds);

#include "platform/core/clock.h"

template <typename Condition>
bool PumpMessagesUntil(Condition condition, long long milliseconds) {
    const long long start = rt::TickCountMs();
    for (;;) {
        if (condition())
            return true;
        if (rt::TickCountMs() - start >= milliseconds)
            return false;
        PumpMessages();
        rt::yieldBriefly();
    }
}
