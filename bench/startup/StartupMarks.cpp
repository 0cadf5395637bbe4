#include "bench/startup/StartupMarks.h"

#include <chrono>
#include <cstdio>

namespace KestroStartup {

std::int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MarkAt(const char* name, std::int64_t monotonicNs) {
    std::printf("mark %s %lld\n", name, static_cast<long long>(monotonicNs));
    std::fflush(stdout);
}

void Mark(const char* name) { MarkAt(name, MonotonicNs()); }

namespace {

// `epochMs` on the monotonic clock. The two clocks are read back to back; their
// difference moves by far less than the milliseconds the benchmark shows.
std::int64_t EpochToMonotonicNs(double epochMs) {
    const auto epochNow = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t monotonicNow = MonotonicNs();
    return monotonicNow - static_cast<std::int64_t>((epochNow - epochMs) * 1e6);
}

}  // namespace

void MarkEpoch(const char* name, double epochMs) {
    if (epochMs >= 0) MarkAt(name, EpochToMonotonicNs(epochMs));
}

void TaskEpoch(double epochMs, double durationMs) {
    if (epochMs < 0) return;
    std::printf("task %lld %.1f\n", static_cast<long long>(EpochToMonotonicNs(epochMs)), durationMs);
    std::fflush(stdout);
}

void Fail(const QString& why) {
    std::printf("failed %s\n", why.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace KestroStartup
