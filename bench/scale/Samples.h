// Repeated measurements of one figure and their median.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

namespace KestroBench {

/// The values measured for one figure, in the order measured.
class TSamples {
public:
    /// Adds one measured value.
    void Add(double value) { fValues.push_back(value); }
    /// How many values were measured.
    [[nodiscard]] std::size_t Count() const noexcept { return fValues.size(); }
    /// The median (mean of the middle two for an even count); NaN when there are none.
    [[nodiscard]] double Median() const {
        if (fValues.empty()) return std::nan("");
        std::vector<double> sorted = fValues;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }
    /// The values as measured.
    [[nodiscard]] const std::vector<double>& Values() const noexcept { return fValues; }

private:
    std::vector<double> fValues;
};

using TClock = std::chrono::steady_clock;

/// Milliseconds from `from` to `to`.
[[nodiscard]] inline double Milliseconds(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Milliseconds since the Unix epoch, the clock the page's `performance.timeOrigin +
/// performance.now()` also counts in, for time stamps taken on both sides.
[[nodiscard]] inline double EpochMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace KestroBench
