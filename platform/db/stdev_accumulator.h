#pragma once
// The engine's StDev: sample standard deviation (divisor n - 1), no value for fewer than two
// values. A running mean and sum of squared deviations keep it exact for large series; the SQL
// aggregate and the incremental statistics both fold values through this one accumulator, so a
// series folded in one pass or continued row by row gives the same bits.
#include <cmath>
#include <optional>

namespace db {

struct StDevAccumulator {
    long long count = 0;
    double mean = 0;
    double sumSquares = 0;

    void add(double x) {
        ++count;
        const double delta = x - mean;
        mean += delta / static_cast<double>(count);
        sumSquares += delta * (x - mean);
    }

    std::optional<double> result() const {
        if (count < 2)
            return std::nullopt;
        return std::sqrt(sumSquares / static_cast<double>(count - 1));
    }
};

} // namespace db
