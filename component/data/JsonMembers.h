// The members of a JSON object text at its top level, as JSON.parse reads them: each key
// (escapes decoded), the kind of its value, and a string value decoded. For checks of a
// few members of a text that JsonObjectFault (JsonObjectCheck.h) has found to be one
// JSON object; on another text the result is unspecified (but the call is safe).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

enum class TJsonKind : std::uint8_t { jkObject, jkArray, jkString, jkNumber, jkTrue, jkFalse, jkNull };

struct TJsonMember {
    std::u16string Key;
    TJsonKind Kind = TJsonKind::jkNull;
    std::u16string Text;  ///< the string's value, decoded (for a string only)
    /// Where the value is written in the text given: its offset and length in UTF-16
    /// units (a string with its quotes, an object or array with everything inside).
    std::size_t ValueOffset = 0;
    std::size_t ValueLength = 0;
};

/// The top-level members in the order written (a key written twice is there twice; the
/// later one is what JSON.parse keeps). One pass, no recursion.
[[nodiscard]] std::vector<TJsonMember> JsonTopLevelMembers(std::u16string_view text);

/// The elements of a JSON array text (one that JsonObjectFault accepts inside an object),
/// in order, each as a member with an empty key. One pass, no recursion.
[[nodiscard]] std::vector<TJsonMember> JsonArrayElements(std::u16string_view text);

/// The text of the value of `member`, a member or element read from `text`.
[[nodiscard]] std::u16string_view JsonValueText(std::u16string_view text, const TJsonMember& member);

/// The member `key` as JSON.parse keeps it (the last one written), or nothing.
[[nodiscard]] std::optional<TJsonMember> JsonMember(const std::vector<TJsonMember>& members, std::u16string_view key);

}  // namespace Kestroeditor
