// Well-known folders, found by folder code as the shell finds them.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <string>

namespace Kestro {

/// Folder code of the application-data folder shared by all users.
inline constexpr int CSIDL_COMMON_APPDATA = 35;

/// Puts the path of the folder with code `folder` into `path`, without a trailing
/// delimiter, and gives true. With `create` the folder is made when missing. Gives
/// false, leaving `path` alone, for an unknown code or when the folder cannot be made.
///
/// On this platform CSIDL_COMMON_APPDATA is the folder given to `RedirectSpecialFolder`,
/// or else the data folder of the installation the library lies in (`<prefix>/share`,
/// wherever the prefix is), or the folder fixed when the library was built (a build
/// tree: `/usr/local/share` by default); see InstallLocation.h. On Windows it is the
/// shell's folder (SHGetSpecialFolderPathW, `C:\ProgramData` as a rule), or the
/// redirected one; code that includes <shlobj.h> with UNICODE must
/// `#undef SHGetSpecialFolderPath` to reach this function by name.
KESTROEDITOR_EXPORT bool SHGetSpecialFolderPath(std::u16string& path, int folder, bool create);

/// Makes `folder` resolve to `path` from now on, for the whole process.
KESTROEDITOR_EXPORT void RedirectSpecialFolder(int folder, std::u16string path);
/// Returns `folder` to its default location.
KESTROEDITOR_EXPORT void ClearSpecialFolderRedirection(int folder);

}  // namespace Kestro
