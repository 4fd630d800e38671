/*
 * Keeps freed blocks in per-thread, singly linked lists, one for each 64-byte class, and takes
 * from the heap when a list is empty. Allocate pops and Free pushes at the head of the same list,
 * so both must be given a size of the same class. No locks are needed, as a thread touches its own
 * lists alone.
 */
#include "engine/routine/block_pool.hpp"

#include <array>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEXO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VEXO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VEXO_POISON(p, n) ((void)(p), (void)(n))
#define VEXO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {
namespace {

// The link lies in the waiting block's own first bytes, so waiting costs no extra memory.
struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargestPooled / BlockPool::kSizeClass;

// Set when the thread's lists have gone (its thread_locals end before the statics that may still
// free a block): from then on blocks come from and go back to the heap.
thread_local bool tListsGone = false;

struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  std::array<std::size_t, kClasses> counts{};  // waiting blocks per class
  std::size_t waiting = 0;
  ~Lists() {
    // Set before the blocks go, so that later calls on this thread bypass the dying lists.
    tListsGone = true;
    for (std::size_t c = 0; c < kClasses; ++c)
      while (FreeBlock* b = heads[c]) {
        VEXO_UNPOISON(b, (c + 1) * BlockPool::kSizeClass);
        heads[c] = b->next;
        ::operator delete(b);
      }
  }
};

Lists& ThreadLists() {
  thread_local Lists lists;
  return lists;
}

// 1 to 64 bytes give class 0, 65 gives 1 and 4096 gives 63, the last; 0 shares class 0.
std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / BlockPool::kSizeClass; }

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  // Even without lists a pooled size is rounded up to its class: another thread may free the block
  // into its own list and hand it out at full class size.
  if (bytes > kLargestPooled || tListsGone) return ::operator new(bytes > kLargestPooled ? bytes : (c + 1) * kSizeClass);
  Lists& lists = ThreadLists();
  if (FreeBlock* b = lists.heads[c]) {
    VEXO_UNPOISON(b, (c + 1) * kSizeClass);
    lists.heads[c] = b->next;
    --lists.counts[c];
    --lists.waiting;
    return b;
  }
  return ::operator new((c + 1) * kSizeClass);
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes > kLargestPooled || tListsGone) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(bytes);
  Lists& lists = ThreadLists();
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.heads[c];
  lists.heads[c] = b;
  ++lists.counts[c];
  ++lists.waiting;
  // Poisoned last, since the link written above lies inside the region.
  VEXO_POISON(b, (c + 1) * kSizeClass);
}

void BlockPool::Reserve(std::size_t bytes, std::size_t count) {
  if (bytes > kLargestPooled || tListsGone) return;
  const std::size_t c = ClassOf(bytes);
  Lists& lists = ThreadLists();
  while (lists.counts[c] < count) Free(::operator new((c + 1) * kSizeClass), bytes);
}

std::size_t BlockPool::Waiting() noexcept { return tListsGone ? 0 : ThreadLists().waiting; }

std::size_t BlockPool::Waiting(std::size_t bytes) noexcept {
  if (bytes > kLargestPooled || tListsGone) return 0;
  return ThreadLists().counts[ClassOf(bytes)];
}

}  // namespace engine::detail
