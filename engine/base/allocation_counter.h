#pragma once
// Counts heap allocations made through operator new, so that a run or a benchmark can report
// how many the frame loop made after warm-up. Linking the object library
// vt_allocation_counter replaces the global operator new of the program; nothing else does.

#include <cstdint>

namespace vt {

std::uint64_t AllocationCount();
/// False in builds whose allocator is not ours (the sanitizer build).
bool AllocationCountingOn();

}  // namespace vt
