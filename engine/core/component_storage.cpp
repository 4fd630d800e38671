// Where components live: blocks per size, so that components made one after another lie one after
// another (see Component::operator new).
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/component.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VEXO_PLAIN_COMPONENT_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_PLAIN_COMPONENT_HEAP 1
#endif
#endif

namespace engine {

#if defined(VEXO_PLAIN_COMPONENT_HEAP)

void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { ::operator delete(p, size); }

#else

namespace {

constexpr std::size_t kGranule = 16;       // every size is rounded up to this; places stay 16-aligned
constexpr std::size_t kLargest = 1024;     // larger components come from the heap one by one
constexpr std::size_t kFirstBlock = 4096;  // blocks grow from this ...
constexpr std::size_t kLastBlock = 256 * 1024;  // ... to this, doubling

struct FreePlace {
  FreePlace* next;
};

struct SizeClass {
  FreePlace* free = nullptr;  // places given back, last first
  char* next = nullptr;       // the current block's first unused place
  char* end = nullptr;
  std::size_t blockBytes = kFirstBlock;
};

struct Storage {
  std::mutex mutex;  // components are made on the main thread; this keeps a stray one elsewhere safe
  SizeClass classes[kLargest / kGranule];
};

// Never destroyed: a component may outlive every static (a world held by one).
Storage& TheStorage() {
  static Storage* storage = new Storage;
  return *storage;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  Storage& storage = TheStorage();
  std::lock_guard lock(storage.mutex);
  SizeClass& sc = storage.classes[rounded / kGranule - 1];
  if (FreePlace* place = sc.free) {
    sc.free = place->next;
    return place;
  }
  if (static_cast<std::size_t>(sc.end - sc.next) < rounded) {
    // The rest of a full block (less than one place) is left unused.
    auto* block = static_cast<char*>(::operator new(sc.blockBytes));
    sc.next = block;
    sc.end = block + sc.blockBytes / rounded * rounded;
    if (sc.blockBytes < kLastBlock) sc.blockBytes *= 2;
  }
  void* place = sc.next;
  sc.next += rounded;
  return place;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p, size);
    return;
  }
  const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
  Storage& storage = TheStorage();
  std::lock_guard lock(storage.mutex);
  SizeClass& sc = storage.classes[rounded / kGranule - 1];
  sc.free = new (p) FreePlace{sc.free};
}

#endif

}  // namespace engine
