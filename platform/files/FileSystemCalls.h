// The operating-system calls through which the file services read and write files,
// replaceable so that a test can force the failures a real system rarely gives on
// demand: a full disk, a short write, a failing flush, a failing rename, a read error.
//
//     Kestro::TFileSystemCalls calls;                        // the system's own calls
//     calls.Write = [](int, const void*, std::size_t) -> ssize_t { errno = ENOSPC; return -1; };
//     Kestro::TFileSystemCallsOverride full(std::move(calls));
//     Kestro::TFile::WriteAllText(u"a.txt", u"text");        // throws; a.txt keeps its content
//
// On Windows the calls are the Win32 ones that the file services use there, with their
// contracts (a zero result and GetLastError on failure), in the types of <windows.h>
// without including it: HANDLE is void*, DWORD unsigned long, BOOL int.
#pragma once

#include <cstddef>
#include <functional>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace Kestro {

#ifdef _WIN32
/// The replaceable calls, each with the contract of the Win32 call it names (a zero
/// result and the reason in GetLastError on failure). Default-constructed, each is the
/// system's call.
struct TFileSystemCalls {
    /// ReadFile without overlapped I/O; `read` 0 at the end of the file.
    std::function<int(void* file, void* buffer, unsigned long size, unsigned long* read)> Read;
    /// WriteFile without overlapped I/O.
    std::function<int(void* file, const void* data, unsigned long size, unsigned long* written)> Write;
    /// FlushFileBuffers: the file's data and metadata to the device.
    std::function<int(void* file)> Flush;
    /// MoveFileExW, which the write calls with MOVEFILE_REPLACE_EXISTING and
    /// MOVEFILE_WRITE_THROUGH.
    std::function<int(const wchar_t* from, const wchar_t* to, unsigned long flags)> Move;
#else
/// The replaceable calls, each with the contract of the POSIX call of the same name
/// (result -1 and errno set on failure). Default-constructed, each is the system's call.
struct TFileSystemCalls {
    std::function<ssize_t(int fd, void* buffer, std::size_t size)> Read;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> Write;
    /// Flushes a file or a folder to the device.
    std::function<int(int fd)> Fsync;
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to)> RenameAt;
#endif

    TFileSystemCalls();
};

/// The calls in force now.
[[nodiscard]] const TFileSystemCalls& FileSystemCalls() noexcept;

/// Puts other calls in force while it lives and then restores the previous ones. For
/// tests and benchmarks: not safe while another thread uses the file services.
class TFileSystemCallsOverride {
public:
    explicit TFileSystemCallsOverride(TFileSystemCalls calls);
    ~TFileSystemCallsOverride();
    TFileSystemCallsOverride(const TFileSystemCallsOverride&) = delete;
    TFileSystemCallsOverride& operator=(const TFileSystemCallsOverride&) = delete;

private:
    TFileSystemCalls fPrevious;
};

}  // namespace Kestro
