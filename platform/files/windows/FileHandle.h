// An owned Win32 file handle.
#pragma once

#include <windows.h>

#include <utility>

namespace Kestro {

/// Owns one handle from CreateFileW and closes it when it goes. INVALID_HANDLE_VALUE
/// owns nothing.
class TFileHandle {
public:
    TFileHandle() noexcept = default;
    explicit TFileHandle(HANDLE handle) noexcept : fHandle(handle) {}
    ~TFileHandle() { if (Valid()) ::CloseHandle(fHandle); }
    TFileHandle(TFileHandle&& other) noexcept : fHandle(std::exchange(other.fHandle, INVALID_HANDLE_VALUE)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        if (this != &other) {
            if (Valid()) ::CloseHandle(fHandle);
            fHandle = std::exchange(other.fHandle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    [[nodiscard]] HANDLE Get() const noexcept { return fHandle; }
    [[nodiscard]] bool Valid() const noexcept { return fHandle != INVALID_HANDLE_VALUE && fHandle != nullptr; }
    /// Closes now and gives CloseHandle's result (nonzero, or zero with GetLastError set).
    BOOL Close() noexcept { return Valid() ? ::CloseHandle(std::exchange(fHandle, INVALID_HANDLE_VALUE)) : TRUE; }

private:
    HANDLE fHandle = INVALID_HANDLE_VALUE;
};

}  // namespace Kestro
