// Helpers of the file tests: folder listings, the current folder, mode bits, and
// faults injected into the file services' system calls (the POSIX ones, or on Windows
// the Win32 ones).
#pragma once

#include "platform/files/FileSystemCalls.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace KestroTest {

/// A path as failure messages show it: UTF-8, with "\0" for a NUL.
inline std::string Shown(std::u16string_view path) {
    std::string shown;
    for (const char c : U8(path)) {
        if (c == '\0') shown += "\\0";
        else shown += c;
    }
    return shown;
}

/// The names in `folder`, hidden ones included.
inline std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(Utf8Name(entry.path().filename()));
    return names;
}

#ifndef _WIN32
/// The permission bits of `path` (links followed).
inline unsigned ModeBits(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}
#endif

/// Makes `folder` the current folder while it lives.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const fs::path& folder) : fPrevious(fs::current_path()) { fs::current_path(folder); }
    ~TCurrentFolder() {
        std::error_code error;
        fs::current_path(fPrevious, error);
    }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    fs::path fPrevious;
};

/// A fault in the system calls behind the file services.
enum class TFault {
    NoSpaceOnFirstWrite,    ///< the first write fails with ENOSPC
    NoSpaceAfterShortWrite, ///< the first write takes 3 bytes, the next fails with ENOSPC
    ShortWritesOnly,        ///< every write takes at most 3 bytes (not a failure)
    WriteTakesNothing,      ///< writes return 0 (no byte taken, no error) 1000 times, then work: a
                            ///< write that kept trying would succeed at last instead of hanging
    FileFlushFails,         ///< fsync of the temporary file fails with EIO
    RenameFails,            ///< the rename over the target fails with EIO
    ReadFails,              ///< read fails with EIO
    ShortReadsOnly,         ///< every read gives one byte (not a failure)
#ifdef _WIN32
    // On Windows the same faults come from the Win32 calls: ERROR_DISK_FULL on the first
    // write, ERROR_HANDLE_DISK_FULL after the short one, ERROR_IO_DEVICE for the flush
    // (FlushFileBuffers), the move (MoveFileExW) and the read; and these of Windows' own:
    MoveTargetLocked,       ///< the move over the target fails with ERROR_SHARING_VIOLATION
    MoveAccessDenied,       ///< the move fails with ERROR_ACCESS_DENIED (an open target, as Wine says)
#else
    InterruptedWrites,      ///< every other write is interrupted by a signal (EINTR) before it takes a byte
    FolderFlushFails,       ///< the second fsync (the folder's) fails with EIO
    FolderFlushUnsupported, ///< the second fsync fails with EINVAL, as where folders cannot be flushed
    InterruptedReads,       ///< every other read is interrupted by a signal (EINTR), the others give one byte
#endif
};

#ifdef _WIN32
/// The Win32 calls with `fault` in them; `counter` counts calls of the faulty kind.
inline Kestro::TFileSystemCalls CallsWith(TFault fault, std::shared_ptr<int> counter = std::make_shared<int>(0)) {
    Kestro::TFileSystemCalls calls;
    const Kestro::TFileSystemCalls system;
    const auto failWith = [](DWORD error) { ::SetLastError(error); return FALSE; };
    switch (fault) {
    case TFault::NoSpaceOnFirstWrite:
        calls.Write = [=](void*, const void*, unsigned long, unsigned long*) { return failWith(ERROR_DISK_FULL); };
        break;
    case TFault::NoSpaceAfterShortWrite:
        calls.Write = [=](void* file, const void* data, unsigned long size, unsigned long* written) {
            if ((*counter)++ == 0) return system.Write(file, data, std::min(size, 3ul), written);
            return failWith(ERROR_HANDLE_DISK_FULL);
        };
        break;
    case TFault::ShortWritesOnly:
        calls.Write = [=](void* file, const void* data, unsigned long size, unsigned long* written) {
            return system.Write(file, data, std::min(size, 3ul), written);
        };
        break;
    case TFault::WriteTakesNothing:
        calls.Write = [=](void* file, const void* data, unsigned long size, unsigned long* written) {
            if ((*counter)++ >= 1000) return system.Write(file, data, size, written);
            *written = 0;
            return TRUE;
        };
        break;
    case TFault::FileFlushFails:
        calls.Flush = [=](void*) { return failWith(ERROR_IO_DEVICE); };
        break;
    case TFault::RenameFails:
        calls.Move = [=](const wchar_t*, const wchar_t*, unsigned long) { return failWith(ERROR_IO_DEVICE); };
        break;
    case TFault::MoveTargetLocked:
        calls.Move = [=](const wchar_t*, const wchar_t*, unsigned long) { return failWith(ERROR_SHARING_VIOLATION); };
        break;
    case TFault::MoveAccessDenied:
        calls.Move = [=](const wchar_t*, const wchar_t*, unsigned long) { return failWith(ERROR_ACCESS_DENIED); };
        break;
    case TFault::ReadFails:
        calls.Read = [=](void*, void*, unsigned long, unsigned long*) { return failWith(ERROR_IO_DEVICE); };
        break;
    case TFault::ShortReadsOnly:
        calls.Read = [=](void* file, void* buffer, unsigned long size, unsigned long* read) {
            return system.Read(file, buffer, std::min(size, 1ul), read);
        };
        break;
    }
    return calls;
}
#else

/// The system's calls with `fault` in them; `counter` counts calls of the faulty kind.
inline Kestro::TFileSystemCalls CallsWith(TFault fault, std::shared_ptr<int> counter = std::make_shared<int>(0)) {
    Kestro::TFileSystemCalls calls;
    const Kestro::TFileSystemCalls system;
    const auto failWith = [](int error) { errno = error; return -1; };
    switch (fault) {
    case TFault::NoSpaceOnFirstWrite:
        calls.Write = [=](int, const void*, std::size_t) -> ssize_t { return failWith(ENOSPC); };
        break;
    case TFault::NoSpaceAfterShortWrite:
        calls.Write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
            if ((*counter)++ == 0) return system.Write(fd, data, std::min<std::size_t>(size, 3));
            return failWith(ENOSPC);
        };
        break;
    case TFault::ShortWritesOnly:
        calls.Write = [=](int fd, const void* data, std::size_t size) { return system.Write(fd, data, std::min<std::size_t>(size, 3)); };
        break;
    case TFault::InterruptedWrites:
        calls.Write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
            if ((*counter)++ % 2 == 0) return failWith(EINTR);
            return system.Write(fd, data, std::min<std::size_t>(size, 3));
        };
        break;
    case TFault::WriteTakesNothing:
        calls.Write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
            return (*counter)++ < 1000 ? 0 : system.Write(fd, data, size);
        };
        break;
    case TFault::FileFlushFails:
        calls.Fsync = [=](int fd) { return (*counter)++ == 0 ? failWith(EIO) : system.Fsync(fd); };
        break;
    case TFault::RenameFails:
        calls.RenameAt = [=](int, const char*, int, const char*) { return failWith(EIO); };
        break;
    case TFault::FolderFlushFails:
        calls.Fsync = [=](int fd) { return (*counter)++ == 1 ? failWith(EIO) : system.Fsync(fd); };
        break;
    case TFault::FolderFlushUnsupported:
        calls.Fsync = [=](int fd) { return (*counter)++ == 1 ? failWith(EINVAL) : system.Fsync(fd); };
        break;
    case TFault::ReadFails:
        calls.Read = [=](int, void*, std::size_t) -> ssize_t { return failWith(EIO); };
        break;
    case TFault::ShortReadsOnly:
        calls.Read = [=](int fd, void* buffer, std::size_t size) { return system.Read(fd, buffer, std::min<std::size_t>(size, 1)); };
        break;
    case TFault::InterruptedReads:
        calls.Read = [=](int fd, void* buffer, std::size_t size) -> ssize_t {
            if ((*counter)++ % 2 == 0) return failWith(EINTR);
            return system.Read(fd, buffer, std::min<std::size_t>(size, 1));
        };
        break;
    }
    return calls;
}
#endif

/// Puts `fault` in force while it lives.
class TInjectedFault {
public:
    explicit TInjectedFault(TFault fault) : fOverride(CallsWith(fault)) {}

private:
    Kestro::TFileSystemCallsOverride fOverride;
};

}  // namespace KestroTest
