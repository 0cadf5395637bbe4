#include "component/JavaScriptString.h"

#include <array>
#include <cstring>

namespace Kestroeditor {
namespace {

struct TEscape {
    std::u16string_view Text;  // empty: the character passes unchanged
};

// Replacement of every ASCII character; characters from 128 up never change.
constexpr std::array<TEscape, 128> MakeEscapes() {
    std::array<TEscape, 128> table{};
    table[u'\\'] = {u"\\\\"};
    table[u'\r'] = {u"\\r"};
    table[u'\n'] = {u"\\n"};
    table[u'"'] = {u"\\\""};
    table[u'\''] = {u"\\u0027"};
    table[u'&'] = {u"\\u0026"};
    table[u'\t'] = {u"\\t"};
    table[u'\b'] = {u"\\u0008"};
    table[u'\f'] = {u"\\u000C"};
    table[0] = {u"\\u0000"};
    return table;
}
constexpr std::array<TEscape, 128> Escapes = MakeEscapes();

// Extra length that each ASCII character adds (0 for those that pass unchanged).
constexpr std::array<std::uint8_t, 128> MakeGrowth() {
    std::array<std::uint8_t, 128> growth{};
    for (std::size_t c = 0; c < 128; ++c)
        growth[c] = Escapes[c].Text.empty() ? 0 : static_cast<std::uint8_t>(Escapes[c].Text.size() - 1);
    return growth;
}
constexpr std::array<std::uint8_t, 128> Growth = MakeGrowth();

inline bool NeedsEscape(char16_t c) noexcept { return c < 128 && Growth[c] != 0; }

// Writes the encoding of `s` at `out`, which has room for exactly that; gives the end.
char16_t* EncodeInto(char16_t* out, std::u16string_view s) noexcept {
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    while (p != end) {
        // Copy the run of characters that pass unchanged in one go.
        const char16_t* run = p;
        while (p != end && !NeedsEscape(*p)) ++p;
        const auto runLength = static_cast<std::size_t>(p - run);
        std::memcpy(out, run, runLength * sizeof(char16_t));
        out += runLength;
        if (p == end) break;
        const std::u16string_view replacement = Escapes[*p].Text;
        std::memcpy(out, replacement.data(), replacement.size() * sizeof(char16_t));
        out += replacement.size();
        ++p;
    }
    return out;
}

}  // namespace

std::size_t JavaScriptStringEncodedLength(std::u16string_view s) noexcept {
    std::size_t length = s.size();
    for (const char16_t c : s) length += c < 128 ? Growth[c] : 0;
    return length;
}

void AppendJavaScriptStringEncoded(std::u16string& out, std::u16string_view s) {
    const std::size_t start = out.size();
    const std::size_t length = JavaScriptStringEncodedLength(s);
#if defined(__cpp_lib_string_resize_and_overwrite)
    out.resize_and_overwrite(start + length, [&](char16_t* buffer, std::size_t size) {
        EncodeInto(buffer + start, s);
        return size;
    });
#else
    out.resize(start + length);
    EncodeInto(out.data() + start, s);
#endif
}

std::u16string JavaScriptStringEncode(std::u16string_view s) {
    std::u16string encoded;
    AppendJavaScriptStringEncoded(encoded, s);
    return encoded;
}

}  // namespace Kestroeditor
