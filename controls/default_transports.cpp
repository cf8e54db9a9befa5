#include "controls/default_transports.h"

#include "controls/no_link.h"

#include <memory>

namespace portlynx {

// The serial and TCP transports take these places as they arrive.
Transports makeTransports(CommCallbacks&) {
    return {std::make_unique<NoLink>(), std::make_unique<NoLink>()};
}

} // namespace portlynx
