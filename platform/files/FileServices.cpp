// The existence test and the whole-file read.
#include "platform/files/FileServices.h"

#include "platform/files/TextFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileFailure.h"
#include "platform/files/FileSystemCalls.h"
#include "platform/text/TextDecoding.h"
#include "platform/text/Unicode.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>

namespace Kestro {
namespace {

constexpr std::string_view ReadAction = "read";

// The file is read in pieces small enough to stay in the cache, and each piece is
// decoded straight into the text: the bytes never exist whole in memory, so the read
// costs little more memory traffic than the text it makes.
constexpr std::size_t PieceSize = 256 * 1024;

std::u16string ReadText(const std::u16string& path) {
    const std::string native = NativeFilePath(ReadAction, path);
    TFileDescriptor file;
    do file = TFileDescriptor(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    while (!file.Valid() && errno == EINTR);
    if (!file.Valid()) ThrowFileError(ReadAction, path, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) ThrowFileError(ReadAction, path, errno);
    if (S_ISDIR(status.st_mode)) ThrowFileError(ReadAction, path, EISDIR);

    std::u16string text;
    // Never more units than bytes; files that report no size (such as those below
    // /proc) grow as they are read.
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        text.reserve(static_cast<std::size_t>(status.st_size));
    }
    const auto piece = std::make_unique_for_overwrite<char[]>(PieceSize);
    const auto& read = FileSystemCalls().Read;
    TTextDecoder decoder;
    std::size_t filled = 0;  // bytes in the piece buffer
    for (;;) {
        const ssize_t count = read(file.Get(), piece.get() + filled, PieceSize - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            ThrowFileError(ReadAction, path, errno);
        }
        filled += static_cast<std::size_t>(count);
        const bool last = count == 0;
        const std::size_t used = decoder.Decode({piece.get(), filled}, last, text);
        if (last) return text;
        // What the decoder left (a cut sequence, at most 3 bytes) goes to the front.
        std::memmove(piece.get(), piece.get() + used, filled - used);
        filled -= used;
    }
}

}  // namespace

bool FileExists(std::u16string_view path) noexcept {
    try {
        // A NUL would end the name early and name another file.
        if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return false;
        std::error_code error;
        return std::filesystem::is_regular_file(ToFileSystemPath(path), error);
    } catch (...) {
        return false;
    }
}

std::u16string TFile::ReadAllText(const std::u16string& path) { return ReadTextFile(path, ReadText); }

}  // namespace Kestro
