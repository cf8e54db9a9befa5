#include "platform/core/decimal.h"

#include "platform/core/runtime_error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {

// 2^96 - 1, the largest magnitude a decimal holds.
constexpr double kDecimalMax = 79228162514264337593543950335.0;

double throughText(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::strtod(text, nullptr);
}

} // namespace

double RoundTo15Digits(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kDecimalMax)
        raise(kOverflow);
    // Below 1e-13 fifteen significant digits would pass the decimal's 28 places.
    if (std::fabs(value) < 1e-13)
        value = throughText(value, "%.28f");
    return throughText(value, "%.15g") + 0.0;
}

} // namespace rt
