// The escape of texts placed inside quoted strings of scripts and carried by page
// messages, and its exact inverse: the table and its rules are in EscapeTable.h. Shared by
// the component (its scripts, the page messages it reads) and the Qt engine (the page
// messages it builds from its copy of the document).
//
// Both directions make one pass over the text, with AVX2 loops where the processor has
// them (CpuFeatures.h). UnescapeText(EscapeText(s)) == s for every UTF-16 text s,
// unpaired surrogates and null characters included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kestro {

// ---- The escape ------------------------------------------------------------------------

/// `s` with every character of the escape table replaced by its sequence; at most 6 times
/// as long. The result is allocated once.
[[nodiscard]] std::u16string EscapeText(std::u16string_view s);

/// The length of the escaped form of `s`, without making it.
[[nodiscard]] std::size_t EscapedTextLength(std::u16string_view s) noexcept;

/// Grows `out` once to hold `capacity` units.
void ReserveEscapedText(std::u16string& out, std::size_t capacity);

/// Appends the escaped form of `s` to `out`, growing it once.
void AppendEscapedText(std::u16string& out, std::u16string_view s);

/// Appends the escaped form of `s` to `out` without reserving first: for a caller that
/// has reserved room for the whole result with ReserveEscapedText (it still works
/// without).
void AppendEscapedTextInPlace(std::u16string& out, std::u16string_view s);

// ---- The inverse -----------------------------------------------------------------------

/// The inverse of EscapeText: drops one enclosing pair of double quotes (a text of at
/// least two units that begins and ends with one), then reads every sequence of the table
/// back in one pass from the left. A backslash that begins no sequence stays as it is.
[[nodiscard]] std::u16string UnescapeText(std::u16string_view s);

/// Makes `out` the unescaped form of `s`, reusing the buffer of `out`; `s` must not view
/// into `out`. When memory runs out, `out` keeps its previous text.
void AssignUnescapedText(std::u16string& out, std::u16string_view s);

}  // namespace Kestro
