/*
 * Turns a thrown rt::RuntimeError into its number; an exception of another type passes on to the
 * caller.
 */
#include "tests/support/runtime_error_number.h"

#include "platform/core/runtime_error.h"

namespace test {

int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

} // namespace test
