// What a child program of the start-up benchmark reports: named moments on the
// system's monotonic clock, which every process on the machine shares, so that the
// benchmark can set them against the moment it started the child.
//
//     mark main 1234567890123        (a line on standard output: name, nanoseconds)
//
// and, for a page, its long tasks.
#pragma once

#include <QString>

#include <cstdint>

namespace KestroStartup {

/// Nanoseconds on the monotonic clock (std::chrono::steady_clock, CLOCK_MONOTONIC).
[[nodiscard]] std::int64_t MonotonicNs();

/// Reports that `name` happened now.
void Mark(const char* name);
/// Reports that `name` happened at `monotonicNs`.
void MarkAt(const char* name, std::int64_t monotonicNs);
/// Reports that `name` happened at `epochMs`, milliseconds since the Unix epoch (the
/// clock of a page's performance.timeOrigin + performance.now()); nothing for a
/// negative time (not known).
void MarkEpoch(const char* name, double epochMs);

/// Reports a task that kept a page's main thread for `durationMs`, from `epochMs`
/// (milliseconds since the Unix epoch):
///
///     task 1234567890123 75.2        (start in nanoseconds, duration in milliseconds)
void TaskEpoch(double epochMs, double durationMs);

/// Reports that the child could not measure, and why (the benchmark shows it).
void Fail(const QString& why);

}  // namespace KestroStartup
