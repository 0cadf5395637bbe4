#include "component/JavaScriptString.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kestroeditor {
namespace {

// Drops one enclosing pair of double quotes; anything between them stays as it is.
std::u16string_view Unquote(std::u16string_view s) noexcept {
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') return s.substr(1, s.size() - 2);
    return s;
}

// The characters that a backslash and one more character stand for, by that character
// (0: no such two-character sequence).
constexpr std::array<char16_t, 128> MakeShortSequences() {
    std::array<char16_t, 128> table{};
    table[u'\\'] = u'\\';
    table[u'"'] = u'"';
    table[u'r'] = table[u'R'] = u'\r';
    table[u'n'] = table[u'N'] = u'\n';
    table[u't'] = u'\t';
    return table;
}
constexpr std::array<char16_t, 128> ShortSequences = MakeShortSequences();

// Decodes the escape sequence that begins with the backslash at `p`: writes its character
// at `out` and gives the position after the sequence; a backslash that begins no
// sequence is written as it is. `end` bounds the text.
inline const char16_t* DecodeSequence(const char16_t* p, const char16_t* end, char16_t*& out) noexcept {
    const std::size_t available = static_cast<std::size_t>(end - p);
    if (available >= 2) {
        const char16_t letter = p[1];
        if (letter < 128 && ShortSequences[letter] != 0) {
            *out++ = ShortSequences[letter];
            return p + 2;
        }
        if ((letter == u'u' || letter == u'U') && available >= 6 && p[2] == u'0' && p[3] == u'0') {
            char16_t decoded = 0;
            bool found = false;
            if (p[4] == u'2') {
                found = p[5] == u'7' || p[5] == u'6';
                decoded = p[5] == u'7' ? u'\'' : u'&';
            } else if (letter == u'u' && p[4] == u'0') {
                // These three are written exactly as the encoding writes them.
                found = p[5] == u'8' || p[5] == u'C' || p[5] == u'0';
                decoded = p[5] == u'8' ? u'\b' : p[5] == u'C' ? u'\f' : u'\0';
            }
            if (found) {
                *out++ = decoded;
                return p + 6;
            }
        }
    }
    *out++ = u'\\';
    return p + 1;
}

// Writes the unescaped form of [p, end) at `out`, which has room for end - p units
// (unescaping never lengthens a text); gives the end of what was written. The output
// may not overlap the input.
char16_t* UnescapeInto(char16_t* out, const char16_t* p, const char16_t* const end) noexcept {
#if defined(__SSE2__)
    // Eight units at a time: store them all, then keep only those before the first
    // backslash. The store stays inside the output, which is never ahead of the input.
    const __m128i backslash = _mm_set1_epi16(u'\\');
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, backslash));
        if (mask == 0) {
            p += 8;
            out += 8;
            continue;
        }
        const int before = __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += before;
        out += before;
        p = DecodeSequence(p, end, out);
    }
#endif
    while (p != end) {
        if (*p == u'\\') {
            p = DecodeSequence(p, end, out);
        } else {
            *out++ = *p++;
        }
    }
    return out;
}

}  // namespace

void AssignJavaScriptStringDecoded(std::u16string& out, std::u16string_view s) {
    const std::u16string_view inner = Unquote(s);
    // Growing only fills the part beyond the current length, so a buffer that already
    // holds a text of about this size is reused without touching it twice.
    out.resize(inner.size());
    char16_t* const begin = out.data();
    char16_t* const written = UnescapeInto(begin, inner.data(), inner.data() + inner.size());
    out.resize(static_cast<std::size_t>(written - begin));
}

std::u16string JavaScriptStringDecode(std::u16string_view s) {
    std::u16string decoded;
    AssignJavaScriptStringDecoded(decoded, s);
    return decoded;
}

}  // namespace Kestroeditor
