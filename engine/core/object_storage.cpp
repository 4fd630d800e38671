// The object storage's blocks (see object_storage.hpp), and the engine objects made in them.
#include "engine/core/object_storage.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VEXO_PLAIN_OBJECT_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_PLAIN_OBJECT_HEAP 1
#endif
#endif

namespace engine {
namespace detail {

#if defined(VEXO_PLAIN_OBJECT_HEAP)

void* ObjectStorage::Allocate(std::size_t size) { return ::operator new(size); }
void ObjectStorage::Free(void* p, std::size_t size) noexcept { ::operator delete(p, size); }

#else

namespace {

constexpr std::size_t kGranule = 16;            // every size is rounded up to this; places stay 16-aligned
constexpr std::size_t kClasses = ObjectStorage::kLargest / kGranule;
constexpr std::size_t kFirstBlock = 4096;       // blocks grow from this ...
constexpr std::size_t kLastBlock = 256 * 1024;  // ... to this, doubling
// A thread keeps the places it freed for its next parts of their size, at most two batches a size;
// it takes and gives back a batch at a time.
constexpr std::uint32_t kBatch = 32;

// A place given back. The first place of a batch on the shared stack also links the next batch.
struct FreePlace {
  FreePlace* next;
  FreePlace* nextBatch;
};
static_assert(sizeof(FreePlace) <= kGranule);

struct SizeClass {
  FreePlace* batches = nullptr;  // batches given back, last first
  char* next = nullptr;          // the current block's first unused place
  char* end = nullptr;
  std::size_t blockBytes = kFirstBlock;
};

// Taken once per batch, nearly never contended.
class SpinLock {
 public:
  void lock() noexcept {
    while (_held.exchange(true, std::memory_order_acquire))
      while (_held.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() noexcept { _held.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> _held{false};
};

struct Storage {
  SpinLock lock;
  SizeClass classes[kClasses];
};

// Never destroyed: a part may outlive every static (a world held by one, a life token kept by a
// reference in a static).
Storage& TheStorage() {
  static Storage* storage = new Storage;
  return *storage;
}

// A batch of places of one size: from the shared stack when one waits there, else the next places
// of the class's current block, lowest first, so parts made one after another lie in address order.
FreePlace* TakeBatch(std::size_t c, std::size_t rounded) {
  Storage& storage = TheStorage();
  std::lock_guard locked(storage.lock);
  SizeClass& sc = storage.classes[c];
  if (FreePlace* batch = sc.batches) {
    sc.batches = batch->nextBatch;
    return batch;
  }
  if (static_cast<std::size_t>(sc.end - sc.next) < rounded) {
    // The rest of a full block (less than one place) is left unused.
    // On a cache line, so a part whose size is a multiple of a line takes no more lines than it must.
    auto* block = static_cast<char*>(::operator new(sc.blockBytes, std::align_val_t{64}));
    sc.next = block;
    sc.end = block + sc.blockBytes / rounded * rounded;
    if (sc.blockBytes < kLastBlock) sc.blockBytes *= 2;
  }
  const std::size_t count = std::min<std::size_t>(kBatch, static_cast<std::size_t>(sc.end - sc.next) / rounded);
  FreePlace* first = nullptr;
  for (std::size_t i = count; i-- > 0;) first = new (sc.next + i * rounded) FreePlace{first, nullptr};
  sc.next += count * rounded;
  return first;
}

void GiveBatch(std::size_t c, FreePlace* batch) {
  Storage& storage = TheStorage();
  std::lock_guard locked(storage.lock);
  SizeClass& sc = storage.classes[c];
  batch->nextBatch = sc.batches;
  sc.batches = batch;
}

// What a thread keeps: trivially made and destroyed, so reaching it costs no check; a Keeper made on
// the thread's first use gives it back when the thread ends.
struct ThreadPlaces {
  FreePlace* head[kClasses];
  std::uint32_t count[kClasses];  // how many wait in each list (a guess after an ending thread gave its lists back)
  bool ready;
  bool gone;  // the thread is ending: every place goes straight to the shared storage
};
constinit thread_local ThreadPlaces tPlaces{};

struct Keeper {
  ~Keeper() {
    tPlaces.gone = true;
    for (std::size_t c = 0; c < kClasses; ++c)
      if (FreePlace* list = std::exchange(tPlaces.head[c], nullptr)) GiveBatch(c, list);
  }
};

void Ready() {
  thread_local Keeper keeper;
  (void)keeper;
  tPlaces.ready = true;
}

}  // namespace

void* ObjectStorage::Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = (size - 1) / kGranule;
  if (!tPlaces.ready) [[unlikely]] Ready();
  if (tPlaces.gone) [[unlikely]] {
    FreePlace* batch = TakeBatch(c, (c + 1) * kGranule);
    if (batch->next != nullptr) {
      batch->next->nextBatch = nullptr;
      GiveBatch(c, batch->next);
    }
    return batch;
  }
  FreePlace* place = tPlaces.head[c];
  if (place == nullptr) [[unlikely]] {
    place = TakeBatch(c, (c + 1) * kGranule);
    tPlaces.count[c] = kBatch;
  }
  tPlaces.head[c] = place->next;
  if (tPlaces.count[c] > 0) --tPlaces.count[c];
  return place;
}

void ObjectStorage::Free(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p, size);
    return;
  }
  const std::size_t c = (size - 1) / kGranule;
  if (!tPlaces.ready) [[unlikely]] Ready();
  if (tPlaces.gone) [[unlikely]] {
    GiveBatch(c, new (p) FreePlace{nullptr, nullptr});
    return;
  }
  tPlaces.head[c] = new (p) FreePlace{tPlaces.head[c], nullptr};
  if (++tPlaces.count[c] < 2 * kBatch) return;
  // Two batches kept: the one freed last stays here (it is in the cache), the older one goes back.
  FreePlace* last = tPlaces.head[c];
  for (std::uint32_t i = 1; i < kBatch && last->next != nullptr; ++i) last = last->next;
  FreePlace* older = last->next;
  last->next = nullptr;
  tPlaces.count[c] = kBatch;
  if (older != nullptr) GiveBatch(c, older);
}

#endif

namespace {
constexpr std::size_t kLine = 64;
bool FromBlocks([[maybe_unused]] std::size_t size, [[maybe_unused]] std::align_val_t align) {
#if defined(VEXO_PLAIN_OBJECT_HEAP)
  return false;
#else
  return static_cast<std::size_t>(align) <= kLine && size % kLine == 0 && size <= ObjectStorage::kLargest;
#endif
}
}  // namespace

void* ObjectStorage::Allocate(std::size_t size, std::align_val_t align) {
  return FromBlocks(size, align) ? Allocate(size) : ::operator new(size, align);
}

void ObjectStorage::Free(void* p, std::size_t size, std::align_val_t align) noexcept {
  if (FromBlocks(size, align)) Free(p, size);
  else ::operator delete(p, size, align);
}

}  // namespace detail

void* Component::operator new(std::size_t size) { return detail::ObjectStorage::Allocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { detail::ObjectStorage::Free(p, size); }
void* GameObject::operator new(std::size_t size) { return detail::ObjectStorage::Allocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { detail::ObjectStorage::Free(p, size); }

}  // namespace engine
