/*
 * Resolves folder codes to paths through one process-wide map of redirections, consulted before
 * the built-in default. Setting or clearing an entry takes effect at the next lookup. Changes to
 * the map must not overlap with lookups on other threads.
 */
#include "platform/files/ShellFolders.h"

#include "platform/files/InstallLocation.h"
#include "platform/text/Unicode.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace Kestro {
namespace {

std::map<int, std::u16string>& Redirections() {
    static std::map<int, std::u16string> redirections;
    return redirections;
}

}  // namespace

bool SHGetSpecialFolderPath(std::u16string& path, int folder, bool create) {
    std::u16string found;
    // Looked up before the code is judged, so a redirection also makes a code without a default
    // resolve.
    if (auto it = Redirections().find(folder); it != Redirections().end()) {
        found = it->second;
    } else if (folder == CSIDL_COMMON_APPDATA) {
        found = DefaultCommonAppDataFolder();
    } else {
        return false;
    }
    while (found.size() > 1 && found.back() == u'/') found.pop_back();
    if (create) {
        try {
            std::error_code error;
            const auto fsPath = ToFileSystemPath(found);
            std::filesystem::create_directories(fsPath, error);
            // This test decides, not the creation's error: a folder already there passes, a file
            // of that name fails.
            if (!std::filesystem::is_directory(fsPath, error)) return false;
        } catch (const std::exception&) {
            return false;  // a path no file system can hold
        }
    }
    path = std::move(found);
    return true;
}

void RedirectSpecialFolder(int folder, std::u16string path) { Redirections()[folder] = std::move(path); }

void ClearSpecialFolderRedirection(int folder) { Redirections().erase(folder); }

}  // namespace Kestro
