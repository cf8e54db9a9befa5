#pragma once
// Dispatches the window messages waiting now and returns. Timers, events of the communication
// control and the user's commands may run inside it, so callers must stand being re-entered.

void PumpMessages();

// Paces the pumping of a loop over many items: messages are pumped before the first item and
// then once some milliseconds have passed, so the window, Esc and the link are served at once
// and the loop does not wait on the event loop for every item.
class MessagePacer {
public:
    explicit MessagePacer(long long everyMs = 10) : m_everyMs(everyMs) {}
    // True when the next item should pump first.
    bool due() const;
    void pump();

private:
    long long m_everyMs;
    long long m_pumpedAt = 0;
    bool m_pumped = false;
};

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
