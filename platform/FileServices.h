// File services: the existence test and whole-file text read and write.
#pragma once

#include <string>
#include <string_view>

namespace Kestro {

/// True only when `path` names an existing regular file, links followed: a folder,
/// a dangling link, the empty path or a path that cannot be represented give false.
/// Never throws.
[[nodiscard]] bool FileExists(std::u16string_view path) noexcept;

/// Whole-file text read and write.
struct TFile {
    /// The whole text of the file at `path`. A byte-order mark selects UTF-8, UTF-16LE or
    /// UTF-16BE and is not part of the text; without one the file must be strict UTF-8.
    /// Throws on any failure, with a message that names the file (and, for bytes that
    /// cannot be decoded, the byte offset).
    static std::u16string ReadAllText(const std::u16string& path);

    /// Replaces the whole content of the file at `path` with `contents` as UTF-8 without
    /// a byte-order mark, creating it when missing. Throws on any failure; the previous
    /// content of the file survives every failure.
    static void WriteAllText(const std::u16string& path, const std::u16string& contents);
};

}  // namespace Kestro
