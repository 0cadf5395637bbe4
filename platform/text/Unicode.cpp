#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kestro {
namespace {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Both conversions write into a small buffer that stays in the cache and append it to
// the result a block at a time: no per-unit capacity checks, and the result is written
// once instead of being cleared first. Runs of ASCII go through SIMD, 16 at a time.
constexpr std::size_t BufferSize = 8192;
constexpr std::size_t Run = 16;

/// Appends `c` as UTF-8 at `out`; gives the bytes written.
std::size_t PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

/// Copies the ASCII units at the start of `in` to `out` as bytes, a run of 16 at a time
/// while whole runs are ASCII, and gives how many it copied (at most `limit`, which
/// `in` holds and `out` has room for).
std::size_t CopyAsciiToUtf8(const char16_t* in, char* out, std::size_t limit) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i beyond = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; k + Run <= limit; k += Run) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(low, high));
        // Each ASCII unit sets two bits; a run with another unit ends the copy just before
        // it, and the bytes stored beyond it are overwritten by whatever comes next.
        const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(low, beyond), zero)) |
                          (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(high, beyond), zero)) << 16);
        if (ascii != -1) return k + static_cast<std::size_t>(__builtin_ctz(~static_cast<unsigned>(ascii))) / 2;
    }
#endif
    for (; k < limit && in[k] < 0x80; ++k) out[k] = static_cast<char>(in[k]);
    return k;
}

/// Widens the ASCII bytes at the start of `in` to `out`, a run of 16 at a time while
/// whole runs are ASCII, and gives how many it widened (at most `limit`, which `in`
/// holds and `out` has room for).
std::size_t CopyAsciiToUtf16(const char* in, char16_t* out, std::size_t limit) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + Run <= limit; k += Run) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(bytes, zero));
        // A run with a non-ASCII byte ends the copy just before that byte; the units
        // stored beyond it are overwritten by whatever comes next.
        if (const int mask = _mm_movemask_epi8(bytes); mask != 0) return k + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; k < limit && static_cast<unsigned char>(in[k]) < 0x80; ++k) out[k] = static_cast<char16_t>(in[k]);
    return k;
}

template <bool Lossy>
std::string ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    char buffer[BufferSize];
    std::size_t used = 0;
    const std::size_t size = in.size();
    std::size_t i = 0;
    while (i < size) {
        if (used + Run > BufferSize) {
            out.append(buffer, used);
            used = 0;
        }
        char32_t c = in[i];
        if (c < 0x80) {
            const std::size_t ascii = CopyAsciiToUtf8(in.data() + i, buffer + used, std::min(size - i, BufferSize - used));
            used += ascii;
            i += ascii;
            continue;
        }
        if (IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(in[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            if constexpr (!Lossy) throw EEncodingError("unpaired surrogate in UTF-16 text", i);
            c = 0xFFFD;
        }
        used += PutUtf8(buffer + used, c);
        ++i;
    }
    out.append(buffer, used);
    return out;
}

}  // namespace

std::size_t AppendUtf8AsUtf16(std::u16string& out, std::string_view in, bool last) {
    char16_t buffer[BufferSize];
    std::size_t used = 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(in[i]); };
    const std::size_t size = in.size();
    std::size_t i = 0;
    while (i < size) {
        if (used + Run > BufferSize) {
            out.append(buffer, used);
            used = 0;
        }
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            const std::size_t ascii = CopyAsciiToUtf16(in.data() + i, buffer + used, std::min(size - i, BufferSize - used));
            used += ascii;
            i += ascii;
            continue;
        }
        const auto continuation = [&](std::size_t k) { return (byte(k) & 0xC0) == 0x80; };
        // Well-formed two- and three-byte forms, the common non-ASCII text, go straight
        // through; everything else, errors included, takes the general path below.
        if (lead >= 0xC2 && lead <= 0xDF && size - i >= 2 && continuation(i + 1)) {
            buffer[used++] = static_cast<char16_t>(((lead & 0x1F) << 6) | (byte(i + 1) & 0x3F));
            i += 2;
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && size - i >= 3 && continuation(i + 1) && continuation(i + 2)) {
            const char32_t c = ((lead & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
            if (c >= 0x800 && !IsHighSurrogate(c) && !IsLowSurrogate(c)) {
                buffer[used++] = static_cast<char16_t>(c);
                i += 3;
                continue;
            }
        }
        std::size_t length;
        char32_t c;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; c = lead & 0x1F; minimum = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0F; minimum = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07; minimum = 0x10000; }
        else throw EEncodingError("invalid UTF-8 lead byte", i);
        if (size - i < length) {
            if (!last) break;
            throw EEncodingError("UTF-8 sequence cut off at the end", i);
        }
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = byte(i + k);
            if ((next & 0xC0) != 0x80) throw EEncodingError("invalid UTF-8 continuation byte", i + k);
            c = (c << 6) | (next & 0x3F);
        }
        if (c < minimum) throw EEncodingError("overlong UTF-8 form", i);
        if (c > 0x10FFFF) throw EEncodingError("UTF-8 value beyond U+10FFFF", i);
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) throw EEncodingError("UTF-8 encoded surrogate", i);
        if (c >= 0x10000) {
            c -= 0x10000;
            buffer[used++] = static_cast<char16_t>(0xD800 + (c >> 10));
            buffer[used++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            buffer[used++] = static_cast<char16_t>(c);
        }
        i += length;
    }
    out.append(buffer, used);
    return i;
}

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    AppendUtf8AsUtf16(out, in, true);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) { return ToUtf8<false>(utf16); }

std::string Utf16ToUtf8Lossy(std::u16string_view utf16) { return ToUtf8<true>(utf16); }

std::filesystem::path ToFileSystemPath(std::u16string_view path) {
    return std::filesystem::path(Utf16ToUtf8(path));
}

}  // namespace Kestro
