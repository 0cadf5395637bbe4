// Well-known folders from the shell, with the process-wide redirections tests use.
#include "platform/files/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <map>

// <shlobj.h> with UNICODE makes this name a macro for the shell's SHGetSpecialFolderPathW.
#undef SHGetSpecialFolderPath

namespace Kestro {
namespace {

std::map<int, std::u16string>& Redirections() {
    static std::map<int, std::u16string> redirections;
    return redirections;
}

bool IsDelimiter(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// Makes `path` and every missing folder above it, as the shell does for its own folders.
bool CreateFolders(const std::wstring& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && !IsDelimiter(path[i])) continue;
        // Drive roots, the "\\?\" prefix and server shares cannot be made and fail
        // harmlessly; whether the whole path is a folder in the end decides.
        const std::wstring prefix = path.substr(0, i);
        if (!IsFolder(prefix)) ::CreateDirectoryW(prefix.c_str(), nullptr);
    }
    return IsFolder(path);
}

}  // namespace

bool SHGetSpecialFolderPath(std::u16string& path, int folder, bool create) {
    if (auto it = Redirections().find(folder); it != Redirections().end()) {
        std::u16string found = it->second;
        // Without a trailing delimiter, as the shell gives its folders; "C:\" stays whole.
        while (found.size() > 1 && IsDelimiter(found.back()) && found[found.size() - 2] != u':') found.pop_back();
        if (found.empty() || found.find(u'\0') != std::u16string::npos) return false;
        if (create && !CreateFolders(std::wstring(found.begin(), found.end()))) return false;
        path = std::move(found);
        return true;
    }
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, folder, create ? TRUE : FALSE)) return false;
    path.assign(reinterpret_cast<const char16_t*>(buffer));
    return true;
}

void RedirectSpecialFolder(int folder, std::u16string path) { Redirections()[folder] = std::move(path); }

void ClearSpecialFolderRedirection(int folder) { Redirections().erase(folder); }

}  // namespace Kestro
