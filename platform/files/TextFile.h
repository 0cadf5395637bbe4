// What the POSIX and the Windows file services share about text files: the bytes a text
// is written as, and how a read names a text that does not decode.
#pragma once

#include "platform/text/Unicode.h"

#include <string>
#include <string_view>

namespace Kestro {

/// The bytes a text file holds for `contents`: UTF-8, with a byte order mark in front of
/// a text that begins with U+FEFF (the read drops one mark, so the text reads back whole
/// instead of losing its first character). Throws EEncodingError for an unpaired surrogate.
[[nodiscard]] std::string TextFileBytes(std::u16string_view contents);
/// Why a text cannot be written, from the error TextFileBytes threw.
[[nodiscard]] std::string UnwritableTextReason(const EEncodingError& error);

/// Reads the text file `path` with `read` (a platform's whole-file read and decode); a
/// text that does not decode throws EFileEncodingError, naming the file and the offset.
[[nodiscard]] std::u16string ReadTextFile(const std::u16string& path, std::u16string (*read)(const std::u16string&));

}  // namespace Kestro
