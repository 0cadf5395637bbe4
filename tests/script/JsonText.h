// UTF-16 texts as JSON that keeps every code unit, unpaired surrogates included.
//
// A text becomes {"s": "<units>", "n": <length>, "h": <hash>}: printable ASCII stands as
// it is, every other unit (and the quotation mark and backslash) as \uXXXX. The length
// and the hash (32-bit FNV-1a over the code units) let the reader check that nothing was
// lost on the way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KestroScriptTest {

/// 32-bit FNV-1a over the code units of `text`, each taken as one 16-bit value.
[[nodiscard]] inline std::uint32_t UnitHash(std::u16string_view text) noexcept {
    std::uint32_t hash = 2166136261u;
    for (const char16_t unit : text) {
        hash ^= unit;
        hash *= 16777619u;
    }
    return hash;
}

/// A JSON string literal holding `text` code unit by code unit.
[[nodiscard]] inline std::string JsonString(std::u16string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string json;
    json.reserve(text.size() + 2);
    json += '"';
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            json += static_cast<char>(unit);
        } else {
            json += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) json += Hex[(unit >> shift) & 0xF];
        }
    }
    json += '"';
    return json;
}

/// `text` as {"s": ..., "n": ..., "h": ...}.
[[nodiscard]] inline std::string JsonText(std::u16string_view text) {
    // Appended: g++ 12 warns on `"..." + std::string&&` (a false -Wrestrict).
    std::string json = "{\"s\":";
    json.append(JsonString(text)).append(",\"n\":").append(std::to_string(text.size()));
    json.append(",\"h\":").append(std::to_string(UnitHash(text))).append("}");
    return json;
}

}  // namespace KestroScriptTest
