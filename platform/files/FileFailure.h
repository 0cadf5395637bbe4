// How the file services report a failure: what was being done, the file, the reason.
#pragma once

#include <string>
#include <string_view>

namespace Kestro {

/// Throws EFileError "cannot <action> '<path>': <reason>", the reason being `reason` when
/// given and otherwise the system's text for `error` (an errno value).
[[noreturn]] void ThrowFileError(std::string_view action, const std::u16string& path, int error, std::string_view reason = {});

/// The file-system form of `path`, unchanged but for the encoding. Throws EFileError for
/// the empty path (ENOENT), a path with a NUL character (EINVAL) and a path with an
/// unpaired surrogate (EILSEQ).
[[nodiscard]] std::string NativeFilePath(std::string_view action, const std::u16string& path);

}  // namespace Kestro
