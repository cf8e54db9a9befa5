#pragma once
#include <functional>

namespace test {

// The number of the run-time error the call raises; 0 when it raises none.
int errorNumberOf(const std::function<void()>& call);

} // namespace test
