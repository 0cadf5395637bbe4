// File services: the existence test and whole-file text read and write.
//
// Paths are used exactly as given: a relative path is resolved against the current
// folder at the moment of each call.
#pragma once

#include "platform/files/FileErrors.h"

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
    /// Throws EFileError when the file cannot be opened or read, EFileEncodingError (with
    /// the byte offset) when its bytes cannot be decoded, std::bad_alloc when memory runs out.
    static std::u16string ReadAllText(const std::u16string& path);

    /// Replaces the whole content of the file at `path` with `contents` as UTF-8 without
    /// a byte-order mark (but for a text that begins with U+FEFF, which gets one so that
    /// it reads back whole), creating the file when missing. The new text goes to a temporary file
    /// in the same folder, is flushed to the device and renamed over the target, and the
    /// folder is flushed; the previous content survives every failure and no temporary
    /// file remains. An existing file keeps its mode bits (and, where permitted, its
    /// owner); a symbolic link is written through to its final target and stays a link.
    /// Throws EFileError on any failure: empty path, missing folder, no write access, a
    /// read-only file (no write bit for anyone: refused even for root), a target that is
    /// not a regular file, a full disk, a failed flush, a text with an unpaired surrogate
    /// (which UTF-8 cannot hold).
    static void WriteAllText(const std::u16string& path, const std::u16string& contents);
};

}  // namespace Kestro
