// Generated C++ source text of a chosen size, the documents of the scale benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace KestroBench {

/// C++ source text of exactly `length` UTF-16 units, all ASCII (so its UTF-8 file has
/// `length` bytes), with the characters the page escapes: quotes, apostrophes,
/// backslashes, ampersands, tabs and line feeds. The same `seed` gives the same text.
[[nodiscard]] std::u16string GeneratedSource(std::size_t length, unsigned seed);

/// `text` with one line in every `stride` lines replaced by a different line of the same
/// length: a second version of a file for the diff view, with many small changes.
[[nodiscard]] std::u16string EditedSource(const std::u16string& text, std::size_t stride);

}  // namespace KestroBench
