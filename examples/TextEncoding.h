// The encodings the example editor reads and writes files in, and the conversions
// between their bytes and the editor's text. The editor itself reads only UTF-8 (and
// UTF-8 or UTF-16 with a byte-order mark) and writes UTF-8; the window uses these to
// open what it refuses and to save a file back the way it came.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace KestroExample {

enum class TTextEncoding {
    Utf8,         ///< UTF-8 without a byte-order mark: what the editor writes
    Utf8Bom,      ///< UTF-8 with a byte-order mark
    Utf16LE,      ///< UTF-16, little-endian, with a byte-order mark
    Utf16BE,      ///< UTF-16, big-endian, with a byte-order mark
    Windows1252,  ///< Windows-1252 (Western European), a superset of Latin-1
};

/// Every encoding, in the order the Encoding menu offers them.
inline constexpr TTextEncoding AllTextEncodings[] = {TTextEncoding::Utf8, TTextEncoding::Utf8Bom, TTextEncoding::Utf16LE,
                                                     TTextEncoding::Utf16BE, TTextEncoding::Windows1252};

/// The short name the status bar shows: "UTF-8", "UTF-8 with BOM", "UTF-16 LE",
/// "UTF-16 BE", "Windows-1252".
[[nodiscard]] QString EncodingName(TTextEncoding encoding);

/// The encoding that the editor's own read took for `bytes`, the start of a file it
/// opened: by its byte-order mark, UTF-8 when there is none.
[[nodiscard]] TTextEncoding EncodingByMark(QByteArrayView bytes);

/// Where the first byte of `bytes` is that is not part of a well-formed UTF-8
/// character (overlong forms, surrogates and code points above U+10FFFF are not);
/// empty when every byte is.
[[nodiscard]] std::optional<qsizetype> FirstInvalidUtf8(QByteArrayView bytes);

/// True when this Qt can convert Windows-1252 (it takes it from ICU).
[[nodiscard]] bool CanUseWindows1252();

/// The text of a file's `bytes` in `encoding`, without its byte-order mark. Empty when
/// they are not well-formed in it (UTF-8, UTF-16) or this Qt cannot convert it. In
/// Windows-1252 every byte is a character: the five the code page leaves undefined read
/// as the C1 controls of the same value, so that any file reads and writes back byte
/// for byte.
[[nodiscard]] std::optional<QString> DecodeText(QByteArrayView bytes, TTextEncoding encoding);

/// `text` as the bytes of a file in `encoding`, with the byte-order mark the encoding
/// has. Empty when a character cannot be written in it: Windows-1252 holds 256
/// characters, UTF-8 no unpaired surrogate (UTF-16 writes any text as it is).
[[nodiscard]] std::optional<QByteArray> EncodeText(const QString& text, TTextEncoding encoding);

/// The first character of `text` that `encoding` cannot hold, as an index into
/// `text`; empty when it holds them all.
[[nodiscard]] std::optional<qsizetype> FirstUnencodable(const QString& text, TTextEncoding encoding);

}  // namespace KestroExample
