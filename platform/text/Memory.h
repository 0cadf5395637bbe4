// Memory advice for large buffers.
#pragma once

#include <cstddef>

namespace Kestro {

/// Advises the system to back the whole 2 MiB pages inside [data, data + size) with huge
/// pages. Meant for a large buffer that is about to be written front to back once: it
/// spares the kernel one page fault per 4 KiB. Advice only: where the system gives none,
/// nothing changes.
void AdviseHugePages(void* data, std::size_t size) noexcept;

}  // namespace Kestro
