/*
 * Shrinks the buffer to the 2 MiB pages it wholly covers before advising.
 */
#include "platform/text/Memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace Kestro {

void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size) noexcept {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + HugePage - 1) & ~(HugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(HugePage - 1);
    // With data at 3 MiB and size 4 MiB, this advises 4 to 6 MiB; no whole page inside means no
    // call.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace Kestro
