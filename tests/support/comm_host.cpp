/*
 * Logs events 1 to 5 of a control through handlers set before the sink is advised; they hold
 * events by reference, so it must outlive them.
 */
#include "tests/support/comm_host.h"

namespace test {

bool logCommEvents(automation::EventSink& sink, const automation::DispatchObject& control,
                   CommEvents& events, std::function<void(DISPID, QVariantList&)> react) {
    for (DISPID id = 1; id <= 5; ++id)
        sink.on(id, [&events, react, id](QVariantList& arguments) {
            events.emplace_back(id, arguments);
            if (react)
                react(id, arguments);
        });
    return sink.advise(control, comm::kCommEvents);
}

} // namespace test
