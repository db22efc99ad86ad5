#pragma once
// A size-class pool for small blocks that come and go during frames (routine frames).
// Freed blocks are kept for reuse, so after warm-up it asks the heap for nothing.
// Main thread only.

#include <cstddef>

namespace vt {

void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size);

}  // namespace vt
