// How the Windows file services report a failure: what was being done, the file, and
// Windows' own reason with its error number. The error code that EFileError carries is
// the portable errno value closest to the Win32 error, so that callers test one set of
// codes on every system.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace Kestro {

/// Throws EFileError "cannot <action> '<path>': <reason> (Windows error <error>)", the
/// reason being `reason` when given and otherwise the system's text for `error`.
[[noreturn]] void ThrowWindowsFileError(std::string_view action, const std::u16string& path, DWORD error,
                                        std::string_view reason = {});

/// The wide form of `path` for the Win32 calls: the same UTF-16 units, no conversion
/// (Windows names may hold any unit, unpaired surrogates too). Throws EFileError for the
/// empty path (ENOENT) and a path with a NUL character (EINVAL).
[[nodiscard]] std::wstring WidePath(std::string_view action, const std::u16string& path);

}  // namespace Kestro
