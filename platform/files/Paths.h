// Path delimiters of the two path styles, and the pure path rules built on them.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <string>
#include <string_view>

namespace Kestro {

/// Windows paths use "\" with ":" after a drive letter; POSIX paths use "/" and have
/// no drive delimiter.
enum class TPathStyle { Windows, Posix };

/// The style of the system this library runs on.
[[nodiscard]] constexpr TPathStyle NativePathStyle() noexcept {
#ifdef _WIN32
    return TPathStyle::Windows;
#else
    return TPathStyle::Posix;
#endif
}

/// The folder delimiter: "\" or "/".
[[nodiscard]] constexpr char16_t PathDelim(TPathStyle style) noexcept {
    return style == TPathStyle::Windows ? u'\\' : u'/';
}

/// The drive delimiter ":" for Windows; 0 (none) for POSIX.
[[nodiscard]] constexpr char16_t DriveDelim(TPathStyle style) noexcept {
    return style == TPathStyle::Windows ? u':' : char16_t{0};
}

/// The extension of `fileName`: from its last "." to the end, dot included, provided
/// that no folder or drive delimiter comes after that dot; otherwise empty.
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string ExtractFileExt(std::u16string_view fileName, TPathStyle style = NativePathStyle());

}  // namespace Kestro

namespace Kestro {

/// The leading part of `path` up to and including its last folder delimiter; empty when
/// it has none. Only the style's folder delimiter counts (no drive delimiter).
[[nodiscard]] inline std::u16string CutFileName(std::u16string_view path, TPathStyle style = NativePathStyle()) {
    const std::size_t delim = path.rfind(PathDelim(style));
    return std::u16string(path.substr(0, delim == std::u16string_view::npos ? 0 : delim + 1));
}

}  // namespace Kestro
