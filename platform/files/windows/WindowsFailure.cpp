/*
 * Turns a failed Win32 file call into the portable EFileError. ThrowWindowsFileError builds the
 * reason text, appends the Windows number and passes on the errno value that ErrnoFor picks.
 * WidePath runs before a system call and rejects unusable paths, so its errors carry an errno
 * value but no Windows number.
 */
#include "platform/files/windows/WindowsFailure.h"

#include "platform/files/FileFailure.h"
#include "platform/text/Unicode.h"

#include <cerrno>

namespace Kestro {
namespace {

/// The errno value that says what `error` says, as far as one does.
int ErrnoFor(DWORD error) noexcept {
    // Several Win32 codes share one errno value, so callers can't tell them apart by code; the
    // exact number survives only in the message text.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_NOT_SUPPORTED:
        return ENOTSUP;
    default:
        return EIO;  // device errors, and whatever has no closer counterpart
    }
}

/// Windows' text for `error`, without the line end it comes with.
std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores its own buffer's address in `text`, hence the cast of
    // a pointer to the pointer; LocalFree must release it. IGNORE_INSERTS leaves placeholders such
    // as %1 as they stand, since no arguments are passed.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // If the lookup fails, `text` stays null and the length counts as 0, which ends in "unknown
    // error".
    std::u16string units(reinterpret_cast<const char16_t*>(text), text != nullptr ? length : 0);
    ::LocalFree(text);
    while (!units.empty() && (units.back() == u'\r' || units.back() == u'\n' || units.back() == u' ')) units.pop_back();
    return units.empty() ? "unknown error" : Utf16ToUtf8Lossy(units);
}

}  // namespace

void ThrowWindowsFileError(std::string_view action, const std::u16string& path, DWORD error, std::string_view reason) {
    // A sharing violation (32) with the reason "in use" gives "in use (Windows error 32)" and
    // EBUSY.
    std::string text = reason.empty() ? SystemText(error) : std::string(reason);
    text.append(" (Windows error ").append(std::to_string(error)).append(")");
    ThrowFileError(action, path, ErrnoFor(error), text);
}

std::wstring WidePath(std::string_view action, const std::u16string& path) {
    if (path.empty()) ThrowFileError(action, path, ENOENT, "the path is empty");
    // The system would read the name only up to the NUL: another file.
    if (path.find(u'\0') != std::u16string::npos) ThrowFileError(action, path, EINVAL, "the path holds a NUL character");
    // Copies unit by unit, which loses nothing because wchar_t has 16 bits on Windows.
    return std::wstring(path.begin(), path.end());
}

}  // namespace Kestro
