#include "platform/text/TextDecoding.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <cstdint>

namespace Kestro {
namespace {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

template <bool BigEndian>
char16_t LoadUnit(const unsigned char* p) {
    if constexpr (BigEndian) return static_cast<char16_t>((p[0] << 8) | p[1]);
    else return static_cast<char16_t>(p[0] | (p[1] << 8));
}

// Units are decoded a block at a time into a small buffer that stays in the cache: the
// block is built and scanned for surrogates in one vectorisable loop, and only a block
// that holds any is checked unit by unit. `base` is the file offset of `bytes`.
template <bool BigEndian>
std::size_t DecodeUtf16(std::string_view bytes, bool last, std::size_t base, std::u16string& out) {
    if (last && bytes.size() % 2 != 0) throw EEncodingError("UTF-16 text with an odd number of bytes", base + bytes.size() - 1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t count = bytes.size() / 2;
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
            // A high surrogate at the end waits for its partner: in the next block, or
            // in the next piece when this is not the last.
            if (IsHighSurrogate(block[length - 1]) && (i + length < count || !last)) {
                if (length == 1) break;
                --length;
            }
            for (std::size_t k = 0; k < length; ++k) {
                if (!IsSurrogate(block[k])) continue;
                if (IsHighSurrogate(block[k]) && k + 1 < length && IsLowSurrogate(block[k + 1])) {
                    ++k;
                    continue;
                }
                throw EEncodingError("unpaired surrogate in UTF-16 text", base + 2 * (i + k));
            }
        }
        out.append(block, length);
        i += length;
    }
    return 2 * i;
}

}  // namespace

TByteOrderMark DetectByteOrderMark(std::string_view bytes) noexcept {
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) return {TTextEncoding::Utf8, 3};
    if (starts("\xFF\xFE")) return {TTextEncoding::Utf16LE, 2};
    if (starts("\xFE\xFF")) return {TTextEncoding::Utf16BE, 2};
    return {TTextEncoding::Utf8, 0};
}

std::size_t TTextDecoder::Decode(std::string_view piece, bool last, std::u16string& out) {
    std::size_t used = 0;
    if (!fStarted) {
        // A mark is up to 3 bytes long: wait for them unless the file is shorter.
        if (piece.size() < 3 && !last) return 0;
        const TByteOrderMark mark = DetectByteOrderMark(piece);
        fStarted = true;
        fEncoding = mark.Encoding;
        used = mark.Length;
        fOffset = mark.Length;
    }
    const std::string_view body = piece.substr(used);
    std::size_t decoded = 0;
    switch (fEncoding) {
    case TTextEncoding::Utf16LE: decoded = DecodeUtf16<false>(body, last, fOffset, out); break;
    case TTextEncoding::Utf16BE: decoded = DecodeUtf16<true>(body, last, fOffset, out); break;
    case TTextEncoding::Utf8:
        try {
            decoded = AppendUtf8AsUtf16(out, body, last);
        } catch (const EEncodingError& error) {
            throw EEncodingError(error.what(), fOffset + error.Offset());
        }
        break;
    }
    fOffset += decoded;
    return used + decoded;
}

std::u16string DecodeText(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    TTextDecoder().Decode(bytes, true, text);
    return text;
}

}  // namespace Kestro
