// Where this library's own installation keeps its data: the folder that the common
// application-data folder defaults to, found from where the library file lies rather
// than fixed when it was built, so that an installation works in any prefix and keeps
// working when its prefix is moved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kestro {

/// The common application-data folder when nothing redirected it: the data folder of
/// the installation this library belongs to (`<prefix>/share` for a library in
/// `<prefix>/lib`), when the build left the folder to follow the installation and the
/// library file lies in an installation's library folder; otherwise the folder fixed
/// when the library was built (a build tree, a library linked statically into a
/// program, a folder the build chose). Reads the file system once per call (the
/// library's own path, with links resolved); never fails.
[[nodiscard]] std::u16string DefaultCommonAppDataFolder();

/// The rule behind it: the data folder `dataDir` of the installation whose library
/// folder `libDir` (both relative to the prefix, such as "lib/x86_64-linux-gnu" and
/// "share") ends `libraryFolder`, the absolute folder that holds the library file;
/// nullopt when `libraryFolder` does not end in `libDir`, or either is not relative.
[[nodiscard]] std::optional<std::string> InstalledDataFolder(std::string_view libraryFolder, std::string_view libDir,
                                                             std::string_view dataDir);

}  // namespace Kestro
