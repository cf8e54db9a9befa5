/*
 * Creates the serial transport and the TCP transport, in that order, for one owner.
 */
#include "controls/default_transports.h"

#include "controls/serial_api.h"
#include "controls/tcp.h"

#include <memory>

namespace portlynx {

Transports makeTransports(CommCallbacks& owner) {
    return {std::make_unique<SerialAPI>(owner), std::make_unique<transport::TCP>(owner)};
}

} // namespace portlynx
