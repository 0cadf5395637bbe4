// The escape table for texts placed inside quoted strings of scripts, and its inverse
// for the texts that page messages carry.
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
// Every other UTF-16 unit, unpaired surrogates included, passes unchanged. Placed
// between the quotes of a JavaScript string literal of either kind, an encoded text
// gives back the original text, and it can never end the literal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// `s` with every character of the escape table replaced; at most 6 times as long.
/// One pass over the text; the result is allocated once.
[[nodiscard]] std::u16string JavaScriptStringEncode(std::u16string_view s);

/// Appends the encoding of `s` to `out`, growing it once.
void AppendJavaScriptStringEncoded(std::u16string& out, std::u16string_view s);

/// Grows `out` once to hold `capacity` units, asking for huge pages when that is large.
void ReserveEncodedText(std::u16string& out, std::size_t capacity);

/// Appends the encoding of `s` to `out` without reserving first: for a caller that has
/// reserved room for a whole script with ReserveEncodedText (it still works without).
void AppendJavaScriptStringEncodedInPlace(std::u16string& out, std::u16string_view s);

/// The length of the encoding of `s`.
[[nodiscard]] std::size_t JavaScriptStringEncodedLength(std::u16string_view s) noexcept;

/// The inverse of JavaScriptStringEncode: drops one enclosing pair of double quotes,
/// then replaces each escape sequence in one pass from left to right ("\r", "\n",
/// "\u0027" and "\u0026" in either letter case; the others exactly as encoded). A
/// backslash that begins no sequence stays as it is.
[[nodiscard]] std::u16string JavaScriptStringDecode(std::u16string_view s);

/// Makes `out` the decoding of `s`, reusing the buffer of `out`; `s` must not view into
/// `out`. When memory runs out, `out` keeps its previous text.
void AssignJavaScriptStringDecoded(std::u16string& out, std::u16string_view s);

}  // namespace Kestroeditor
