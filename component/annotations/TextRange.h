// A range of the document as the editor counts it: lines and columns from 1, columns in
// UTF-16 units (a character beyond U+FFFF counts two); the end column is the one after
// the last unit of the range, so that an empty range has its start and end equal. Lines
// end at CR LF, CR or LF, as the editor's models end them.
#pragma once

#include <cstdint>

namespace Kestroeditor {

struct TTextRange {
    std::int32_t StartLine = 1;
    std::int32_t StartColumn = 1;
    std::int32_t EndLine = 1;
    std::int32_t EndColumn = 1;
    friend bool operator==(const TTextRange&, const TTextRange&) = default;
};

/// The range of the whole line `line` (from its first column to its end).
[[nodiscard]] constexpr TTextRange LineRange(std::int32_t line) noexcept { return TTextRange{line, 1, line, INT32_MAX}; }

}  // namespace Kestroeditor
