/*
 * Keeps one process-wide table of system calls, which an override swaps out and later puts back.
 */
#include "platform/files/FileSystemCalls.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace Kestro {
namespace {

// Built on first call, so even static initialisers elsewhere find it ready.
TFileSystemCalls& CallsInForce() {
    static TFileSystemCalls calls;
    return calls;
}

}  // namespace

TFileSystemCalls::TFileSystemCalls()
    : Read(::read), Write(::write), Fsync(::fsync), RenameAt(::renameat) {}

const TFileSystemCalls& FileSystemCalls() noexcept { return CallsInForce(); }

TFileSystemCallsOverride::TFileSystemCallsOverride(TFileSystemCalls calls)
    : fPrevious(std::exchange(CallsInForce(), std::move(calls))) {}

// Nested overrides must end in reverse order, or the last to end reinstates another override's
// calls.
TFileSystemCallsOverride::~TFileSystemCallsOverride() { CallsInForce() = std::move(fPrevious); }

}  // namespace Kestro
