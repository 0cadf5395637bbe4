// Decoding the bytes of a whole text file: the byte-order mark, if any, names the
// encoding; without one the bytes must be UTF-8. The bytes may arrive in pieces.
#pragma once

#include <cstddef>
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

/// Decodes one file's bytes, given in pieces of any size, strictly: a malformed or
/// cut-off UTF-8 sequence, an odd number of bytes in UTF-16 or an unpaired surrogate in
/// UTF-16 throws EEncodingError, whose offset counts bytes from the start of the file
/// (the mark included) up to the first bad one, however the bytes were cut.
class TTextDecoder {
public:
    /// Appends the text of `piece` to `out` and gives how many of its bytes it used. The
    /// rest (at most 3 bytes: a sequence or mark cut by the piece's end) must come again
    /// at the front of the next piece. For the `last` piece it uses every byte or throws.
    std::size_t Decode(std::string_view piece, bool last, std::u16string& out);

private:
    bool fStarted = false;
    TTextEncoding fEncoding = TTextEncoding::Utf8;
    std::size_t fOffset = 0;  // bytes of the file used so far
};

/// The text held by `bytes`, a whole file, without its byte-order mark (see TTextDecoder).
[[nodiscard]] std::u16string DecodeText(std::string_view bytes);

}  // namespace Kestro
