#include "platform/text/Memory.h"

namespace Kestro {

// Windows backs ordinary allocations with large pages only for processes that hold the
// lock-pages privilege and allocate them as such: no advice to give.
void AdviseHugePages(void*, std::size_t) noexcept {}

}  // namespace Kestro
