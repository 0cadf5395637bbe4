// The existence test and the whole-file read.
#include "platform/FileServices.h"

#include "platform/FileDescriptor.h"
#include "platform/FileFailure.h"
#include "platform/FileSystemCalls.h"
#include "platform/TextDecoding.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace Kestro {
namespace {

constexpr std::string_view ReadAction = "read";

/// The bytes of a file, in a buffer that is not cleared before the read fills it.
struct TBytes {
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;
    [[nodiscard]] std::string_view View() const noexcept { return {Data.get(), Size}; }
};

TBytes ReadAllBytes(const std::u16string& path) {
    const std::string native = NativeFilePath(ReadAction, path);
    TFileDescriptor file;
    do file = TFileDescriptor(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    while (!file.Valid() && errno == EINTR);
    if (!file.Valid()) ThrowFileError(ReadAction, path, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) ThrowFileError(ReadAction, path, errno);
    if (S_ISDIR(status.st_mode)) ThrowFileError(ReadAction, path, EISDIR);

    // One byte beyond the reported size, so that the end shows without a regrowth;
    // files that report no size (such as those below /proc) grow as they are read.
    std::size_t capacity = S_ISREG(status.st_mode) && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 4096;
    TBytes bytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
    const auto& read = FileSystemCalls().Read;
    for (;;) {
        if (bytes.Size == capacity) {
            const std::size_t grown = capacity * 2;
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), bytes.Data.get(), bytes.Size);
            bytes.Data = std::move(larger);
            capacity = grown;
        }
        const ssize_t count = read(file.Get(), bytes.Data.get() + bytes.Size, capacity - bytes.Size);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowFileError(ReadAction, path, errno);
        }
        bytes.Size += static_cast<std::size_t>(count);
    }
    return bytes;
}

}  // namespace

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
    const TBytes bytes = ReadAllBytes(path);
    try {
        return DecodeText(bytes.View());
    } catch (const EEncodingError& error) {
        throw EFileEncodingError("cannot read '" + Utf16ToUtf8Lossy(path) + "': " + error.what() + " at byte offset " +
                                     std::to_string(error.Offset()),
                                 path, error.Offset());
    }
}

}  // namespace Kestro
