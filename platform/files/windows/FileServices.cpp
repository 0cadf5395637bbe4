// The existence test and the whole-file read, on the wide Win32 calls.
#include "platform/files/FileServices.h"

#include "platform/files/TextFile.h"

#include "platform/files/FileFailure.h"
#include "platform/files/FileSystemCalls.h"
#include "platform/files/windows/FileHandle.h"
#include "platform/files/windows/WindowsFailure.h"
#include "platform/text/TextDecoding.h"
#include "platform/text/Unicode.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace Kestro {
namespace {

constexpr std::string_view ReadAction = "read";

// As on POSIX: pieces small enough to stay in the cache, each decoded straight into
// the text, so that the bytes never exist whole in memory.
constexpr DWORD PieceSize = 256 * 1024;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::u16string ReadText(const std::u16string& path) {
    const std::wstring wide = WidePath(ReadAction, path);
    // Others may go on reading, writing, renaming or deleting the file meanwhile, as on
    // POSIX; only a process that opened it with no sharing at all keeps the read out.
    TFileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened as a file; Windows says only "access denied".
        if (error == ERROR_ACCESS_DENIED && IsFolder(wide)) ThrowFileError(ReadAction, path, EISDIR, "the path names a folder");
        ThrowWindowsFileError(ReadAction, path, error);
    }

    std::u16string text;
    LARGE_INTEGER size{};
    // Never more units than bytes; devices and pipes report no size and grow as read.
    if (::GetFileType(file.Get()) == FILE_TYPE_DISK && ::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) {
        text.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    const auto piece = std::make_unique_for_overwrite<char[]>(PieceSize);
    const auto& read = FileSystemCalls().Read;
    TTextDecoder decoder;
    std::size_t filled = 0;  // bytes in the piece buffer
    for (;;) {
        unsigned long count = 0;
        if (!read(file.Get(), piece.get() + filled, PieceSize - static_cast<DWORD>(filled), &count)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_BROKEN_PIPE) ThrowWindowsFileError(ReadAction, path, error);
            count = 0;  // the writing end of a pipe has closed: its end of file
        }
        filled += count;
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
        const std::wstring wide(path.begin(), path.end());
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return false;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // A symbolic link or junction: what counts is what it leads to. Opening with no
        // access follows the link without needing read permission or sharing.
        const TFileHandle target(::CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        return target.Valid() && ::GetFileInformationByHandle(target.Get(), &information) &&
               (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } catch (...) {
        return false;
    }
}

std::u16string TFile::ReadAllText(const std::u16string& path) { return ReadTextFile(path, ReadText); }

}  // namespace Kestro
