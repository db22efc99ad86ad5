#pragma once
// Counts heap allocations made through operator new, so that a run can report how many the
// frame loop made after warm-up.

#include <cstdint>

namespace vt {

std::uint64_t AllocationCount();
/// False in builds whose allocator is not ours (the sanitizer build).
bool AllocationCountingOn();

}  // namespace vt
