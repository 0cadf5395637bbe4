// A strict check of JSON object texts in UTF-16, with the grammar of ECMA-404 exactly as
// JavaScript's JSON.parse reads it: blanks are space, tab, line feed and carriage return
// only; strings hold any UTF-16 unit but the quotation mark, the backslash and the
// controls below U+0020 (unpaired surrogates included, raw or escaped), and escapes are
// \" \\ \/ \b \f \n \r \t \uXXXX; numbers are -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
// of any size; no comments, no trailing commas, nothing after the value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Kestroeditor {

/// What is wrong with a text, and where: the offset (UTF-16 units from 0) of the unit
/// at which the text stops being a JSON object, or its length when it ends too soon.
struct TJsonFault {
    std::size_t Offset = 0;
    std::string What;
};

/// Nothing when `text` is one JSON text whose value is an object; otherwise the first
/// fault. One pass, no recursion (any depth of nesting), memory for the nesting only.
[[nodiscard]] std::optional<TJsonFault> JsonObjectFault(std::u16string_view text);

/// The deepest nesting of objects and arrays in `text`, a JSON text without fault (the
/// outermost object counts 1). One pass, no recursion.
[[nodiscard]] std::size_t JsonNestingDepth(std::u16string_view text) noexcept;

}  // namespace Kestroeditor
