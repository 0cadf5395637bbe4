// The escape table of texts inside quoted strings of scripts and page messages, shared by
// the component (its scripts) and the Qt engine (the page messages it builds from its
// copy of the document).
//
// | character            | escaped as      |
// |----------------------|-----------------|
// | backslash            | \\              |
// | carriage return      | \r              |
// | line feed            | \n              |
// | quotation mark       | \"              |
// | apostrophe           | \u0027          |
// | ampersand            | \u0026          |
// | tab                  | \t              |
// | backspace            | \u0008          |
// | form feed            | \u000C          |
// | null character       | \u0000          |
//
// Every other UTF-16 unit, unpaired surrogates included, passes unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kestro {

/// The length of the escaped form of `s` (at most 6 times its length).
[[nodiscard]] std::size_t EscapedTextLength(std::u16string_view s) noexcept;

/// Grows `out` once to hold `capacity` units, asking for huge pages when that is large.
void ReserveEscapedText(std::u16string& out, std::size_t capacity);

/// Appends the escaped form of `s` to `out`, growing it once.
void AppendEscapedText(std::u16string& out, std::u16string_view s);

/// Appends the escaped form of `s` to `out` without reserving first: for a caller that
/// has reserved room for the whole result with ReserveEscapedText (it still works
/// without). One pass over the text.
void AppendEscapedTextInPlace(std::u16string& out, std::u16string_view s);

}  // namespace Kestro
