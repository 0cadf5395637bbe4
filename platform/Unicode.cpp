/*
 * Converts between UTF-8 and UTF-16 and builds file system paths from UTF-16. Decoding UTF-8 is
 * strict. Encoding comes from one template in two forms: the strict one throws at an unpaired
 * surrogate, the lossy one writes U+FFFD in its place. Paths use the strict form, so a path that
 * cannot be represented throws.
 */
#include "platform/Unicode.h"

#include <cstdint>

namespace Kestro {
namespace {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Expects a value up to U+10FFFF that is no surrogate, which ToUtf8 ensures. For example, U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

template <bool Lossy>
std::string ToUtf8(std::u16string_view in) {
    std::string out;
    // Only a starting size: a single unit can need up to three bytes, so the string may still
    // grow.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (IsHighSurrogate(c) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
            // For example, D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hexadecimal.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // This offset counts UTF-16 units, while those thrown by Utf8ToUtf16 count bytes.
            if constexpr (!Lossy) throw EEncodingError("unpaired surrogate in UTF-16 text", i);
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for the whole result, since no UTF-8 sequence yields more units than it has bytes.
    out.reserve(in.size());
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(in[i]); };
    std::size_t i = 0;
    while (i < in.size()) {
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length;
        char32_t c;
        char32_t minimum;
        // C0 and C1 could only begin overlong forms, and F5 upwards only values beyond U+10FFFF.
        // The minimum is the smallest value that needs this length.
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; c = lead & 0x1F; minimum = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0F; minimum = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07; minimum = 0x10000; }
        else throw EEncodingError("invalid UTF-8 lead byte", i);
        // Must come before the loop, which reads length - 1 further bytes without checking the
        // end.
        if (in.size() - i < length) throw EEncodingError("UTF-8 sequence cut off at the end", i);
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = byte(i + k);
            if ((next & 0xC0) != 0x80) throw EEncodingError("invalid UTF-8 continuation byte", i + k);
            c = (c << 6) | (next & 0x3F);
        }
        // For example, E0 82 A9 decodes to A9, below the minimum of 800 for three bytes.
        if (c < minimum) throw EEncodingError("overlong UTF-8 form", i);
        if (c > 0x10FFFF) throw EEncodingError("UTF-8 value beyond U+10FFFF", i);
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) throw EEncodingError("UTF-8 encoded surrogate", i);
        if (c >= 0x10000) {
            // For example, 1F600 leaves F600, whose upper ten bits 3D give D83D and lower ten bits
            // 200 give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) { return ToUtf8<false>(utf16); }

std::string Utf16ToUtf8Lossy(std::u16string_view utf16) { return ToUtf8<true>(utf16); }

std::filesystem::path ToFileSystemPath(std::u16string_view path) {
    return std::filesystem::path(Utf16ToUtf8(path));
}

}  // namespace Kestro
