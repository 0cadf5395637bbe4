// Conversions between the component's UTF-16 texts and the UTF-8 of files, paths and
// terminals. Strict conversions reject what is not well-formed instead of guessing.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kestro {

/// A text that is not well-formed in its encoding; `Offset` counts code units of the
/// input (bytes for UTF-8, UTF-16 units for UTF-16) up to the first bad one.
class EEncodingError : public std::runtime_error {
public:
    EEncodingError(const std::string& what, std::size_t offset) : std::runtime_error(what), fOffset(offset) {}
    [[nodiscard]] std::size_t Offset() const noexcept { return fOffset; }

private:
    std::size_t fOffset;
};

/// Strict UTF-8 to UTF-16: overlong forms, encoded surrogates, values beyond U+10FFFF,
/// bad continuation bytes and a sequence cut off at the end throw EEncodingError.
KESTROEDITOR_EXPORT std::u16string Utf8ToUtf16(std::string_view utf8);

/// Utf8ToUtf16 appending to `out`, for text that arrives in pieces: unless `last`, a
/// sequence cut off at the end of `utf8` is left for the next piece. Gives the number
/// of bytes decoded; offsets of errors count from the start of `utf8`.
KESTROEDITOR_EXPORT std::size_t AppendUtf8AsUtf16(std::u16string& out, std::string_view utf8, bool last);

/// Strict UTF-16 to UTF-8: an unpaired surrogate throws EEncodingError.
std::string Utf16ToUtf8(std::u16string_view utf16);

/// UTF-16 to UTF-8 for display only: an unpaired surrogate becomes U+FFFD.
KESTROEDITOR_EXPORT std::string Utf16ToUtf8Lossy(std::u16string_view utf16);

/// A file-system path from a UTF-16 path, unchanged but for the encoding; an unpaired
/// surrogate throws EEncodingError (no file can have such a name here).
std::filesystem::path ToFileSystemPath(std::u16string_view path);

}  // namespace Kestro
