#include "platform/FileServices.h"

#include "platform/Unicode.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Kestro {

bool FileExists(std::u16string_view path) noexcept {
    try {
        if (path.empty()) return false;
        std::error_code error;
        return std::filesystem::is_regular_file(ToFileSystemPath(path), error);
    } catch (...) {
        return false;
    }
}

std::u16string TFile::ReadAllText(const std::u16string& path) {
    throw std::runtime_error("cannot read " + Utf16ToUtf8Lossy(path) + ": not implemented yet");
}

void TFile::WriteAllText(const std::u16string& path, const std::u16string&) {
    throw std::runtime_error("cannot write " + Utf16ToUtf8Lossy(path) + ": not implemented yet");
}

}  // namespace Kestro
