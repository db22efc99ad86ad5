/*
 * Serves small blocks from one free list per power-of-two size class and passes larger requests
 * straight to the heap. A freed block goes to the head of its class's list and is the first handed
 * out again. The block carries no header, so the caller must free it with a size of the same class
 * as it asked for.
 */
#include "engine/base/frame_allocator.h"

#include <array>
#include <new>

namespace vt {

namespace {
constexpr std::size_t kClasses = 8;  // 64 .. 8192 bytes
constexpr std::size_t kSmallest = 64;

// The link lives inside the freed block itself, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};

[[maybe_unused]] std::array<FreeBlock*, kClasses>& FreeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}

// Gives the smallest class that fits: 100 bytes give class 1 (128), 8192 give class 7, and 8193
// give -1, meaning no pooling.
[[maybe_unused]] int ClassOf(std::size_t size) {
  std::size_t cap = kSmallest;
  for (std::size_t i = 0; i < kClasses; ++i, cap <<= 1)
    if (size <= cap) return static_cast<int>(i);
  return -1;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes to the heap so that misuse is caught.
void* PoolAllocate(std::size_t size) { return ::operator new(size); }
void PoolFree(void* block, std::size_t) { ::operator delete(block); }
#else
void* PoolAllocate(std::size_t size) {
  const int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  auto& head = FreeLists()[c];
  if (head) {
    FreeBlock* b = head;
    head = b->next;
    return b;
  }
  // Allocates the full class size, not the requested one, because the block may later be reused
  // for the largest size in its class.
  return ::operator new(kSmallest << c);
}

void PoolFree(void* block, std::size_t size) {
  if (!block) return;
  const int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = FreeLists()[c];
  FreeLists()[c] = b;
}
#endif

}  // namespace vt
