#pragma once
// Where the parts of engine objects live: blocks kept for each size (rounded up to 16 bytes), the
// places of one size handed out one after another, so the parts made one after another (the objects
// of a scene as it is built, their Transforms, their components, their life tokens and lists) lie
// one after another in memory, and a frame phase or a teardown walks memory in order instead of
// missing the cache on each part. A freed place is reused by the next part of its size; the blocks
// are kept for the run. Places larger than kLargest bytes come from the heap one by one.
//
// Any thread may make or free a part (a life token goes with the last reference to it, wherever that
// is dropped). Sanitizer builds use the plain heap, which spots a part used after it was freed.
#include <cstddef>
#include <new>

namespace engine::detail {

class ObjectStorage {
 public:
  static constexpr std::size_t kLargest = 1024;

  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
  // A part aligned to a cache line or less: from the blocks when its size is a multiple of the line
  // (such places start on a line), else from the heap.
  static void* Allocate(std::size_t size, std::align_val_t align);
  static void Free(void* p, std::size_t size, std::align_val_t align) noexcept;
};

// An allocator over the object storage, for the lists and life tokens of engine objects.
template <class T>
struct ObjectAllocator {
  using value_type = T;
  ObjectAllocator() = default;
  template <class U>
  ObjectAllocator(const ObjectAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) {
    if constexpr (alignof(T) > 16) return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    else return static_cast<T*>(ObjectStorage::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > 16) ::operator delete(p, n * sizeof(T), std::align_val_t{alignof(T)});
    else ObjectStorage::Free(p, n * sizeof(T));
  }
  template <class U>
  friend bool operator==(const ObjectAllocator&, const ObjectAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine::detail
