#include "platform/files/InstallLocation.h"

#include "platform/text/Unicode.h"

#include <filesystem>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

// The folder the build fixed, and (when the folder follows the installation) the
// installation's library and data folders relative to its prefix.
#ifndef KESTRO_COMMON_APPDATA_DIR
#define KESTRO_COMMON_APPDATA_DIR "/usr/local/share"
#endif

namespace Kestro {
namespace {

namespace fs = std::filesystem;

#if defined(KESTRO_INSTALL_LIBDIR) && defined(KESTRO_INSTALL_DATADIR) && !defined(_WIN32)
// The folder of the file this function was loaded from (the shared library, or the
// program it is linked into), links resolved; empty when the loader cannot say.
fs::path FolderOfThisLibrary() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&FolderOfThisLibrary), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    // Resolved: a library found through a linked folder (/lib -> /usr/lib) belongs to
    // the installation it really lies in.
    const fs::path file = fs::canonical(info.dli_fname, error);
    return error ? fs::path() : file.parent_path();
}
#endif

}  // namespace

std::optional<std::string> InstalledDataFolder(std::string_view libraryFolder, std::string_view libDir,
                                               std::string_view dataDir) {
    const fs::path folder = fs::path(libraryFolder).lexically_normal();
    const fs::path lib = fs::path(libDir).lexically_normal();
    const fs::path data = fs::path(dataDir).lexically_normal();
    if (!folder.is_absolute() || lib.empty() || lib.is_absolute() || data.empty() || data.is_absolute()) return std::nullopt;
    std::vector<fs::path> folderParts(folder.begin(), folder.end());
    std::vector<fs::path> libParts;
    for (const fs::path& part : lib)
        if (!part.empty() && part != ".") libParts.push_back(part);
    while (!folderParts.empty() && folderParts.back().empty()) folderParts.pop_back();  // a trailing delimiter
    if (libParts.empty() || libParts.size() >= folderParts.size()) return std::nullopt;
    for (std::size_t i = 0; i < libParts.size(); ++i)
        if (folderParts[folderParts.size() - libParts.size() + i] != libParts[i]) return std::nullopt;
    fs::path prefix;
    for (std::size_t i = 0; i < folderParts.size() - libParts.size(); ++i) prefix /= folderParts[i];
    std::string result = (prefix / data).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::u16string DefaultCommonAppDataFolder() {
#if defined(KESTRO_INSTALL_LIBDIR) && defined(KESTRO_INSTALL_DATADIR) && !defined(_WIN32)
    try {
        const fs::path folder = FolderOfThisLibrary();
        if (!folder.empty()) {
            if (auto data = InstalledDataFolder(folder.string(), KESTRO_INSTALL_LIBDIR, KESTRO_INSTALL_DATADIR))
                return Utf8ToUtf16(*data);
        }
    } catch (const std::exception&) {
        // a path the file system library cannot take: the fixed folder
    }
#endif
    return Utf8ToUtf16(KESTRO_COMMON_APPDATA_DIR);
}

}  // namespace Kestro
