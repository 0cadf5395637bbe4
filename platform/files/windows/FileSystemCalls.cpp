// The Win32 calls behind the file services, replaceable for tests.
#include "platform/files/FileSystemCalls.h"

#include <windows.h>

#include <utility>

namespace Kestro {
namespace {

// Filled with the real Win32 calls on first use, so code running during static initialisation
// finds it ready.
TFileSystemCalls& CallsInForce() {
    static TFileSystemCalls calls;
    return calls;
}

}  // namespace

// The lambdas make no further system call after the wrapped one, so GetLastError still describes
// its failure to the caller.
TFileSystemCalls::TFileSystemCalls()
    : Read([](void* file, void* buffer, unsigned long size, unsigned long* read) {
          return static_cast<int>(::ReadFile(file, buffer, size, read, nullptr));
      }),
      Write([](void* file, const void* data, unsigned long size, unsigned long* written) {
          return static_cast<int>(::WriteFile(file, data, size, written, nullptr));
      }),
      Flush([](void* file) { return static_cast<int>(::FlushFileBuffers(file)); }),
      Move([](const wchar_t* from, const wchar_t* to, unsigned long flags) {
          return static_cast<int>(::MoveFileExW(from, to, flags));
      }) {}

// Refers to the live table: a reference kept across an override sees the replaced calls.
const TFileSystemCalls& FileSystemCalls() noexcept { return CallsInForce(); }

// Overrides must end in reverse order of creation, since each puts back the table it found.
TFileSystemCallsOverride::TFileSystemCallsOverride(TFileSystemCalls calls)
    : fPrevious(std::exchange(CallsInForce(), std::move(calls))) {}

TFileSystemCallsOverride::~TFileSystemCallsOverride() { CallsInForce() = std::move(fPrevious); }

}  // namespace Kestro
