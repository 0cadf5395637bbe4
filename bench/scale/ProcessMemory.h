// Memory of a process of this machine, read from /proc.
#pragma once

#include <cstdint>
#include <optional>

namespace KestroBench {

/// The resident set size of process `pid` in bytes; empty when it cannot be read.
[[nodiscard]] std::optional<std::int64_t> ResidentBytes(std::int64_t pid);

/// The peak resident set size of process `pid` in bytes (since it started, or since the
/// last ResetPeakResident); empty when it cannot be read.
[[nodiscard]] std::optional<std::int64_t> PeakResidentBytes(std::int64_t pid);

/// Makes the peak of process `pid` start again from its resident set size now; false
/// when the system does not let it (Linux 4.0 and later do for a process of one's own).
bool ResetPeakResident(std::int64_t pid);

}  // namespace KestroBench
