// Decoding the bytes of a whole text file: the byte-order mark, if any, names the
// encoding; without one the bytes must be UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace Kestro {

/// The encodings a text file can declare with a byte-order mark.
enum class TTextEncoding { Utf8, Utf16LE, Utf16BE };

/// The encoding that `bytes` declare and the length of their byte-order mark: EF BB BF
/// is UTF-8, FF FE UTF-16LE, FE FF UTF-16BE; no mark (length 0) means UTF-8.
struct TByteOrderMark {
    TTextEncoding Encoding = TTextEncoding::Utf8;
    std::size_t Length = 0;
};
[[nodiscard]] TByteOrderMark DetectByteOrderMark(std::string_view bytes) noexcept;

/// The text held by `bytes`, without its byte-order mark. Strict: a malformed or cut-off
/// UTF-8 sequence, an odd number of bytes in UTF-16 or an unpaired surrogate in UTF-16
/// throws EEncodingError, whose offset counts bytes from the start of `bytes` (the mark
/// included) up to the first bad one.
[[nodiscard]] std::u16string DecodeText(std::string_view bytes);

}  // namespace Kestro
