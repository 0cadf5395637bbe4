// The members of a JSON object text at its top level, as JSON.parse reads them: each key
// (escapes decoded), the kind of its value, and a string value decoded. For checks of a
// few members of a text that JsonObjectFault (JsonObjectCheck.h) has found to be one
// JSON object; on another text the result is unspecified (but the call is safe).
#pragma once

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
};

/// The top-level members in the order written (a key written twice is there twice; the
/// later one is what JSON.parse keeps). One pass, no recursion.
[[nodiscard]] std::vector<TJsonMember> JsonTopLevelMembers(std::u16string_view text);

/// The member `key` as JSON.parse keeps it (the last one written), or nothing.
[[nodiscard]] std::optional<TJsonMember> JsonMember(const std::vector<TJsonMember>& members, std::u16string_view key);

}  // namespace Kestroeditor
