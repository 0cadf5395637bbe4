// An owned POSIX file descriptor.
#pragma once

#include <unistd.h>
#include <utility>

namespace Kestro {

/// Owns one file descriptor and closes it when it goes. -1 owns nothing.
class TFileDescriptor {
public:
    TFileDescriptor() noexcept = default;
    explicit TFileDescriptor(int fd) noexcept : fFd(fd) {}
    ~TFileDescriptor() { if (fFd >= 0) ::close(fFd); }
    TFileDescriptor(TFileDescriptor&& other) noexcept : fFd(std::exchange(other.fFd, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fFd >= 0) ::close(fFd);
            fFd = std::exchange(other.fFd, -1);
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    [[nodiscard]] int Get() const noexcept { return fFd; }
    [[nodiscard]] bool Valid() const noexcept { return fFd >= 0; }
    /// Closes now and gives close's result (0, or -1 with errno set).
    int Close() noexcept { return fFd >= 0 ? ::close(std::exchange(fFd, -1)) : 0; }

private:
    int fFd = -1;
};

}  // namespace Kestro
