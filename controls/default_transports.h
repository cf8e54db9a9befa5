#pragma once
// The transports a control of this library owns.
#include "controls/comm.h"

namespace portlynx {

Transports makeTransports(CommCallbacks& owner);

} // namespace portlynx
