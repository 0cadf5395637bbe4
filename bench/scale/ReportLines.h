// The lines of the scale benchmark's report: figures formatted, table rows and goal lines.
#pragma once

#include "bench/scale/EditorRuns.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace KestroBench {

/// `value` in the printf `format`; "-" for NaN or a negative value (a figure not read).
[[nodiscard]] std::string Format(const char* format, double value);
[[nodiscard]] std::string Ms(double value);     ///< "12.3 ms"
[[nodiscard]] std::string Mb(double bytes);     ///< "12.3 MB" (10^6 bytes)
[[nodiscard]] std::string Ratio(double value);  ///< "1.23x"
/// "64 KiB", "10 MiB": a size in UTF-16 units, as the report names its documents.
[[nodiscard]] std::string SizeName(std::size_t size);

/// One row of the table: operation, size, repetitions, the editor's figure, QScintilla's, the ratio.
void Row(std::ostream& out, const std::string& what, const std::string& size, const std::string& count, const std::string& editor,
         const std::string& native, const std::string& ratio);

/// One goal line: what, the figure, the limit, and "met", "MISSED" or "not measured"
/// ("-" for the limit "none").
void Goal(std::ostream& out, const std::string& what, const std::string& figure, const std::string& limit, bool known, bool met);

/// The three goal lines of a burst of keys (or one "not measured" line without one), each
/// label followed by `suffix`.
void BurstGoals(std::ostream& out, const std::optional<TBurstFigures>& burst, const std::string& suffix);

}  // namespace KestroBench
