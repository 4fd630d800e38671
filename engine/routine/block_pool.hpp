#pragma once
// Blocks for what a routine or an engine task needs on the heap (its coroutine frame, the frame's
// shared owner or the task's state): freed
// blocks wait on a free list of their size class and are handed out again, so starting a routine in
// steady play (a falling item, a jitter) costs no heap allocation once as many have run at once
// before. Sizes up to kLargestPooled bytes are pooled, in classes of kSizeClass bytes; larger ones
// come from the heap. A thread's lists are its own and go with it; a block may be freed on another
// thread (it joins that thread's list). Under AddressSanitizer a waiting block is poisoned, so a
// use after free is still caught.
#include <cstddef>
#include <new>

namespace engine::detail {

class BlockPool {
 public:
  static constexpr std::size_t kSizeClass = 64;
  static constexpr std::size_t kLargestPooled = 4096;

  static void* Allocate(std::size_t bytes);
  static void Free(void* block, std::size_t bytes) noexcept;
  // At least `count` blocks for `bytes` wait on this thread's list (the missing ones are made now,
  // from the heap): what is built ahead of play takes its room here. Unpooled sizes reserve nothing.
  static void Reserve(std::size_t bytes, std::size_t count);
  // Blocks waiting on this thread's lists, in all or for `bytes` (a test's measure).
  static std::size_t Waiting() noexcept;
  static std::size_t Waiting(std::size_t bytes) noexcept;
};

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine::detail
