/*
 * Turns the bytes of a whole file into UTF-16 text. The byte-order mark is detected and cut off,
 * then the body goes to the decoder for its encoding. Both decoders see only the body, so error
 * offsets have the mark's length added back: DecodeUtf16 receives it as base, and the UTF-8 branch
 * rethrows with a shifted offset.
 */
#include "platform/TextDecoding.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace Kestro {
namespace {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// The top five bits are 11011 for exactly D800 to DFFF, so one mask and one comparison cover both
// halves.
constexpr bool IsSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

template <bool BigEndian>
char16_t LoadUnit(const unsigned char* p) {
    if constexpr (BigEndian) return static_cast<char16_t>((p[0] << 8) | p[1]);
    else return static_cast<char16_t>(p[0] | (p[1] << 8));
}

// Units are decoded a block at a time into a small buffer that stays in the cache: the
// block is built and scanned for surrogates in one vectorisable loop, and only a block
// that holds any is checked unit by unit.
template <bool BigEndian>
std::u16string DecodeUtf16(std::string_view bytes, std::size_t base) {
    // Points at the byte left without a partner: a 5-byte body after a 2-byte mark gives 2 + 5 - 1
    // = 6.
    if (bytes.size() % 2 != 0) throw EEncodingError("UTF-16 text with an odd number of bytes", base + bytes.size() - 1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t count = bytes.size() / 2;
    std::u16string out;
    out.reserve(count);
    constexpr std::size_t BlockSize = 4096;
    char16_t block[BlockSize];
    std::size_t i = 0;
    while (i < count) {
        std::size_t length = std::min(BlockSize, count - i);
        bool anySurrogate = false;
        for (std::size_t k = 0; k < length; ++k) {
            const char16_t unit = LoadUnit<BigEndian>(data + 2 * (i + k));
            block[k] = unit;
            anySurrogate |= IsSurrogate(unit);
        }
        if (anySurrogate) {
            // A pair across the block's end moves to the next block whole.
            if (length > 1 && i + length < count && IsHighSurrogate(block[length - 1])) --length;
            for (std::size_t k = 0; k < length; ++k) {
                if (!IsSurrogate(block[k])) continue;
                if (IsHighSurrogate(block[k]) && k + 1 < length && IsLowSurrogate(block[k + 1])) {
                    ++k;
                    continue;
                }
                // Two bytes per unit: a bad unit at index 3 after a 2-byte mark is at offset 2 + 2
                // * 3 = 8.
                throw EEncodingError("unpaired surrogate in UTF-16 text", base + 2 * (i + k));
            }
        }
        out.append(block, length);
        // Uses the possibly shortened length, so a high surrogate held back at index 4095 is
        // loaded again as the first unit of the next block.
        i += length;
    }
    return out;
}

}  // namespace

TByteOrderMark DetectByteOrderMark(std::string_view bytes) noexcept {
    // substr clamps to the input's length, so input shorter than the mark compares unequal instead
    // of being read past its end.
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return {TTextEncoding::Utf8, 3};
    if (starts("\xFF\xFE")) return {TTextEncoding::Utf16LE, 2};
    if (starts("\xFE\xFF")) return {TTextEncoding::Utf16BE, 2};
    return {TTextEncoding::Utf8, 0};
}

std::u16string DecodeText(std::string_view bytes) {
    const TByteOrderMark mark = DetectByteOrderMark(bytes);
    const std::string_view body = bytes.substr(mark.Length);
    switch (mark.Encoding) {
    case TTextEncoding::Utf16LE: return DecodeUtf16<false>(body, mark.Length);
    case TTextEncoding::Utf16BE: return DecodeUtf16<true>(body, mark.Length);
    case TTextEncoding::Utf8: break;
    }
    try {
        return Utf8ToUtf16(body);
    } catch (const EEncodingError& error) {
        // Without a mark the offset already counts from the start of the file, so the original
        // exception passes on unchanged.
        if (mark.Length == 0) throw;
        throw EEncodingError(error.what(), error.Offset() + mark.Length);
    }
}

}  // namespace Kestro
