#include "controls/default_transports.h"

#include "controls/no_link.h"
#include "controls/tcp.h"

#include <memory>

namespace portlynx {

// The serial transport takes the first place when it arrives.
Transports makeTransports(CommCallbacks& owner) {
    return {std::make_unique<NoLink>(), std::make_unique<transport::TCP>(owner)};
}

} // namespace portlynx
