// Memory of another process of this machine, read from /proc.
#pragma once

#include <cstdint>
#include <optional>

namespace KestroBench {

/// The resident set size of process `pid` in bytes; empty when it cannot be read.
[[nodiscard]] std::optional<std::int64_t> ResidentBytes(std::int64_t pid);

}  // namespace KestroBench
